#!/usr/bin/env bash
# Sends the noise map of one input to Slurm as row bands:
#
#   submit.sh SITE.inp [--rows-per-job K] [--wait]
#
# plans the split (SITE.bands, velora4-merge --plan), submits a job array
# with one task per band still missing (one CPU each), and a merge job that
# starts once every task has ended, whatever its state (afterany: a failed
# band must not leave the merge waiting for ever). The merge job's id goes
# to standard output, everything else to standard error. With --wait the
# script returns when the merge has ended, with its exit code; a merge that
# found a band missing names it.
#
# --rows-per-job K  grid rows per band; by default the grid is cut into
#                   about 64 bands
#
# The input's folder must be seen at the same path on every node (a shared
# file system). Logs go to SITE-slurm/ beside the input. Submit again after
# a failure: only the bands still missing are computed. The programs are
# VELORA4 and VELORA4_MERGE when set, else velora4 and velora4-merge of the
# source tree's Release build (build/release/bin), else beside this script
# or its folder, else those on the PATH.
set -euo pipefail

usage() {
  echo "Használat: submit.sh projekt.inp [--rows-per-job K] [--wait]" >&2
  exit 1
}
positive() { [[ $1 =~ ^[1-9][0-9]{0,8}$ ]]; }
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

# The program finder lies in the scripts folder of the source tree, and
# under share/velora4 when installed.
finder="$here/../find-program.sh"
[ -f "$finder" ] || finder="$here/../share/velora4/find-program.sh"
# shellcheck source=../find-program.sh
source "$finder"

# The two job scripts lie beside this one in the source tree, and under
# share/velora4/slurm when installed.
task_folder=$here
[ -f "$task_folder/band-task.sh" ] || task_folder="$here/../share/velora4/slurm"
[ -f "$task_folder/band-task.sh" ] || { echo "Nincs meg a band-task.sh a(z) $here mellett." >&2; exit 1; }

[ "$#" -ge 1 ] || usage
input=$1
shift
rows_per_job=""
wait_for_merge=0
while [ "$#" -gt 0 ]; do
  case "$1" in
    --rows-per-job) [ "$#" -ge 2 ] && positive "$2" || usage; rows_per_job=$2; shift 2 ;;
    --wait) wait_for_merge=1; shift ;;
    *) usage ;;
  esac
done
[ -f "$input" ] || { echo "Nincs ilyen bemeneti fájl: $input" >&2; exit 1; }
command -v sbatch >/dev/null || { echo "Nincs Slurm (sbatch) ezen a gépen." >&2; exit 1; }
velora4=$(velora4_find_program velora4 VELORA4 "$here" "$here/..")
merge=$(velora4_find_program velora4-merge VELORA4_MERGE "$here" "$here/..")
velora4=$(realpath -- "$velora4")
merge=$(realpath -- "$merge")
input=$(realpath -- "$input")
stem=$input
[[ $(basename -- "$stem") == *.* ]] && stem=${stem%.*}
logs="$stem-slurm"
mkdir -p -- "$logs"

if [ -z "$rows_per_job" ]; then
  rows=$("$merge" "$input" --rows)
  rows_per_job=$(((rows + 63) / 64))
fi
"$merge" "$input" --plan "$rows_per_job" >&2
missing=()
while IFS= read -r band; do missing+=("$band"); done < <("$merge" "$input" --missing)

dependency=()
if [ "${#missing[@]}" -gt 0 ]; then
  array=$(sbatch --parsable --job-name=velora4-savok --array="0-$((${#missing[@]} - 1))" \
    --ntasks=1 --cpus-per-task=1 --output="$logs/sav-%A_%a.out" \
    "$task_folder/band-task.sh" "$velora4" "$input" "${missing[@]}")
  array=${array%%;*}
  echo "Sávok: ${#missing[@]} tömbfeladatban, azonosító: $array" >&2
  dependency=(--dependency="afterany:$array")
else
  echo "Minden sáv megvan, csak az összefésülés fut." >&2
fi
merge_job=$(sbatch --parsable --job-name=velora4-osszefesules "${dependency[@]}" \
  --ntasks=1 --cpus-per-task=1 --output="$logs/osszefesules-%j.out" \
  "$task_folder/merge-task.sh" "$merge" "$input")
merge_job=${merge_job%%;*}
echo "Összefésülő feladat: $merge_job (napló: $logs/osszefesules-$merge_job.out)" >&2
echo "$merge_job"
[ "$wait_for_merge" -eq 1 ] || exit 0

# scontrol keeps an ended job for MinJobAge seconds (300 by default), far
# longer than one look every few seconds needs.
while true; do
  record=$(scontrol show job -o "$merge_job" 2>/dev/null || true)
  state=$(sed -n 's/.*JobState=\([A-Z_]*\).*/\1/p' <<<"$record")
  case "$state" in
    PENDING | CONFIGURING | RUNNING | COMPLETING | SUSPENDED | REQUEUED | RESIZING | "")
      if [ -z "$record" ]; then
        echo "Az összefésülő feladat ($merge_job) eltűnt a Slurm nyilvántartásából." >&2
        exit 1
      fi
      sleep 2 ;;
    *) break ;;
  esac
done
cat -- "$logs/osszefesules-$merge_job.out" >&2 2>/dev/null || true
exit_code=$(sed -n 's/.* ExitCode=\([0-9]*\):\([0-9]*\).*/\1/p' <<<"$record")
if [ "$state" != COMPLETED ] && [ "${exit_code:-0}" -eq 0 ]; then
  echo "Az összefésülő feladat állapota: $state" >&2
  exit 1
fi
exit "${exit_code:-1}"
