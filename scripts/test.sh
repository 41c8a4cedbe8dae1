#!/usr/bin/env bash
# Set-up and tests: installs what is missing, configures, builds and runs the test suite.
# Usage: scripts/test.sh [build-dir] [extra cmake args...]
# CMAKE_BUILD_PARALLEL_LEVEL and CTEST_PARALLEL_LEVEL, when set, choose the number of jobs;
# otherwise one per core.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
dir=${1:-build}
shift || true
build_jobs=()
[ -n "${CMAKE_BUILD_PARALLEL_LEVEL:-}" ] || build_jobs=(-j"$(nproc)")
test_jobs=()
[ -n "${CTEST_PARALLEL_LEVEL:-}" ] || test_jobs=(-j"$(nproc)")
cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
cmake --build "$dir" "${build_jobs[@]}"
ctest --test-dir "$dir" --output-on-failure "${test_jobs[@]}"
