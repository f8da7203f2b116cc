#!/usr/bin/env bash
# Times the grid run of velora4 on a generated site and on variants of it
# that show what the obstacles cost, checks that the thread count changes no
# byte of the results, and checks that evaluating a source-receiver pair
# allocates nothing.
#
#   bench/run.sh              the full site (200 x 200 receptors)
#   bench/run.sh --quick      a small site, to see that the bench works
#   bench/run.sh --grid N     N x N receptors
#
# The sites, all from bench/make_site.py with the same sources and grid:
#   built-up      the site itself; 1 and 2 threads
#   free-field    the same without any obstacle; 1 and 2 threads
#   radius        built-up with a calculation radius (ZFRT); 2 threads
#   far-district  radius plus a copy of its buildings and walls placed 20 km
#                 away, beyond that radius; 2 threads
#
# Everything goes to build/bench/ (Release build, sites, logs, report); the
# repository itself is not touched. Exit code 1 when a run fails, when the
# thread count or the far district changes the results, or when the pair
# evaluation allocates; missed speed targets are reported but are no
# failure, since they depend on the machine and its load.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build/bench"
site_dir="$build/site"
report="$build/report.txt"

# Screening and reflections make a pair dearer than a free-field one, but a
# pair should only pay for the few obstacles near its own paths.
obstacle_ratio_target=10
# Two threads should do nearly twice the work of one: only the setup before
# the grid and the writing after it are serial.
speedup_target=1.9
# A district no path can reach should cost next to nothing: the obstacle
# search has to skip it without looking at its buildings one by one.
far_ratio_target=1.15
# Long enough for every direct and reflected path inside the full site
# (twice its diagonal is about 6 km), so that the radius cuts nothing there;
# make_site.py refuses to place the district within it.
calc_radius_m=8000

usage() {
  echo "usage: bench/run.sh [--quick | --grid N]" >&2
  exit 2
}

grid=200
while [ $# -gt 0 ]; do
  case "$1" in
    --quick) grid=30 ;;
    # Every run is timed now; --force stays accepted for old command lines.
    --force) ;;
    --grid)
      [ $# -ge 2 ] || usage
      shift
      grid="$1"
      ;;
    *) usage ;;
  esac
  shift
done
if ! [[ "$grid" =~ ^[0-9]+$ ]] || [ "$grid" -lt 2 ]; then
  echo "--grid needs a whole number of at least 2" >&2
  exit 2
fi

# GNU time (package "time") reports the peak resident memory, which the
# shell's own time keyword cannot; python3 writes the sites.
source "$root/scripts/install-deps.sh"
ensure_packages g++ cmake ninja-build time python3-minimal

echo "== Release build in $build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELORA_BENCH=ON \
  -DVELORA_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)"
engine="$build/bin/velora4"
allocations="$build/bench/hot_path_allocations"

sites=(built-up free-field radius far-district)
declare -A site_options=(
  [built-up]=""
  [free-field]="--free-field"
  [radius]="--calc-radius $calc_radius_m"
  [far-district]="--calc-radius $calc_radius_m --far-district"
)

echo "== Sites ($grid x $grid receptors) in $site_dir"
rm -rf "$site_dir"
mkdir -p "$site_dir"
for site in "${sites[@]}"; do
  # shellcheck disable=SC2086  # the options are separate words
  /usr/bin/python3 "$root/bench/make_site.py" "$site_dir/$site.inp" --grid "$grid" \
    ${site_options[$site]}
done

# The number of evaluations is what the grid run really computes: receptors
# that are not inside a building, times the sources that radiate (point
# sources, and the elements that line and area sources are split into). The
# allocation check reads and prepares each site exactly as the engine does
# and counts both. The engine's runtime test ("teszt") prints the same
# number of evaluations when it gets through the whole grid, but it stops
# after a fixed time, and its other count multiplies by every entered source,
# the parents of elements included.
#
# Every site is checked for allocations, not only the built-up one: the far
# district makes the obstacle search work on a site twice as large, and the
# free field on none at all.
declare -A evaluations pair_rate allocated
allocation_failed=no
for site in "${sites[@]}"; do
  echo "== Pair evaluation on $site: heap allocations"
  set +e
  "$allocations" "$site_dir/$site.inp" >"$build/allocations-$site.txt" 2>&1
  allocation_status=$?
  set -e
  sed 's/^/   /' "$build/allocations-$site.txt"
  evaluations[$site]=$(sed -n 's/^evaluations per grid run: //p' "$build/allocations-$site.txt")
  pair_rate[$site]=$(sed -n 's/^in-process pairs per second (one thread): //p' \
    "$build/allocations-$site.txt")
  allocated[$site]=$(sed -n 's/^allocations per pair: //p' "$build/allocations-$site.txt")
  if [ -z "${evaluations[$site]}" ] || [ -z "${pair_rate[$site]}" ] ||
     [ -z "${allocated[$site]}" ]; then
    echo "the allocation check did not get through $site (see $build/allocations-$site.txt)" >&2
    exit 1
  fi
  [ "$allocation_status" -eq 0 ] || allocation_failed=yes
done

# Only to say what is coming: with a slow obstacle search the full site
# takes hours, and a bench that says nothing for that long looks hung.
estimate_s=$(
  for site in built-up free-field radius far-district; do
    echo "$site ${evaluations[$site]} ${pair_rate[$site]}"
  done | awk '{ t[$1] = ($3 > 0 ? $2 / $3 : 0) }
    END { printf "%.0f", 1.5 * (t["built-up"] + t["free-field"]) + (t["radius"] + t["far-district"]) / 2 }'
)
echo "== The timed runs should take about $estimate_s s in all (from the in-process rates)"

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
busy_runs=0
# time_run SITE THREADS: leaves SITE-cpuTHREADS.dat and .mxc in the site
# directory, so that every run's results can be compared afterwards.
time_run() {
  local site="$1" threads="$2" run="$1-cpu$2" idle run_status
  echo "== velora4 $site.inp rech --cpu=$threads"
  rm -f "$site_dir/$site.dat" "$site_dir/$site.mxc"
  idle=$(idle_percent)
  if [ "$idle" -lt 90 ]; then
    echo "   WARNING: the machine was only $idle % idle before this run; the timing may be low"
    busy_runs=$((busy_runs + 1))
  fi
  set +e
  (cd "$site_dir" && /usr/bin/time -v -o "time-$run.txt" \
    "$engine" "$site.inp" rech "--cpu=$threads" >"run-$run.log" 2>&1)
  run_status=$?
  set -e
  if [ "$run_status" -ne 0 ]; then
    echo "FAIL: the run ended with exit code $run_status (see $site_dir/run-$run.log)"
    exit 1
  fi
  mv "$site_dir/$site.dat" "$site_dir/$run.dat"
  mv "$site_dir/$site.mxc" "$site_dir/$run.mxc"
  wall[$run]=$(wall_seconds "$site_dir/time-$run.txt")
  memory[$run]=$(peak_kib "$site_dir/time-$run.txt")
  share[$run]=$(cpu_share "$site_dir/time-$run.txt")
  echo "   ${wall[$run]} s, ${share[$run]} CPU"
}

# The far-district comparison looks for the smallest difference, so its two
# runs go back to back: a change in the machine's load then hits both alike.
runs=(built-up:1 built-up:2 free-field:1 free-field:2 radius:2 far-district:2)
for entry in "${runs[@]}"; do
  time_run "${entry%%:*}" "${entry##*:}"
done

same_results() {
  cmp -s "$site_dir/$1.dat" "$site_dir/$2.dat" && cmp -s "$site_dir/$1.mxc" "$site_dir/$2.mxc"
}
verdict() {
  if "$@"; then echo PASS; else echo FAIL; fi
}

status=0
# Each worker writes only its own receptors, so the thread count must not
# change a single byte of the results.
threads_built_up=$(verdict same_results built-up-cpu1 built-up-cpu2)
threads_free_field=$(verdict same_results free-field-cpu1 free-field-cpu2)
# No path reaches the district, so a level that moves means an obstacle
# acted from beyond the calculation radius: the timing would then compare
# two different calculations.
far_unchanged=$(verdict same_results radius-cpu2 far-district-cpu2)
# Not a failure: a radius that cuts some paths (a large --grid) leaves the
# far-district comparison fair, it only stops timing the built-up map itself.
radius_cuts_nothing=$(same_results built-up-cpu2 radius-cpu2 && echo yes || echo no)
for result in "$threads_built_up" "$threads_free_field" "$far_unchanged"; do
  [ "$result" = PASS ] || status=1
done
allocation_verdict=PASS
if [ "$allocation_failed" = yes ]; then
  allocation_verdict=FAIL
  status=1
fi

ratio() {
  awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'
}
at_most() {
  awk -v v="$1" -v t="$2" 'BEGIN { print (v <= t ? "PASS" : "FAIL") }'
}
at_least() {
  awk -v v="$1" -v t="$2" 'BEGIN { print (v >= t ? "PASS" : "FAIL") }'
}
obstacle_ratio=$(ratio "${wall[built-up-cpu1]}" "${wall[free-field-cpu1]}")
obstacle_ratio_2=$(ratio "${wall[built-up-cpu2]}" "${wall[free-field-cpu2]}")
speedup=$(ratio "${wall[built-up-cpu1]}" "${wall[built-up-cpu2]}")
speedup_free=$(ratio "${wall[free-field-cpu1]}" "${wall[free-field-cpu2]}")
far_ratio=$(ratio "${wall[far-district-cpu2]}" "${wall[radius-cpu2]}")
obstacle_verdict=$(at_most "$obstacle_ratio" "$obstacle_ratio_target")
speedup_verdict=$(at_least "$speedup" "$speedup_target")
far_verdict=$(at_most "$far_ratio" "$far_ratio_target")

allocation_list=$(for site in "${sites[@]}"; do printf '%s %s, ' "$site" "${allocated[$site]}"; done)
allocation_list=${allocation_list%, }

# One line per run: the site, threads, wall time, evaluations per second
# overall and per thread, peak memory, CPU share.
run_rows() {
  local entry site threads run
  for entry in "${runs[@]}"; do
    site=${entry%%:*}
    threads=${entry##*:}
    run="$site-cpu$threads"
    echo "$site $threads ${wall[$run]} ${evaluations[$site]} ${memory[$run]} ${share[$run]}"
  done
}

{
  echo
  echo "== Results ($(date +%F), $(nproc) cores, $(sed -n 's/^model name[^:]*: //p' /proc/cpuinfo | head -1))"
  echo "grid: $grid x $grid receptors; calculation radius of radius and far-district: $calc_radius_m m"
  echo "obstacle search measured by the allocation check: $(
    sed -n 's/^obstacle search: //p' "$build/allocations-built-up.txt")"
  for site in "${sites[@]}"; do
    printf '%-13s %s source-receptor evaluations per run (%s)\n' "$site:" "${evaluations[$site]}" \
      "$(sed -n 's/^receptors: [0-9]*, outside obstacles: \([0-9]*\)$/\1 open receptors/p' \
           "$build/allocations-$site.txt") x $(sed -n 's/^radiating sources: //p' \
           "$build/allocations-$site.txt") sources"
  done
  run_rows | awk '{ printf "%-13s --cpu=%d: wall %.2f s, %.3g evaluations/s (%.3g per thread), peak memory %.1f MiB, CPU %s\n",
                    $1 ":", $2, $3, $4 / $3, $4 / $3 / $2, $5 / 1024, $6 }'
  echo "built-up / free-field time, 1 thread: $obstacle_ratio (target <= $obstacle_ratio_target): $obstacle_verdict  (2 threads: $obstacle_ratio_2)"
  echo "speed-up 2 threads over 1, built-up: $speedup (target >= $speedup_target): $speedup_verdict  (free-field: $speedup_free)"
  echo "far-district / radius time, 2 threads: $far_ratio (target <= $far_ratio_target): $far_verdict"
  echo "results of 1 and 2 threads byte-identical (.dat, .mxc): built-up $threads_built_up, free-field $threads_free_field"
  echo "far district changes no result (.dat, .mxc same as radius): $far_unchanged"
  echo "radius results the same as built-up (the radius cuts no path): $radius_cuts_nothing"
  echo "allocations per pair (must be 0): $allocation_list: $allocation_verdict"
  if [ "$busy_runs" -gt 0 ]; then
    echo "WARNING: $busy_runs of ${#runs[@]} runs started on a machine that was not idle; their timings may be low"
  fi

  echo
  echo "Markdown:"
  echo
  echo "| Site | Threads | Wall time | Evaluations/s | Per thread | Peak memory | CPU |"
  echo "|---|---|---|---|---|---|---|"
  run_rows | awk '{ printf "| %s | %d | %.2f s | %.2f million | %.2f million | %.1f MiB | %s |\n",
                    $1, $2, $3, $4 / $3 / 1e6, $4 / $3 / $2 / 1e6, $5 / 1024, $6 }'
  echo
  echo "| Check | Measured | Target | Verdict |"
  echo "|---|---|---|---|"
  echo "| Built-up / free-field time, 1 thread | $obstacle_ratio | ≤ $obstacle_ratio_target | $obstacle_verdict |"
  echo "| Speed-up of 2 threads over 1, built-up | $speedup | ≥ $speedup_target | $speedup_verdict |"
  echo "| Far-district / radius time, 2 threads | $far_ratio | ≤ $far_ratio_target | $far_verdict |"
  echo "| Results of 1 and 2 threads byte-identical | built-up, free-field | identical | $(
    [ "$threads_built_up$threads_free_field" = PASSPASS ] && echo PASS || echo FAIL) |"
  echo "| Far district changes no result | radius vs far-district | identical | $far_unchanged |"
  echo "| Heap allocations per pair | $(for site in "${sites[@]}"; do echo "${allocated[$site]}"; done |
    sort -u | paste -sd/) | 0 | $allocation_verdict |"
} | tee "$report"
echo "(report kept in $report)"
exit "$status"
