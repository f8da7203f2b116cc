#!/usr/bin/env bash
# Checks that every include between the rooms of the code points down the
# layers, as docs/architecture.md draws them:
#
#   common  <-  diagnostics  <-  acoustics  <-  model  <-  input
#                                                     <-  propagation  <-  runs
#   program, merge and resum (re-summing contribution stores: the store,
#   factors, CSV tables) each use input, runs and everything below them,
#   never each other; contrib (velora4-contrib) program, resum and below;
#   draft (velora4-draft) program and below; isodxf uses common only; gis
#   (velora4-gis) merge, resum and below, not program. The other programs on
#   the engine library sit on top: fuzz (its targets, the draft's among
#   them), bench, and the workbench, whose widget-free core may read inputs
#   through the engine's reader and re-sum contribution stores through resum
#   (never the driver in program), its runner the core, its drawing
#   (render: pictures without widgets, also for programs without a window)
#   the core, and its widgets all of those.
#
#   scripts/check-includes.sh [ROOT]
#
# ROOT is the source tree (the repository by default). An include names its
# room by its first path component ("model/model.hpp"); a name without one
# is a file of the including room itself (the converter's headers, which the
# fuzz targets reach through its include folder, count as the fuzz room's). Exit code 1 on any include that
# points up or sideways, naming the file, the line and the rooms.
set -euo pipefail

root="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"

# The rooms each room may use, itself included.
declare -A may_use=(
  [common]="common"
  [engine/diagnostics]="common diagnostics"
  [engine/acoustics]="common diagnostics acoustics"
  [engine/model]="common diagnostics acoustics model"
  [engine/input]="common diagnostics acoustics model input"
  [engine/propagation]="common diagnostics acoustics model propagation"
  [engine/runs]="common diagnostics acoustics model propagation runs"
  [engine/program]="common diagnostics acoustics model input propagation runs program"
  [engine/merge]="common diagnostics acoustics model input propagation runs merge"
  [engine/resum]="common diagnostics acoustics model input propagation runs resum"
  [engine/contrib]="common diagnostics acoustics model input propagation runs program resum contrib"
  [engine/draft]="common diagnostics acoustics model input propagation runs program draft"
  [isodxf]="common isodxf"
  [gis]="common diagnostics acoustics model input propagation runs merge resum gis"
  [workbench/core]="common diagnostics acoustics model input resum core"
  [workbench/runner]="common core runner"
  [workbench/render]="common diagnostics acoustics model input resum core render"
  [workbench/ui]="common diagnostics acoustics model input propagation runs resum core runner render ui"
  [fuzz]="common diagnostics acoustics model input propagation runs program draft core fuzz"
  [bench]="common diagnostics acoustics model input propagation runs program resum core render ui bench"
)

status=0
checked=0
for room in "${!may_use[@]}"; do
  dir="$root/$room"
  [ -d "$dir" ] || continue
  own="${room##*/}"
  while IFS= read -r -d '' file; do
    checked=$((checked + 1))
    line_number=0
    while IFS= read -r line || [ -n "$line" ]; do
      line_number=$((line_number + 1))
      [[ "$line" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]] || continue
      included="${BASH_REMATCH[1]}"
      target="$own"
      [[ "$included" == */* ]] && target="${included%%/*}"
      if [[ " ${may_use[$room]} " != *" $target "* ]]; then
        echo "${file#"$root"/}:$line_number: includes \"$included\": $room may not use $target" >&2
        status=1
      fi
    done <"$file"
  done < <(find "$dir" -type f \( -name '*.cpp' -o -name '*.hpp' -o -name '*.h' \) -print0)
done

if [ "$checked" -eq 0 ]; then
  echo "no source files found under $root" >&2
  exit 2
fi
if [ "$status" -eq 0 ]; then
  echo "includes point down the layers ($checked files checked)"
fi
exit "$status"
