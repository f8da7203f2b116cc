#!/usr/bin/env bash
# Computes the noise map of one input as row bands run by GNU parallel, on
# this machine or on several over ssh, then merges the bands into SITE.dat
# and SITE.mxc, the same bytes as one whole grid run:
#
#   grid-parallel.sh SITE.inp [--jobs N] [--sshlogin FILE] [--rows-per-job K]
#
# --jobs N          bands computed at the same time (per machine); all cores
#                   by default
# --sshlogin FILE   the machines, one ssh login per line in GNU parallel's
#                   form ("4/user@host" for 4 jobs there); the input and the
#                   files it includes are sent to each, the band files
#                   fetched back (rsync). velora4 must be on their PATH (or
#                   name it in VELORA4_REMOTE), and GNU parallel too, which
#                   counts their cores. This machine joins only under a name
#                   ssh reaches, such as localhost: parallel's ":" would run
#                   bands in a folder without the input.
# --rows-per-job K  grid rows per band; by default four bands per job slot
#
# The split is planned first (SITE.bands, velora4-merge --plan); a band
# that fails is run up to three times in all. Run the same command again
# after an interruption or a failure: only the bands still missing are
# computed, as long as the input and the files it includes have not changed. Each band's
# console output is kept in SITE-parallel.out.
#
# The programs are VELORA4 and VELORA4_MERGE when set, else velora4 and
# velora4-merge of the source tree's Release build (build/release/bin), else
# beside this script, else those on the PATH.
set -euo pipefail

usage() {
  echo "Használat: grid-parallel.sh projekt.inp [--jobs N] [--sshlogin FÁJL] [--rows-per-job K]" >&2
  exit 1
}
positive() { [[ $1 =~ ^[1-9][0-9]{0,8}$ ]]; }

# The program finder lies beside this script in the source tree, and under
# share/velora4 when installed.
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
finder="$here/find-program.sh"
[ -f "$finder" ] || finder="$here/../share/velora4/find-program.sh"
# shellcheck source=find-program.sh
source "$finder"

[ "$#" -ge 1 ] || usage
input=$1
shift
jobs=""
sshlogin=""
rows_per_job=""
while [ "$#" -gt 0 ]; do
  case "$1" in
    --jobs) [ "$#" -ge 2 ] && positive "$2" || usage; jobs=$2; shift 2 ;;
    --sshlogin) [ "$#" -ge 2 ] || usage; sshlogin=$2; shift 2 ;;
    --rows-per-job) [ "$#" -ge 2 ] && positive "$2" || usage; rows_per_job=$2; shift 2 ;;
    *) usage ;;
  esac
done
[ -f "$input" ] || { echo "Nincs ilyen bemeneti fájl: $input" >&2; exit 1; }
if [ -n "$sshlogin" ]; then
  [ -f "$sshlogin" ] || { echo "Nincs ilyen gépfájl: $sshlogin" >&2; exit 1; }
  sshlogin=$(realpath -- "$sshlogin")
fi
command -v parallel >/dev/null || { echo "Nincs telepítve a GNU parallel (Debian: parallel)." >&2; exit 1; }

velora4=$(velora4_find_program velora4 VELORA4 "$here")
merge=$(velora4_find_program velora4-merge VELORA4_MERGE "$here")
velora4=$(realpath -- "$velora4")
merge=$(realpath -- "$merge")

# Everything runs in the input's folder: the engine writes its band files
# there, and the names sent to other machines stay relative.
cd -- "$(dirname -- "$input")"
input=$(basename -- "$input")
stem=$input
[[ $stem == *.* ]] && stem=${stem%.*}
log="$stem-parallel.out"

if [ -z "$rows_per_job" ]; then
  rows=$("$merge" "$input" --rows)
  slots=${jobs:-$(nproc)}
  per_band=$((4 * slots))
  rows_per_job=$(((rows + per_band - 1) / per_band))
fi
"$merge" "$input" --plan "$rows_per_job"
missing=()
while IFS= read -r band; do missing+=("$band"); done < <("$merge" "$input" --missing)

if [ "${#missing[@]}" -gt 0 ]; then
  echo "Számítandó sávok: ${#missing[@]}"
  options=(--retries 3)
  # The bar redraws itself: only on a terminal.
  [ -t 2 ] && options+=(--bar)
  [ -n "$jobs" ] && options+=(--jobs "$jobs")
  engine=$velora4
  if [ -n "$sshlogin" ]; then
    if grep -Eq '^[[:space:]]*([0-9]+/)?:[[:space:]]*$' "$sshlogin"; then
      echo "A gépfájlban a \":\" (ez a gép) nem használható; írja helyette: localhost" >&2
      exit 1
    fi
    engine=${VELORA4_REMOTE:-velora4}
    # rsync from 3.2.4 quotes names for the remote shell itself, on top of
    # parallel's quoting, which breaks names with blanks or accents.
    export RSYNC_OLD_ARGS=1
    # The input and its included files, relative to its folder, go to each
    # machine's own working folder; the band files come back here.
    options+=(--sshloginfile "$sshlogin" --workdir ... --cleanup --return "${stem}_{}.dat")
    while IFS= read -r file; do
      case "$file" in
        /* | ../* | */../*)
          echo "A(z) $file a bemenet mappáján kívül van, nem küldhető át; másolja a bemenet mellé." >&2
          exit 1 ;;
      esac
      # "/./" marks where the path under the working folder begins.
      options+=(--transferfile "$PWD/./$file")
    done < <("$merge" "$input" --files)
  fi
  status=0
  # -q: the words reach the engine as they are, spaces and accents included.
  parallel "${options[@]}" -q "$engine" "$input" rech {} ::: "${missing[@]}" >"$log" || status=$?
  [ "$status" -eq 0 ] || echo "$status sáv számítása nem sikerült (a kimenetük: $log)." >&2
fi
"$merge" "$input"
