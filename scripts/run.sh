#!/usr/bin/env bash
# The main job: renders the built-in default signal through the plug-in into velmo-demo.wav
# (or the file given with --out). Installs what is missing, configures and builds the command
# and the module as needed.
# Usage: scripts/run.sh [render options...]   e.g. scripts/run.sh --set Gain=6 --set Oversampling=1
# CMAKE_BUILD_PARALLEL_LEVEL, when set, chooses the number of build jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
dir=build
if [ ! -f "$dir/build.ninja" ]; then
  cmake -S . -B "$dir" -G Ninja >/dev/null
fi
build_jobs=()
[ -n "${CMAKE_BUILD_PARALLEL_LEVEL:-}" ] || build_jobs=(-j"$(nproc)")
# velmo-host depends on the module, so this builds both and nothing else.
cmake --build "$dir" "${build_jobs[@]}" --target velmo-host
# The last --out given wins, as in velmo-host itself.
out=velmo-demo.wav
args=("$@")
for ((n = 0; n < ${#args[@]}; n++)); do
  case "${args[n]}" in
    --out) if ((n + 1 < ${#args[@]})); then out=${args[n + 1]}; fi ;;
    --out=*) out=${args[n]#--out=} ;;
  esac
done
"$dir/bin/velmo-host" render --out velmo-demo.wav "$@"
case "$out" in
  /*) echo "rendered: $out" ;;
  *) echo "rendered: $(pwd)/$out" ;;
esac
