#!/usr/bin/env bash
# Installs what is missing, builds the optimized library and runs the demo.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target tintwell-snap
./build/release/tools/tintwell-snap "$@"
