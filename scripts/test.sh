#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: once in a
# Release build, once under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/install-deps.sh"
ensure_packages "${velora_packages[@]}"
ensure_hungarian_locale

jobs="$(nproc 2>/dev/null || echo 2)"

build_and_test() {
  local dir="$1"; shift
  cmake -S "$root" -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs"
}

echo "== Includes point down the layers"
"$root/scripts/check-includes.sh"

# The Release build is the one scripts/demo.sh makes and the companion
# scripts find; its tests also run the documents' commands through it.
echo "== Build and tests"
build_and_test "$root/build/release" -DCMAKE_BUILD_TYPE=Release -DVELORA_TESTS=ON

echo "== Build and tests under AddressSanitizer + UndefinedBehaviorSanitizer"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
build_and_test "$root/build/asan" -DCMAKE_BUILD_TYPE=Debug -DVELORA_SANITIZE=ON

echo "== Grid run and the indexed-versus-plain sites under ThreadSanitizer"
export TSAN_OPTIONS="halt_on_error=1"
# Only the engine's threads are under test here; the workbench stays out.
cmake -S "$root" -B "$root/build/tsan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELORA_TSAN=ON \
  -DVELORA_WORKBENCH=OFF -DVELORA_GIS=OFF >/dev/null
# Only the tests that run here are built: the rest of the programs have no
# threads of their own for ThreadSanitizer to watch.
cmake --build "$root/build/tsan" -j "$jobs" --target engine_tests
ctest --test-dir "$root/build/tsan" --output-on-failure -j "$jobs" -R "GridRun|ObstacleSearch"

echo "== Every fuzz target, a short run each (long runs: fuzz/run.sh)"
"$root/fuzz/run.sh" all 20
