#!/usr/bin/env bash
# Installs what is missing, builds the optimized library and runs the demo.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target tintwell-snap
# Without arguments: the demo, with its snapshots in build/demo.
if [ $# -eq 0 ]; then
  set -- demo --output build/demo
fi
./build/release/tools/tintwell-snap "$@"
