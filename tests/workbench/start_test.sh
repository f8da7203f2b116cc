#!/usr/bin/env bash
# The workbench starts on a real X display (a virtual one, Xvfb) and on Qt's
# offscreen platform without a word on stderr, and its window is drawn and
# closed cleanly on both.
#
#   start_test.sh WORKBENCH WORKBENCH_PAGES EXAMPLE.inp
set -uo pipefail
workbench="$1" pages="$2" example="$3"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
# Without a runtime folder Qt says so on stderr; a desktop session has one.
export XDG_RUNTIME_DIR="$scratch/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# Under the address sanitizer, what the X11 platform's system libraries keep
# until exit is not ours to mend.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$(dirname "$0")/lsan.supp:print_suppressions=0"
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# run_on PLATFORM COMMAND...: under xvfb-run for xcb, directly otherwise.
run_on() {
  local platform="$1"
  shift
  if [ "$platform" = xcb ]; then
    xvfb-run -a env QT_QPA_PLATFORM=xcb "$@"
  else
    env QT_QPA_PLATFORM="$platform" "$@"
  fi
}

for platform in offscreen xcb; do
  # The program itself, with the example open, is still up after three
  # seconds (timeout's 124), having said nothing.
  run_on "$platform" timeout 3 "$workbench" "$example" >"$scratch/out" 2>"$scratch/err"
  status=$?
  [ "$status" -eq 124 ] || fail "$platform: workbench ended with $status before it was stopped"
  [ -s "$scratch/err" ] && fail "$platform: workbench wrote to stderr: $(cat "$scratch/err")"

  # The same window drawn page by page and closed by the program.
  run_on "$platform" "$pages" "$scratch/pages-$platform" "$example" >"$scratch/out" 2>"$scratch/err"
  status=$?
  [ "$status" -eq 0 ] || fail "$platform: drawing the pages ended with $status"
  [ -s "$scratch/err" ] && fail "$platform: drawing the pages wrote to stderr: $(cat "$scratch/err")"
  pictures=$(find "$scratch/pages-$platform" -name 'workbench-*.png' -size +1k | wc -l)
  # The five pages and the input page's site plan.
  [ "$pictures" -eq 6 ] || fail "$platform: $pictures of 6 page pictures"
done

[ "$failures" -eq 0 ] && echo "workbench starts and closes cleanly offscreen and on X"
exit $((failures > 0))
