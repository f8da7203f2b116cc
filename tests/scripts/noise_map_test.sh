#!/usr/bin/env bash
# The noise map program draws a site whose included files are all there, and
# refuses, naming the file, when any of them is missing, the last one too;
# it draws a period's or a variant's results by their name, and never draws
# over a file the input is made of.
#
#   noise_map_test.sh VELORA4-ZAJTERKEP
set -uo pipefail
noise_map="$1"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# site NAME INCLUDED...: terv/NAME.inp including the given files, with a grid
# beside it; only epuletek.inp exists.
site() {
  local name=$1
  shift
  mkdir -p "$scratch/terv"
  printf 'ZEPT E1 10 4 2 2 8 2 8 8 2 8\r\n' >"$scratch/terv/epuletek.inp"
  {
    printf 'ZPRN proba\r\n'
    local included
    for included in "$@"; do printf 'ZINC %s\r\n' "$included"; done
    printf 'ZPOF P1 5 5 1 90\r\n'
  } >"$scratch/terv/$name.inp"
  # The engine's grid file: the northern row first, west to east.
  printf '0.00\t10.00\t00055.000\r\n10.00\t10.00\t00065.000\r\n\r\n0.00\t0.00\t00050.000\r\n10.00\t0.00\t00060.000\r\n\r\n' \
    >"$scratch/terv/$name.dat"
  printf '65.000\r\n0.000\r\n10.000\r\n0.000\r\n10.000\r\n' >"$scratch/terv/$name.mxc"
}

# expect_refused NAME MISSING INCLUDED...
expect_refused() {
  local name=$1 missing=$2
  shift 2
  site "$name" "$@"
  local message status
  message="$(cd "$scratch" && "$noise_map" "terv/$name.inp" 2>&1 >/dev/null)"
  status=$?
  [ "$status" -eq 1 ] || fail "$name: exit code $status, not 1"
  # The engine's own words, naming the missing file.
  [[ $message == "STOP HIBA"*"parancs=ZINC"*"$missing"* ]] || fail "$name: says \"$message\""
  [ ! -e "$scratch/terv/$name-zajterkep.png" ] || fail "$name: a picture was drawn"
}

expect_refused last-missing hianyzo.inp epuletek.inp hianyzo.inp
expect_refused first-missing hianyzo.inp hianyzo.inp epuletek.inp
expect_refused only-missing hianyzo.inp hianyzo.inp

site complete epuletek.inp
(cd "$scratch" && "$noise_map" terv/complete.inp) || fail "complete: exit code $?"
[ -s "$scratch/terv/complete-zajterkep.png" ] || fail "complete: no picture"

# A period's or a variant's results are drawn by their name, beside the
# plain ones; a name without its results is refused and draws nothing.
cp "$scratch/terv/complete.dat" "$scratch/terv/complete-ejjel.dat"
cp "$scratch/terv/complete.mxc" "$scratch/terv/complete-ejjel.mxc"
(cd "$scratch" && "$noise_map" terv/complete.inp --eredmeny ejjel) || fail "ejjel: exit code $?"
[ -s "$scratch/terv/complete-ejjel-zajterkep.png" ] || fail "ejjel: no picture"
(cd "$scratch" && "$noise_map" terv/complete.inp --eredmeny nincs 2>/dev/null) && fail "nincs: drew a map"
[ ! -e "$scratch/terv/complete-nincs-zajterkep.png" ] || fail "nincs: a picture was drawn"

# A .dat cut at the end of a row is whole lines of a grid, but not the grid
# of the .mxc beside it; and a .dat without its .mxc is not a finished run.
site cut epuletek.inp
printf '0.00\t10.00\t00055.000\r\n10.00\t10.00\t00065.000\r\n\r\n' >"$scratch/terv/cut.dat"
message="$(cd "$scratch" && "$noise_map" terv/cut.inp 2>&1 >/dev/null)" && fail "cut: drew a map"
[[ $message == *"'cut.dat' és a(z) 'cut.mxc' nem egy futás eredménye"* ]] || fail "cut: says \"$message\""
[ ! -e "$scratch/terv/cut-zajterkep.png" ] || fail "cut: a picture was drawn"
rm "$scratch/terv/complete.mxc"
message="$(cd "$scratch" && "$noise_map" terv/complete.inp alone.png 2>&1 >/dev/null)" && fail "no .mxc: drew a map"
[[ $message == *"Nincs meg a(z) 'complete.mxc'"* ]] || fail "no .mxc: says \"$message\""

# A picture named as the input's own file is refused, and the file stays.
before="$(cat "$scratch/terv/epuletek.inp")"
(cd "$scratch" && "$noise_map" terv/complete.inp terv/epuletek.inp 2>/dev/null) && fail "overwrote an included file"
[ "$(cat "$scratch/terv/epuletek.inp")" = "$before" ] || fail "the included file changed"

[ "$failures" -eq 0 ] && echo "noise map: all cases behave"
exit $((failures > 0))
