#!/usr/bin/env bash
# Times a noise map split into row bands on GNU parallel against one
# row-limited process over the whole grid, the work one band process of the
# split does, only all of it:
#
#   bench/split-run.sh [--grid N] [--slots N]
#
# --grid   receptors along each side of the generated site (100 by default:
#          a few minutes for one process here)
# --slots  job slots of the split run (the core count by default)
#
# The target is a speed-up of at least 0.9 x slots on as many idle cores;
# the merged SITE.dat must equal the single process's band byte for byte.
# Builds velora4 and velora4-merge in Release into build/bench-split/ and
# keeps the report in build/bench-split/report.txt. Exit code 1 when the
# results differ; a missed speed target is reported, not failed, as it
# depends on the machine and on what else runs on it.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build/bench-split"
report="$build/report.txt"

usage() {
  echo "usage: bench/split-run.sh [--grid N] [--slots N]" >&2
  exit 2
}
grid=100
slots=$(nproc 2>/dev/null || echo 2)
while [ $# -gt 0 ]; do
  case "$1" in
    --grid) [ $# -ge 2 ] || usage; grid=$2; shift 2 ;;
    --slots) [ $# -ge 2 ] || usage; slots=$2; shift 2 ;;
    *) usage ;;
  esac
done
[[ $grid =~ ^[0-9]+$ ]] && [ "$grid" -ge 2 ] || usage
[[ $slots =~ ^[1-9][0-9]*$ ]] || usage

source "$root/scripts/install-deps.sh"
ensure_packages g++ cmake ninja-build python3-minimal parallel bc time

echo "== Release build in $build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELORA_TESTS=OFF \
  -DVELORA_WORKBENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" --target velora4 velora4-merge
export VELORA4="$build/bin/velora4" VELORA4_MERGE="$build/bin/velora4-merge"

single="$build/single"
split="$build/split"
rm -rf "$single" "$split"
mkdir -p "$single" "$split"
/usr/bin/python3 "$root/bench/make_site.py" "$single/site.inp" --grid "$grid"
cp "$single/site.inp" "$split/site.inp"
rows=$("$VELORA4_MERGE" "$single/site.inp" --rows)

# The idle share of all cores over one second: a timing taken next to a
# build or another bench is worth little, and the report says so.
idle_percent() {
  local before after
  before=$(awk '/^cpu / { print $5 + $6, $2 + $3 + $4 + $5 + $6 + $7 + $8 + $9 }' /proc/stat)
  sleep 1
  after=$(awk '/^cpu / { print $5 + $6, $2 + $3 + $4 + $5 + $6 + $7 + $8 + $9 }' /proc/stat)
  awk -v b="$before" -v a="$after" 'BEGIN { split(b, x, " "); split(a, y, " ")
    total = y[2] - x[2]; printf "%.0f", (total > 0 ? 100 * (y[1] - x[1]) / total : 100) }'
}
warnings=()
# timed NAME COMMAND...: wall and CPU seconds (children included) into
# NAME_wall and NAME_cpu.
timed() {
  local name=$1 idle
  shift
  idle=$(idle_percent)
  [ "$idle" -ge 90 ] || warnings+=("the machine was only $idle % idle before the $name run")
  /usr/bin/time -f '%e %U %S' -o "$build/time-$name.txt" "$@" >/dev/null
  read -r wall user system <"$build/time-$name.txt"
  printf -v "${name}_wall" '%s' "$wall"
  printf -v "${name}_cpu" '%s' "$(echo "$user + $system" | bc -l)"
}

echo "== One process over rows 0-$((rows - 1))"
cd "$single"
timed single "$VELORA4" site.inp rech "0-$((rows - 1))"
cd "$root"

echo "== $slots job slots with grid-parallel.sh"
timed split "$root/scripts/grid-parallel.sh" "$split/site.inp" --jobs "$slots"
single_s=$single_wall
split_s=$split_wall

identical=yes
cmp -s "$single/site_0-$((rows - 1)).dat" "$split/site.dat" || identical=no
speedup=$(echo "$single_s / $split_s" | bc -l)
target=$(echo "0.9 * $slots" | bc -l)
verdict=PASS
[ "$(echo "$speedup >= $target" | bc -l)" -eq 1 ] || verdict=FAIL

{
  echo "Split run of a ${grid} x ${grid} grid ($rows rows) on $(nproc) cores, $(date -u '+%Y-%m-%d')"
  echo
  echo "| Run | Wall time | CPU time |"
  echo "|---|---|---|"
  printf '| one process, rows 0-%d | %.2f s | %.2f s |\n' "$((rows - 1))" "$single_s" "$single_cpu"
  printf '| %d job slots, bands and merge | %.2f s | %.2f s |\n' "$slots" "$split_s" "$split_cpu"
  echo
  echo "| Check | Measured | Target | Verdict |"
  echo "|---|---|---|---|"
  printf '| Speed-up of %d slots | %.2f | >= %.2f | %s |\n' "$slots" "$speedup" "$target" "$verdict"
  echo "| Merged SITE.dat equals the single band | $identical | yes | $([ "$identical" = yes ] && echo PASS || echo FAIL) |"
  # What the split adds (each band prepares the site, the merge) does not
  # depend on the load: slots / this is the speed-up idle cores would give.
  printf '| CPU time of the split / one process | %.3f | | |\n' "$(echo "$split_cpu / $single_cpu" | bc -l)"
  for warning in "${warnings[@]}"; do echo; echo "WARNING: $warning; the timing may be off"; done
} | tee "$report"
[ "$identical" = yes ]
