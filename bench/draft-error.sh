#!/usr/bin/env bash
# How much faster the draft map is than the exact grid run, and how far its
# levels are from the exact ones: runs velora4 (rech) and velora4-draft on
# the same generated site, then prints the speed-up and, over the receptors
# that have a level in the exact run, the mean, 95th and 99th percentile and
# maximum of |draft - exact| in dB, and how many were computed exactly.
#
#   bench/draft-error.sh [--grid N] [--cpu T] [--lepes K] [--kuszob-db T]
#                        [--bin DIR]
#
# Defaults: 40 x 40 receptors, 2 threads, the draft's own step and
# threshold. Without --bin, a Release build in build/bench-draft/; with it,
# the programs already built in DIR (for example build/dev/engine). The site
# lives in build/bench-draft/site; the repository is not touched.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build/bench-draft"
site_dir="$build/site"

grid=40
cpu=2
bin=""
draft_options=()
while [ $# -gt 0 ]; do
  case "$1" in
    --grid) grid="$2"; shift ;;
    --cpu) cpu="$2"; shift ;;
    --lepes) draft_options+=("--lepes=$2"); shift ;;
    --kuszob-db) draft_options+=("--kuszob-db=$2"); shift ;;
    --bin) bin="$(cd "$2" && pwd)"; shift ;;
    *) echo "usage: bench/draft-error.sh [--grid N] [--cpu T] [--lepes K] [--kuszob-db T] [--bin DIR]" >&2
       exit 2 ;;
  esac
  shift
done

if [ -z "$bin" ]; then
  echo "== Release build in $build"
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELORA_TESTS=OFF \
    -DVELORA_WORKBENCH=OFF -DVELORA_GIS=OFF >/dev/null
  cmake --build "$build" -j 2 --target velora4 velora4-draft >/dev/null
  bin="$build/engine"
fi

rm -rf "$site_dir"
mkdir -p "$site_dir"
/usr/bin/python3 "$root/bench/make_site.py" "$site_dir/site.inp" --grid "$grid"

seconds() {  # wall seconds of the command, its output discarded
  local start end
  start=$(date +%s.%N)
  "$@" >"$site_dir/last.out" 2>&1 || { cat "$site_dir/last.out" >&2; echo "failed: $*" >&2; exit 1; }
  end=$(date +%s.%N)
  /usr/bin/python3 -c "print(f'{$end - $start:.2f}')"
}

cd "$site_dir"
echo "== site: $grid x $grid receptors, $cpu threads"
exact_s=$(seconds "$bin/velora4" site.inp rech "--cpu=$cpu")
draft_s=$(seconds "$bin/velora4-draft" site.inp "--cpu=$cpu" "${draft_options[@]}")
summary=$(iconv -f cp1250 -t utf-8 "$site_dir/last.out" | grep '^VÁZLAT:' || true)

/usr/bin/python3 - "$exact_s" "$draft_s" "$summary" <<'PY'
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

print(f"exact run   {exact_s:8.2f} s")
print(f"draft       {draft_s:8.2f} s   speed-up {exact_s / draft_s if draft_s > 0 else float('inf'):.2f}x")
print(summary)
print(f"receptors with a level: {len(errors)}; with a level in only one run: {covered_mismatch}")
if errors:
    print(f"|draft - exact| dB: mean {sum(errors) / len(errors):.3f}  p95 {percentile(95):.3f}"
          f"  p99 {percentile(99):.3f}  max {errors[-1]:.3f}")
PY
