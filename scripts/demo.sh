#!/usr/bin/env bash
# Installs what is missing, builds the programs and runs the engine on the
# bundled example site, then says where the results are.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/install-deps.sh"
ensure_packages "${velora_packages[@]}"

build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELORA_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)"

# The example is copied so that the run never writes into the repository.
out="$root/build/demo"
mkdir -p "$out"
cp "$root/examples/gyor-ipartelep.inp" "$root/examples/gyor-ipartelep-epuletek.inp" "$out/"
input="$out/gyor-ipartelep.inp"

echo
echo "== velora4 $input vip"
set +e
"$build/engine/velora4" "$input" vip | iconv -f WINDOWS-1250 -t UTF-8
status=${PIPESTATUS[0]}
set -e
echo
echo "Kilépési kód: $status"
echo "Az eredmények helye: $out"
ls -l "$out"
