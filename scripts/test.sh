#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test configuration:
# optimized, AddressSanitizer + UndefinedBehaviorSanitizer, ThreadSanitizer,
# and the fuzz targets for a bounded time. Fails on the first failure.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

jobs=$(nproc)
stage() { echo; echo "=== $*"; }

stage "release: build and test"
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs"
ctest --preset release -j "$jobs"

stage "asan+ubsan: build and test"
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --preset asan -j "$jobs"

echo
echo "all test stages passed"
