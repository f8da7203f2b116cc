# Sourced by the companion scripts: where a program of VELORA-4 is.
#
#   velora4_find_program NAME VARIABLE SCRIPT_FOLDER...
#
# prints the program's path, in this order: the environment variable
# VARIABLE when set; the Release build of the source tree this file lies in
# (build/release/bin, which scripts/demo.sh and scripts/test.sh make); each
# SCRIPT_FOLDER (an install keeps programs and scripts in one bin/); the
# PATH. A sanitizer or test build is never taken by itself: name it in the
# variable. Ends the script with a message when the program is nowhere.

velora4_source_tree=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

velora4_find_program() {
  local name=$1 variable=$2
  shift 2
  local chosen=${!variable:-}
  if [ -n "$chosen" ]; then
    [ -x "$chosen" ] || command -v -- "$chosen" >/dev/null || {
      echo "A(z) $variable változó nem futtatható programot nevez meg: $chosen" >&2
      exit 1
    }
    printf '%s\n' "$chosen"
    return
  fi
  # Only a source tree has a CMakeLists.txt beside scripts/; installed,
  # this file lies under share/ and the build folder means nothing.
  if [ -f "$velora4_source_tree/CMakeLists.txt" ] &&
     [ -x "$velora4_source_tree/build/release/bin/$name" ]; then
    printf '%s\n' "$velora4_source_tree/build/release/bin/$name"
    return
  fi
  local folder
  for folder in "$@"; do
    if [ -x "$folder/$name" ]; then
      printf '%s\n' "$folder/$name"
      return
    fi
  done
  if command -v -- "$name" >/dev/null; then
    command -v -- "$name"
    return
  fi
  echo "Nem található a(z) $name program (megadható a $variable változóval)." >&2
  exit 1
}
