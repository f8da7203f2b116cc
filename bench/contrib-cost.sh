#!/usr/bin/env bash
# What keeping the contribution store costs: times velora4 and
# velora4-contrib on the same generated grid site, turn about, checks that
# both print and write the same bytes, and reports the store's extra
# processor time (the best of the runs of each); then re-sums a variant
# that changes nothing and checks it gives back the engine's bytes.
#
#   bench/contrib-cost.sh [--grid N] [--runs R] [--cpu T] [--band]
#
# Defaults: 40 x 40 receptors, 3 runs of each program, 2 threads; --band
# gives every source a spectrum, so both runs and the store are in band mode. Release
# build and site in build/bench-contrib/; the repository is not touched.
# Exit code 1 when a run fails or the two programs differ in any byte; a
# missed target (10 % extra) is reported but is no failure, since it depends
# on the machine and its load.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build/bench-contrib"
site_dir="$build/site"
target_percent=10

grid=40
runs=3
cpu=2
site_options=()
while [ $# -gt 0 ]; do
  case "$1" in
    --grid) grid="$2"; shift ;;
    --runs) runs="$2"; shift ;;
    --cpu) cpu="$2"; shift ;;
    --band) site_options+=(--band) ;;
    *) echo "usage: bench/contrib-cost.sh [--grid N] [--runs R] [--cpu T] [--band]" >&2; exit 2 ;;
  esac
  shift
done

echo "== Release build in $build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELORA_TESTS=OFF \
  -DVELORA_WORKBENCH=OFF >/dev/null
cmake --build "$build" -j 2 --target velora4 velora4-contrib >/dev/null

rm -rf "$site_dir"
mkdir -p "$site_dir/plain" "$site_dir/store"
/usr/bin/python3 "$root/bench/make_site.py" "$site_dir/plain/site.inp" --grid "$grid" "${site_options[@]}"
cp "$site_dir/plain/site.inp" "$site_dir/store/site.inp"

best_plain=""
best_store=""
for ((i = 1; i <= runs; i++)); do
  for kind in plain store; do
    program="$build/bin/velora4"
    [ "$kind" = store ] && program="$build/bin/velora4-contrib"
    # Processor time (user and system) rather than wall time: it holds up
    # better on a machine shared with other work.
    (cd "$site_dir/$kind" &&
      /usr/bin/time -f "%e %U %S %M" -o time.txt "$program" site.inp rech "--cpu=$cpu" >console.txt 2>&1)
    read -r wall user system peak_kib <"$site_dir/$kind/time.txt"
    seconds=$(awk -v u="$user" -v s="$system" 'BEGIN { printf "%.2f", u + s }')
    peak_mib=$(awk -v k="$peak_kib" 'BEGIN { printf "%.1f", k / 1024 }')
    echo "   $kind run $i: $seconds s processor time ($wall s wall), peak memory $peak_mib MiB"
    [ "$kind" = plain ] && peak_plain="$peak_mib" || peak_store="$peak_mib"
    if [ "$kind" = plain ]; then
      best_plain=$(awk -v a="$best_plain" -v b="$seconds" 'BEGIN { print (a == "" || b < a) ? b : a }')
    else
      best_store=$(awk -v a="$best_store" -v b="$seconds" 'BEGIN { print (a == "" || b < a) ? b : a }')
    fi
  done
done

status=0
for file in console.txt site.dat site.mxc; do
  if ! cmp -s "$site_dir/plain/$file" "$site_dir/store/$file"; then
    echo "FAIL: $file differs between velora4 and velora4-contrib"
    status=1
  fi
done
# A variant that changes nothing gives back the engine's own bytes, here on
# the bench site too; the re-sum is timed as a user waits for it.
printf 'forras;valtozas_db;mukodesi_arany\r\n' >"$site_dir/store/valtozatlan.csv"
(cd "$site_dir/store" &&
  /usr/bin/time -f "%e %M" -o resum-time.txt "$build/bin/velora4-contrib" site.inp \
    --valtozat valtozatlan.csv >resum.txt 2>&1) || { echo "FAIL: the re-sum failed"; status=1; }
for suffix in dat mxc; do
  if ! cmp -s "$site_dir/plain/site.$suffix" "$site_dir/store/site-valtozatlan.$suffix"; then
    echo "FAIL: the unchanged variant's .$suffix differs from the engine's"
    status=1
  fi
done
store_bytes=$(stat -c %s "$site_dir/store/site.contrib")
extra=$(awk -v p="$best_plain" -v s="$best_store" 'BEGIN { printf "%.1f", (s / p - 1) * 100 }')
echo "== ${grid} x ${grid} receptors, --cpu=$cpu, best of $runs"
echo "   velora4          $best_plain s processor time, peak memory $peak_plain MiB"
echo "   velora4-contrib  $best_store s processor time, peak memory $peak_store MiB (store $store_bytes bytes)"
echo "   extra time       $extra % (target at most $target_percent %)"
read -r resum_wall resum_peak_kib <"$site_dir/store/resum-time.txt"
resum_peak_mib=$(awk -v k="$resum_peak_kib" 'BEGIN { printf "%.1f", k / 1024 }')
echo "   unchanged variant re-summed in $resum_wall s wall, peak memory $resum_peak_mib MiB, the engine's bytes"
exit "$status"
