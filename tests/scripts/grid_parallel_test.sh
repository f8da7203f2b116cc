#!/usr/bin/env bash
# grid-parallel.sh on the split test site (buildings, walls, terrain, band
# spectra, an included file) in a folder whose name has a blank and accents:
# the merged map equals a whole run byte for byte on 2 job slots; a second
# run computes only the bands that are missing or broken; a band that fails
# once is tried again; a band that keeps failing leaves no map and is named;
# over ssh (a stand-in) the files travel to the machines and back.
#
#   grid_parallel_test.sh VELORA4 VELORA4_MERGE
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
VELORA4=$(realpath -- "$1") VELORA4_MERGE=$(realpath -- "$2")
export VELORA4 VELORA4_MERGE
script="$root/scripts/grid-parallel.sh"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

new_site() {  # FOLDER: a fresh copy of the site
  mkdir -p "$1"
  cp "$root/tests/fixtures/split-site/"* "$1/"
}

reference="$scratch/whole"
new_site "$reference"
(cd "$reference" && "$VELORA4" város.inp rech --cpu=2 >/dev/null) || fail "the whole run failed"

site="$scratch/térkép ő 1"
new_site "$site"
input="$site/város.inp"
same_as_whole() {  # WHAT
  cmp -s "$site/város.dat" "$reference/város.dat" || fail "$1: város.dat differs from a whole run"
  cmp -s "$site/város.mxc" "$reference/város.mxc" || fail "$1: város.mxc differs from a whole run"
}

output=$("$script" "$input" --jobs 2 --rows-per-job 3 2>&1) || fail "the split run failed: $output"
same_as_whole "2 job slots"
[[ $output == *"Számítandó sávok: 4"* ]] || fail "not four bands of 3 rows: $output"

# After an interruption: one band gone, one cut short by a killed run.
rm "$site/város_3-5.dat"
head -c 100 "$site/város_0-2.dat" >"$scratch/short" && cp "$scratch/short" "$site/város_0-2.dat"
untouched=$(stat -c %Y.%N "$site/város_6-8.dat")
output=$("$script" "$input" --jobs 2 --rows-per-job 3 2>&1) || fail "the second run failed: $output"
[[ $output == *"Számítandó sávok: 2"* ]] || fail "the second run did not compute just the two bands: $output"
[ "$(stat -c %Y.%N "$site/város_6-8.dat")" = "$untouched" ] || fail "a finished band was computed again"
same_as_whole "after an interruption"

# An engine that fails on rows 4-7 the first time, and one that always does.
flaky="$scratch/flaky-velora4"
cat >"$flaky" <<'FLAKY'
#!/usr/bin/env bash
marker="$FAILURES/$3"
if [ "$3" = "$FAIL_BAND" ] && { [ "$FAIL_ALWAYS" = 1 ] || [ ! -e "$marker" ]; }; then
  touch "$marker"
  echo "STOP HIBA ##15: próba"
  exit 3
fi
exec "$REAL_VELORA4" "$@"
FLAKY
chmod +x "$flaky"
mkdir "$scratch/failures"
for always in 0 1; do
  site="$scratch/hibás $always"
  new_site "$site"
  output=$(REAL_VELORA4=$VELORA4 VELORA4=$flaky FAILURES="$scratch/failures" FAIL_BAND=4-7 \
    FAIL_ALWAYS=$always "$script" "$site/város.inp" --jobs 2 --rows-per-job 4 2>&1)
  status=$?
  if [ "$always" = 0 ]; then
    [ "$status" -eq 0 ] || fail "a band that failed once was not tried again: $output"
    same_as_whole "after a retry"
  else
    [ "$status" -ne 0 ] || fail "a band that always fails still gave exit code 0"
    # The merge writes Windows-1250 to a pipe, the script itself UTF-8.
    named=$(printf '%s' "hiányzik: város_4-7.dat (sorok 4-7)" | iconv -f UTF-8 -t WINDOWS-1250)
    [[ $output == *"$named"* ]] || fail "the missing band is not named: $output"
    [[ $output == *"1 sáv számítása nem sikerült"* ]] || fail "the failed band is not counted: $output"
    [ ! -e "$site/város.dat" ] && [ ! -e "$site/város.mxc" ] || fail "a map was written without a band"
  fi
done

# Two "remote" machines: an ssh stand-in runs the commands here, each
# machine in a home folder of its own, so the input and its included file
# must be sent there and the band files fetched back.
fake_ssh="$scratch/fake-ssh"
cat >"$fake_ssh" <<FAKE
#!/usr/bin/env bash
while [ "\$#" -gt 0 ]; do
  case "\$1" in
    -l | -p | -o | -i) shift 2 ;;
    --) shift; break ;;
    -*) shift ;;
    *) break ;;
  esac
done
home="$scratch/remote-\$1"
shift
[ "\${1:-}" = "--" ] && shift
# sshd gives every login its shell in SHELL, and parallel's remote worker
# runs the command through it: without it no band would start.
mkdir -p "\$home" && cd "\$home" && HOME="\$home" SHELL=/bin/bash exec bash -c "\$*"
FAKE
chmod +x "$fake_ssh"
printf 'gep1\n1/gep2\n' >"$scratch/machines"
site="$scratch/távoli gépek"
new_site "$site"
input="$site/város.inp"
output=$(PARALLEL_SSH=$fake_ssh VELORA4_REMOTE=$VELORA4 "$script" "$input" --sshlogin "$scratch/machines" \
  --rows-per-job 3 2>&1) || fail "the run over ssh failed: $output"
same_as_whole "over ssh"
[ -z "$(find "$scratch/remote-gep1" "$scratch/remote-gep2" -type f)" ] ||
  fail "files were left on the machines: $(find "$scratch"/remote-* -type f)"
printf ':\ngep1\n' >"$scratch/with-local"
if "$script" "$input" --sshlogin "$scratch/with-local" >/dev/null 2>&1; then
  fail "a machine list with \":\" was accepted"
fi

# Arguments the script refuses before it starts anything.
for arguments in "--jobs 0" "--jobs x" "--rows-per-job" "--sshlogin $scratch/nincs" "--bogus"; do
  # shellcheck disable=SC2086 # the words of the case are split on purpose
  if "$script" "$input" $arguments >/dev/null 2>&1; then fail "accepted: $arguments"; fi
done

[ "$failures" -eq 0 ] && echo "grid-parallel: all cases behave"
exit $((failures > 0))
