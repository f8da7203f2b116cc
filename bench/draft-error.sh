#!/usr/bin/env bash
# How much faster the draft map is than the exact grid run, and how far its
# levels are from the exact ones: runs velora4 (rech) and velora4-draft on
# the same generated site, then prints the speed-up and, over the receptors
# that have a level in the exact run, the mean, 95th and 99th percentile and
# maximum of |draft - exact| in dB, the share within 0.2 and 0.5 dB, and how
# many were computed exactly.
#
#   bench/draft-error.sh [--site KIND | --all] [--grid N] [--cpu T] [--seed S]
#                        [--lepes K] [--kuszob-db T] [--draft-option WORD]...
#                        [--bin DIR] [--reuse-exact]
#
# KIND is bench (bench/make_site.py's built-up district, the default) or one
# of bench/make_town.py's kinds: blocks, motorway, industrial, terrain,
# mixed, village, slope. --all runs every kind in turn. --seed gives the
# generator another seed: another town of the same kind. Each --draft-option
# passes one word to velora4-draft as it is (for example --draft-option
# --szog-fok=2). After the sites, a Markdown table with one row per site.
#
# The speed-up is the ratio of processor times (user and system, every
# thread), which a machine busy with other work changes far less than the
# wall-clock times.
#
# Defaults: 40 x 40 receptors, 2 threads, the generators' own seeds, the
# draft's own step and threshold. Without --bin, a Release build in
# build/bench-draft/; with it, the programs already built in DIR (for
# example build/dev/bin). Each site lives in build/bench-draft/KIND (or
# KIND-seedS); the repository is not touched. --reuse-exact keeps a site's
# exact results from an earlier run when the site's input, the thread count
# and the velora4 program are the same bytes as then, so that trying draft
# options costs only the drafts.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build/bench-draft"
all_kinds=(bench blocks motorway industrial terrain mixed village slope)

usage() {
  echo "usage: bench/draft-error.sh [--site KIND | --all] [--grid N] [--cpu T] [--seed S] [--lepes K]" \
       "[--kuszob-db T] [--draft-option WORD]... [--bin DIR] [--reuse-exact]" >&2
  echo "       KIND: ${all_kinds[*]}" >&2
  exit 2
}

grid=40
cpu=2
bin=""
seed=""
reuse_exact=0
kinds=(bench)
draft_options=()
while [ $# -gt 0 ]; do
  case "$1" in
    --grid) grid="$2"; shift ;;
    --cpu) cpu="$2"; shift ;;
    --seed) seed="$2"; shift ;;
    --reuse-exact) reuse_exact=1 ;;
    --lepes) draft_options+=("--lepes=$2"); shift ;;
    --kuszob-db) draft_options+=("--kuszob-db=$2"); shift ;;
    --draft-option) draft_options+=("$2"); shift ;;
    --site)
      case " ${all_kinds[*]} " in
        *" $2 "*) kinds=("$2") ;;
        *) echo "unknown site kind: $2" >&2; usage ;;
      esac
      shift ;;
    --all) kinds=("${all_kinds[@]}") ;;
    --bin) bin="$(cd "$2" && pwd)"; shift ;;
    *) usage ;;
  esac
  shift
done

if [ -z "$bin" ]; then
  echo "== Release build in $build"
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELORA_TESTS=OFF \
    -DVELORA_WORKBENCH=OFF -DVELORA_GIS=OFF >/dev/null
  cmake --build "$build" -j 2 --target velora4 velora4-draft >/dev/null
  bin="$build/bin"
fi

# One line per site for the closing table, filled by the comparison below.
rows="$build/draft-error-rows.tsv"
mkdir -p "$build"
: >"$rows"

seconds() {  # processor seconds (user + system) of the command, its output kept in last.out
  /usr/bin/python3 - "$site_dir/last.out" "$@" <<'PY' || { cat "$site_dir/last.out" >&2; echo "failed: ${*}" >&2; exit 1; }
import resource, subprocess, sys
with open(sys.argv[1], "wb") as out:
    code = subprocess.run(sys.argv[2:], stdout=out, stderr=subprocess.STDOUT).returncode
used = resource.getrusage(resource.RUSAGE_CHILDREN)
print(f"{used.ru_utime + used.ru_stime:.2f}")
sys.exit(code)
PY
}

seed_words=()
[ -n "$seed" ] && seed_words=(--seed "$seed")
for kind in "${kinds[@]}"; do
  site_dir="$build/$kind${seed:+-seed$seed}"
  mkdir -p "$site_dir"
  if [ "$kind" = bench ]; then
    /usr/bin/python3 "$root/bench/make_site.py" "$site_dir/new.inp" --grid "$grid" "${seed_words[@]}"
  else
    /usr/bin/python3 "$root/bench/make_town.py" "$site_dir/new.inp" "$kind" --grid "$grid" "${seed_words[@]}"
  fi
  # What the exact results were computed from: the site, the threads and the program.
  stamp="$(cat "$site_dir/new.inp" "$bin/velora4" | sha256sum | cut -c1-64) cpu=$cpu"

  cd "$site_dir"
  echo "== $kind site in $site_dir"
  echo "== site: $grid x $grid receptors, $cpu threads"
  if [ "$reuse_exact" = 1 ] && [ -f exact.stamp ] && [ "$(cat exact.stamp)" = "$stamp" ] \
     && [ -f exact.seconds ] && [ -f site.dat ] && [ -f site.mxc ]; then
    echo "== the exact results of an earlier run of the same site and program"
    exact_s=$(cat exact.seconds)
    mv new.inp site.inp
  else
    find . -mindepth 1 -maxdepth 1 ! -name new.inp -exec rm -rf {} +
    mv new.inp site.inp
    exact_s=$(seconds "$bin/velora4" site.inp rech "--cpu=$cpu")
    echo "$exact_s" >exact.seconds
    echo "$stamp" >exact.stamp
  fi
  draft_s=$(seconds "$bin/velora4-draft" site.inp "--cpu=$cpu" "${draft_options[@]}")
  summary=$(iconv -f cp1250 -t utf-8 "$site_dir/last.out" | grep '^VÁZLAT:' || true)

  /usr/bin/python3 - "$exact_s" "$draft_s" "$summary" "$kind" "$rows" <<'PY'
import os
import sys

def levels(path):
    values = []
    with open(path, encoding="cp1250") as dat:
        for line in dat:
            line = line.strip()
            if line:
                values.append(float(line.split("\t")[-1]))
    return values

exact_s, draft_s, summary = float(sys.argv[1]), float(sys.argv[2]), sys.argv[3]
kind, rows = sys.argv[4], sys.argv[5]
exact = levels("site.dat")
draft = levels("site-vazlat.dat")
if len(exact) != len(draft):
    sys.exit(f"receptor counts differ: {len(exact)} exact, {len(draft)} draft")
errors = sorted(abs(d - e) for e, d in zip(exact, draft) if e > 0.0)
covered_mismatch = sum(1 for e, d in zip(exact, draft) if (e > 0.0) != (d > 0.0))

def percentile(p):
    if not errors:
        return 0.0
    return errors[min(len(errors) - 1, int(round(p / 100.0 * (len(errors) - 1))))]

def within(limit_db):
    """Share of the receptors with a level, in per cent."""
    if not errors:
        return 100.0
    return 100.0 * sum(1 for error in errors if error <= limit_db) / len(errors)

speed_up = exact_s / draft_s if draft_s > 0 else float('inf')
mean = sum(errors) / len(errors) if errors else 0.0
print(f"exact run   {exact_s:8.2f} s processor time")
print(f"draft       {draft_s:8.2f} s   speed-up {speed_up:.2f}x")
print(summary)
print(f"receptors with a level: {len(errors)}; with a level in only one run: {covered_mismatch}")
if errors:
    print(f"|draft - exact| dB: mean {mean:.3f}  p95 {percentile(95):.3f}"
          f"  p99 {percentile(99):.3f}  max {errors[-1]:.3f}")
with open(rows, "a", encoding="utf-8") as table:
    fields = [os.path.basename(os.getcwd()), str(len(errors)), f"{exact_s:.2f}", f"{draft_s:.2f}", f"{speed_up:.2f}x",
              f"{mean:.3f}", f"{percentile(95):.3f}", f"{percentile(99):.3f}",
              f"{errors[-1] if errors else 0.0:.3f}", f"{within(0.2):.1f} %", f"{within(0.5):.1f} %"]
    table.write("\t".join(fields) + "\n")
PY
done

echo
echo "== $grid x $grid receptors, $cpu threads, draft options: ${draft_options[*]:-(none)}"
echo
echo "| site | receptors with a level | exact s (processor) | draft s (processor) | speed-up | mean dB | p95 dB | p99 dB | max dB | within 0.2 dB | within 0.5 dB |"
echo "|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|"
while IFS=$'\t' read -r -a field; do
  line="|"
  for value in "${field[@]}"; do line+=" $value |"; done
  echo "$line"
done <"$rows"
