#!/usr/bin/env bash
# Fuzzes the host's chunk requests (set and compare with arbitrary bytes) in a clang
# ASan+UBSan build for a bounded time.
# Usage: scripts/fuzz.sh [seconds, default 60] [extra libFuzzer options...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true

# The fuzz preset: clang, ASan+UBSan, the editor open in the target.
cmake --preset fuzz >/dev/null
build_jobs=()
[ -n "${CMAKE_BUILD_PARALLEL_LEVEL:-}" ] || build_jobs=(-j"$(nproc)")
cmake --build --preset fuzz "${build_jobs[@]}"

# The corpus grows across runs; it starts from the default state (twelve zero bytes, seven
# zero values and 1.0).
corpus=build-fuzz/chunk-corpus
mkdir -p "$corpus"
if [ -z "$(ls -A "$corpus")" ]; then
  { head -c 68 /dev/zero; printf '\000\000\000\000\000\000\360\077'; } >"$corpus/default-state"
fi
build-fuzz/tests/fuzz/velmo_chunk_fuzzer -max_total_time="$seconds" -max_len=256 \
  -artifact_prefix=build-fuzz/ "$@" "$corpus"
