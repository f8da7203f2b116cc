#!/usr/bin/env bash
# The noise-map script draws a site whose included files are all there, and
# refuses, naming the file, when any of them is missing, the last one too.
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
noise_map="$root/scripts/noise-map.sh"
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
  printf '0 0 50\n0 10 55\n\n10 0 60\n10 10 65\n\n' >"$scratch/terv/$name.dat"
}

# expect_refused NAME MISSING INCLUDED...
expect_refused() {
  local name=$1 missing=$2
  shift 2
  site "$name" "$@"
  local message status
  message="$(cd "$scratch" && "$noise_map" "terv/$name.inp" 2>&1 >/dev/null)"
  status=$?
  local expected="Nincs ilyen fájl: terv/$missing (a(z) terv/$name.inp ZINC sorában)"
  [ "$status" -eq 1 ] || fail "$name: exit code $status, not 1"
  [ "$message" = "$expected" ] || fail "$name: says \"$message\", not \"$expected\""
  [ ! -e "$scratch/terv/$name-zajterkep.png" ] || fail "$name: a picture was drawn"
}

expect_refused last-missing hianyzo.inp epuletek.inp hianyzo.inp
expect_refused first-missing hianyzo.inp hianyzo.inp epuletek.inp
expect_refused only-missing hianyzo.inp hianyzo.inp

site complete epuletek.inp
(cd "$scratch" && "$noise_map" terv/complete.inp) || fail "complete: exit code $?"
[ -s "$scratch/terv/complete-zajterkep.png" ] || fail "complete: no picture"

[ "$failures" -eq 0 ] && echo "noise map: all cases behave"
exit $((failures > 0))
