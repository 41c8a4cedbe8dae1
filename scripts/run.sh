#!/usr/bin/env bash
# The main job: renders the built-in default signal through the plug-in into velmo-demo.wav.
# Installs what is missing, configures and builds the command and the module as needed.
# Usage: scripts/run.sh [render options...]   e.g. scripts/run.sh --set Gain=6 --set Oversampling=1
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
dir=build
if [ ! -f "$dir/build.ninja" ]; then
  cmake -S . -B "$dir" -G Ninja >/dev/null
fi
# velmo-host depends on the module, so this builds both and nothing else.
cmake --build "$dir" -j"$(nproc)" --target velmo-host
out=velmo-demo.wav
"$dir/bin/velmo-host" render --out "$out" "$@"
echo "rendered: $(pwd)/$out"
