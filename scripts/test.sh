#!/usr/bin/env bash
# Set-up and tests: installs what is missing, configures, builds and runs the test suite, in the
# release preset's configuration (RelWithDebInfo, warnings as errors).
# Usage: scripts/test.sh [build-dir] [extra cmake args...]
# Without a build dir it runs the release preset's own steps into build/, which CI runs too; a
# build dir gets the same configuration there, with the extra cmake args on top.
# CMAKE_BUILD_PARALLEL_LEVEL and CTEST_PARALLEL_LEVEL, when set, choose the number of jobs;
# otherwise one per core.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
build_jobs=()
[ -n "${CMAKE_BUILD_PARALLEL_LEVEL:-}" ] || build_jobs=(-j"$(nproc)")
test_jobs=()
[ -n "${CTEST_PARALLEL_LEVEL:-}" ] || test_jobs=(-j"$(nproc)")
if [ $# -eq 0 ]; then
  cmake --preset release >/dev/null
  cmake --build --preset release "${build_jobs[@]}"
  ctest --preset release "${test_jobs[@]}"
else
  dir=${1:-build}
  shift
  cmake --preset release -B "$dir" "$@" >/dev/null
  cmake --build "$dir" "${build_jobs[@]}"
  ctest --test-dir "$dir" --output-on-failure "${test_jobs[@]}"
fi
