#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test configuration:
# optimized, AddressSanitizer + UndefinedBehaviorSanitizer, ThreadSanitizer,
# the whole DLL cross-built for Windows and run under Wine, the whole
# library cross-built for AArch64 and run under qemu-aarch64, the optimized
# build's processor-level tests on older x86 processor models under
# qemu-x86_64, and the fuzz targets for a bounded time. Fails on the first
# failure.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

jobs=$(nproc)
stage() { echo; echo "=== $*"; }

stage "release: build and test"
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs"
ctest --preset release -j "$jobs"

stage "static checks"
scripts/static-checks.sh build/release

stage "asan+ubsan: build and test"
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --preset asan -j "$jobs"

stage "tsan: build and test"
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$jobs"
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
  ctest --preset tsan -j "$jobs"

stage "windows: the DLL cross-built with MinGW-w64, tests under Wine"
scripts/test-windows.sh

stage "aarch64: the whole library cross-built with GCC, tests under qemu-aarch64"
scripts/test-aarch64.sh

stage "x86 processor models: detection and level choice under qemu-x86_64"
scripts/test-x86-models.sh build/release

if [ -f fuzz/CMakeLists.txt ]; then
  stage "fuzz: build and run each target for a bounded time"
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz -j "$jobs"
  scripts/run-fuzzers.sh build/fuzz
fi

echo
echo "all test stages passed"
