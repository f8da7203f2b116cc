#!/usr/bin/env bash
# The include check passes on the real tree and fails, naming the file and
# the rooms, on a tree with an include that points up or sideways.
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
check="$root/scripts/check-includes.sh"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

"$check" "$root" >/dev/null || fail "the repository's own tree does not pass"

# expect_refused ROOM FILE INCLUDE: a tree holding only that include fails.
expect_refused() {
  local tree="$scratch/$1-$2"
  mkdir -p "$tree/$1"
  printf '#include <vector>\n\n#include "%s"\n' "$3" >"$tree/$1/$2"
  local message
  if message="$("$check" "$tree" 2>&1)"; then
    fail "$1/$2 including \"$3\" passed"
  elif [[ "$message" != *"$1/$2:3: includes \"$3\""* ]]; then
    fail "the message does not name $1/$2 and its line: $message"
  fi
}

expect_refused engine/model upward.hpp "runs/grid_run.hpp"
expect_refused engine/acoustics upward.cpp "model/model.hpp"
expect_refused engine/input sideways.cpp "propagation/screening.hpp"
expect_refused common engine_type.hpp "model/model.hpp"
expect_refused isodxf engine.cpp "diagnostics/vl_error.hpp"
expect_refused isodxf relative.cpp "../engine/model/model.hpp"
expect_refused engine/merge driver.cpp "program/driver.hpp"
expect_refused engine/runs bands.cpp "merge/row_bands.hpp"
expect_refused engine/runs fuzzing.cpp "fuzz/seeds.hpp"
expect_refused engine/input workbench.cpp "core/input_scan.h"
expect_refused workbench/core widgets.cpp "ui/main_window.h"
expect_refused workbench/runner layers.cpp "model/model.hpp"
expect_refused fuzz widgets.cpp "ui/input_editor.h"
expect_refused bench engine_entry.cpp "gis/gis_site.hpp"

# Downward includes and a room's own files pass.
mkdir -p "$scratch/fine/engine/runs" "$scratch/fine/isodxf"
printf '#include "model/model.hpp"\n#include "grid_run.hpp"\n#include "common/file_names.hpp"\n' \
  >"$scratch/fine/engine/runs/grid_run.cpp"
printf '#include "numbers.hpp"\n#include "common/windows1250.hpp"\n' >"$scratch/fine/isodxf/numbers.cpp"
"$check" "$scratch/fine" >/dev/null 2>&1 || fail "downward includes were refused"

[ "$failures" -eq 0 ] && echo "include check: all cases behave"
exit $((failures > 0))
