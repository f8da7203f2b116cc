#!/usr/bin/env bash
# Coverage-guided fuzzing of every reader the programs have, with libFuzzer
# under AddressSanitizer and UndefinedBehaviorSanitizer.
#
#   fuzz/run.sh --list              the target names, one a line
#   fuzz/run.sh [TARGET] [SECONDS]  every target (or one, or "all") for
#                                       SECONDS each (default 600); FUZZ_RUNS=N
#                                       stops each after N executions
#
# The corpora grow in build/fuzz/corpus/TARGET from one run to the next,
# seeded from the examples, the test fixtures and the golden files. Anything
# found (crash, hang, sanitizer report, memory blow-up) is saved under
# build/fuzz/findings/TARGET/ and makes the exit code 1.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build/fuzz"

targets=(engine_input_fuzzer grid_run_fuzzer isodxf_contours_fuzzer isodxf_sources_fuzzer
         text_codec_fuzzer input_lexer_fuzzer dxf_import_fuzzer)

if [ "${1:-}" = "--list" ]; then
  printf '%s\n' "${targets[@]}"
  exit 0
fi

chosen=("${targets[@]}")
if [ $# -ge 1 ] && [ "$1" != all ]; then
  found=0
  for target in "${targets[@]}"; do [ "$target" = "$1" ] && found=1; done
  if [ "$found" -eq 0 ]; then
    echo "Nincs ilyen fuzz cél: $1 (a célok: fuzz/run.sh --list)" >&2
    exit 2
  fi
  chosen=("$1")
fi
seconds="${2:-600}"
case "$seconds" in
  ''|*[!0-9]*) echo "A futásidő másodpercben, pozitív egész szám: $seconds" >&2; exit 2 ;;
esac

source "$root/scripts/install-deps.sh"
ensure_packages "${velora_packages[@]}" clang-16 libclang-rt-16-dev

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++-16 \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELORA_FUZZ=ON -DVELORA_TESTS=OFF -DVELORA_WORKBENCH=OFF -DVELORA_GIS=OFF >/dev/null
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" --target "${chosen[@]}"

# seed_files TARGET: the repository's files a target starts from.
seed_files() {
  case "$1" in
    engine_input_fuzzer)
      # Not the full works site: its barrier loads take a second a run
      # under the sanitizers, and every mutation of it would too, while the
      # fixtures reach the same code in a millisecond.
      find "$root/examples" "$root/tests" -name '*.inp' ! -name 'gyor-ipartelep.inp' ;;
    grid_run_fuzzer)
      # Small sites with one of every kind of object: the runs on a larger
      # one take longer than the target waits.
      find "$root/fuzz/seeds/grid_run" -name '*.inp' ;;
    isodxf_sources_fuzzer)
      find "$root/examples" "$root/tests" -name '*.inp' ;;
    isodxf_contours_fuzzer)
      find "$root/tests" -name '*.ktr' ;;
    text_codec_fuzzer|input_lexer_fuzzer)
      find "$root/examples" "$root/tests" \( -name '*.inp' -o -name '*.ref' \) ;;
    dxf_import_fuzzer)
      find "$root/tests" -name '*.dxf' ;;
  esac
}

# Per target: the dictionary and the longest input. The limits keep each
# execution short enough for thousands a second: longer inputs only repeat
# what shorter ones already reach.
dictionary_of() {
  case "$1" in
    engine_input_fuzzer|grid_run_fuzzer|isodxf_sources_fuzzer) echo "$root/fuzz/dict/engine_input.dict" ;;
    isodxf_contours_fuzzer) echo "$root/fuzz/dict/contour_table.dict" ;;
    text_codec_fuzzer|input_lexer_fuzzer) echo "$root/fuzz/dict/input_text.dict" ;;
    dxf_import_fuzzer) echo "$root/fuzz/dict/dxf.dict" ;;
  esac
}
# A site at the engine's element bounds (5 000 000 elements) takes some
# 30 s and 2.6 GB under the sanitizers: legal, so neither a hang nor a
# blow-up. Anything beyond these limits is a finding.
timeout_of() {
  case "$1" in
    engine_input_fuzzer|grid_run_fuzzer) echo 60 ;;
    *) echo 10 ;;
  esac
}
memory_mb_of() {
  case "$1" in
    engine_input_fuzzer|grid_run_fuzzer) echo 4096 ;;
    *) echo 2048 ;;
  esac
}
max_len_of() {
  case "$1" in
    engine_input_fuzzer|grid_run_fuzzer|dxf_import_fuzzer|isodxf_contours_fuzzer) echo 8192 ;;
    *) echo 4096 ;;
  esac
}

# Fixed here, whatever the caller's: a refused allocation must reach the
# reader as std::bad_alloc, and the limits above report real blow-ups.
export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# FUZZ_RUNS=N stops each target after N executions instead (still within
# SECONDS), for a run of a set size.
runs_limit=()
if [ -n "${FUZZ_RUNS:-}" ]; then runs_limit=(-runs="$FUZZ_RUNS"); fi
status=0
summary=()
for target in "${chosen[@]}"; do
  corpus="$build/corpus/$target"
  findings="$build/findings/$target"
  mkdir -p "$corpus" "$findings"
  while IFS= read -r seed; do
    cp "$seed" "$corpus/seed-$(sha1sum "$seed" | cut -c1-16)"
  done < <(seed_files "$target")
  log="$build/$target.log"
  echo "== $target: $seconds s"
  if "$build/fuzz/$target" "$corpus" -max_total_time="$seconds" -timeout="$(timeout_of "$target")" \
      -rss_limit_mb="$(memory_mb_of "$target")" -malloc_limit_mb="$(memory_mb_of "$target")" \
      -max_len="$(max_len_of "$target")" "${runs_limit[@]}" \
      -dict="$(dictionary_of "$target")" -artifact_prefix="$findings/" \
      -print_final_stats=1 >"$log" 2>&1; then
    result="tiszta"
  else
    result="HIBA (lásd $log és $findings/)"
    status=1
  fi
  runs=$(grep -oE 'stat::number_of_executed_units: *[0-9]+' "$log" | grep -o '[0-9]*$' || echo 0)
  speed=$(grep -oE 'stat::average_exec_per_sec: *[0-9]+' "$log" | grep -o '[0-9]*$' || echo 0)
  coverage=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*$' || echo 0)
  summary+=("$(printf '%-24s %10s futás %7s/s  lefedettség %6s  %s' \
    "$target" "$runs" "$speed" "$coverage" "$result")")
done

echo
printf '%s\n' "${summary[@]}"
exit "$status"
