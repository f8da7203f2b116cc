#!/usr/bin/env bash
# Kills grid runs at random instants, during calculation and during backup
# writing, and checks that every resumed run ends with the results of an
# uninterrupted one. Rounds: first argument, default 20.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/install-deps.sh"
ensure_packages "${velora_packages[@]}"
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELORA_TESTS=ON >/dev/null
cmake --build "$root/build/release" -j "$(nproc 2>/dev/null || echo 2)"
VELORA_KILL_ROUNDS="${1:-20}" "$root/build/release/tests/engine_tests" \
  --gtest_filter='Backup.KilledRunsResumeToTheSameResults'
