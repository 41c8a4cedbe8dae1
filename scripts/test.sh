#!/usr/bin/env bash
# Set-up and tests: installs what is missing, configures, builds and runs the test suite, in the
# release preset's configuration (RelWithDebInfo, warnings as errors).
# Usage: scripts/test.sh [build-dir] [extra cmake args...]
# The release preset's configuration goes into build/ (the preset's own folder) or the folder
# given, with the extra cmake args on top; CI runs it as it stands.
# CMAKE_BUILD_PARALLEL_LEVEL and CTEST_PARALLEL_LEVEL, when set, choose the number of jobs;
# otherwise one per core.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
build_jobs=()
[ -n "${CMAKE_BUILD_PARALLEL_LEVEL:-}" ] || build_jobs=(-j"$(nproc)")
test_jobs=()
[ -n "${CTEST_PARALLEL_LEVEL:-}" ] || test_jobs=(-j"$(nproc)")
dir=${1:-build}
shift || true
cmake --preset release -B "$dir" "$@" >/dev/null
cmake --build "$dir" "${build_jobs[@]}"
ctest --test-dir "$dir" --output-on-failure "${test_jobs[@]}"
