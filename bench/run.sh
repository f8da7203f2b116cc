#!/usr/bin/env bash
# Times the grid run of velora4 on a generated site with one and two worker
# threads, checks that both give the same bytes, and checks that evaluating a
# source-receiver pair allocates nothing.
#
#   bench/run.sh              the full site (200 x 200 receptors)
#   bench/run.sh --quick      a small site, to see that the bench works
#   bench/run.sh --grid N     N x N receptors
#   bench/run.sh --force      time the runs even when they would take long
#
# Everything goes to build/bench/ (Release build, site, logs, report); the
# repository itself is not touched. Exit code 1 when the two results differ,
# a run fails or the pair evaluation allocates, 3 when the runs would take
# too long (see --force); a missed speed-up target is reported but is no
# failure, since it depends on the machine and its load.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build/bench"
site_dir="$build/site"
report="$build/report.txt"

# Two threads should do nearly twice the work of one: only the setup before
# the grid and the writing after it are serial.
speedup_target=1.8
thread_counts=(1 2)

# Beyond this estimate for one thread the runs are skipped unless --force:
# the bench is meant to be run often.
longest_run_s=1800

grid=200
force=no
while [ $# -gt 0 ]; do
  case "$1" in
    --quick) grid=30 ;;
    --force) force=yes ;;
    --grid)
      shift
      grid="${1:?--grid needs a number}"
      ;;
    *)
      echo "usage: bench/run.sh [--quick | --grid N] [--force]" >&2
      exit 2
      ;;
  esac
  shift
done

# GNU time (package "time") reports the peak resident memory, which the
# shell's own time keyword cannot; python3 writes the site.
source "$root/scripts/install-deps.sh"
ensure_packages g++ cmake ninja-build time python3-minimal

echo "== Release build in $build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELORA_BENCH=ON \
  -DVELORA_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)"
engine="$build/engine/velora4"
allocations="$build/bench/hot_path_allocations"

echo "== Site ($grid x $grid receptors) in $site_dir"
rm -rf "$site_dir"
mkdir -p "$site_dir"
/usr/bin/python3 "$root/bench/make_site.py" "$site_dir/site.inp" --grid "$grid"

# The number of evaluations is what the grid run really computes: receptors
# that are not inside a building, times the sources that radiate (point
# sources, and the elements that line and area sources are split into). The
# allocation check reads and prepares the site exactly as the engine does
# and counts both. The engine's runtime test ("teszt") prints the same
# number of evaluations when it gets through the whole grid, but it stops
# after a fixed time, and its other count multiplies by every entered source,
# the parents of elements included.
echo "== Pair evaluation: heap allocations"
set +e
"$allocations" "$site_dir/site.inp" >"$build/allocations.txt" 2>&1
allocation_status=$?
set -e
cat "$build/allocations.txt"
evaluations=$(sed -n 's/^evaluations per grid run: //p' "$build/allocations.txt")
pair_rate=$(sed -n 's/^in-process pairs per second (one thread): //p' "$build/allocations.txt")
if [ -z "$evaluations" ] || [ -z "$pair_rate" ]; then
  echo "the allocation check did not count the evaluations" >&2
  exit 1
fi
estimate_s=$(awk -v e="$evaluations" -v r="$pair_rate" 'BEGIN { printf "%.0f", (r > 0 ? e / r : 0) }')
echo "estimated run with one thread: about $estimate_s s"
if [ "$estimate_s" -gt "$longest_run_s" ] && [ "$force" = no ]; then
  echo "That is too long for a bench run; use a smaller --grid, or --force." >&2
  exit 3
fi

# "h:mm:ss" or "m:ss.ss" into seconds.
wall_seconds() {
  awk -F': ' '/Elapsed \(wall clock\)/ { print $NF }' "$1" |
    awk -F: '{ s = 0; for (i = 1; i <= NF; i++) s = s * 60 + $i
               # GNU time counts in hundredths; a smoke run may take fewer.
               printf "%.2f", (s < 0.01 ? 0.01 : s) }'
}
peak_kib() {
  awk -F': ' '/Maximum resident set size/ { print $NF }' "$1"
}
cpu_share() {
  awk -F': ' '/Percent of CPU this job got/ { print $NF }' "$1"
}

# Timings are only worth something on an otherwise idle machine: a build
# running next to the bench takes a core away from the two-thread run. The
# load average lags behind (and still shows our own build), so the idle
# share of all cores is sampled over one second just before each run.
idle_percent() {
  local before after
  before=$(awk '/^cpu / { print $5 + $6, $2 + $3 + $4 + $5 + $6 + $7 + $8 + $9 }' /proc/stat)
  sleep 1
  after=$(awk '/^cpu / { print $5 + $6, $2 + $3 + $4 + $5 + $6 + $7 + $8 + $9 }' /proc/stat)
  awk -v b="$before" -v a="$after" 'BEGIN { split(b, x, " "); split(a, y, " ")
    total = y[2] - x[2]; printf "%.0f", (total > 0 ? 100 * (y[1] - x[1]) / total : 100) }'
}

declare -A wall memory share
status=0
for threads in "${thread_counts[@]}"; do
  echo "== velora4 site.inp rech --cpu=$threads"
  rm -f "$site_dir/site.dat" "$site_dir/site.mxc"
  idle=$(idle_percent)
  if [ "$idle" -lt 90 ]; then
    echo "   WARNING: the machine was only $idle % idle before this run; the timing may be low"
  fi
  set +e
  (cd "$site_dir" && /usr/bin/time -v -o "time-cpu$threads.txt" \
    "$engine" site.inp rech "--cpu=$threads" >"run-cpu$threads.log" 2>&1)
  run_status=$?
  set -e
  if [ "$run_status" -ne 0 ]; then
    echo "FAIL: the run ended with exit code $run_status (see $site_dir/run-cpu$threads.log)"
    exit 1
  fi
  mv "$site_dir/site.dat" "$site_dir/site-cpu$threads.dat"
  mv "$site_dir/site.mxc" "$site_dir/site-cpu$threads.mxc"
  wall[$threads]=$(wall_seconds "$site_dir/time-cpu$threads.txt")
  memory[$threads]=$(peak_kib "$site_dir/time-cpu$threads.txt")
  share[$threads]=$(cpu_share "$site_dir/time-cpu$threads.txt")
  echo "   ${wall[$threads]} s, ${share[$threads]} CPU"
done

# Each worker writes only its own receptors, so the thread count must not
# change a single byte of the results.
identical=PASS
if ! cmp -s "$site_dir/site-cpu1.dat" "$site_dir/site-cpu2.dat" ||
   ! cmp -s "$site_dir/site-cpu1.mxc" "$site_dir/site-cpu2.mxc"; then
  identical=FAIL
  status=1
fi

{
  echo
  echo "== Results ($(date +%F), $(nproc) cores, $(sed -n 's/^model name[^:]*: //p' /proc/cpuinfo | head -1))"
  echo "site: $grid x $grid receptors, $evaluations source-receptor evaluations per run"
  for threads in "${thread_counts[@]}"; do
    awk -v t="$threads" -v w="${wall[$threads]}" -v e="$evaluations" -v m="${memory[$threads]}" \
      -v c="${share[$threads]}" \
      'BEGIN { printf "--cpu=%d: wall %.2f s, %.3g evaluations/s (%.3g per thread), peak memory %.1f MiB, CPU %s\n",
               t, w, e / w, e / w / t, m / 1024, c }'
  done
  awk -v one="${wall[1]}" -v two="${wall[2]}" -v target="$speedup_target" \
    'BEGIN { s = one / two; printf "speed-up 2 threads over 1: %.2f (target >= %.1f): %s\n",
             s, target, (s >= target ? "PASS" : "FAIL") }'

  echo "results of 1 and 2 threads byte-identical (.dat, .mxc): $identical"
  echo "$(grep '^allocations per pair' "$build/allocations.txt") (must be 0): $(
    [ "$allocation_status" -eq 0 ] && echo PASS || echo FAIL)"
} | tee "$report"
[ "$allocation_status" -eq 0 ] || status=1
echo "(report kept in $report)"
exit "$status"
