#!/usr/bin/env bash
# The 64-bit ARM test stage: the whole library, with libyuv and OpenCV core
# cross-built from Debian's source packages (scripts/build-deps.sh aarch64),
# and its tests, cross-built for AArch64 Linux with Debian's GCC cross
# compiler and run under qemu-aarch64; the 4:2:0 export tests run twice,
# at the processor's level (neon) and capped to baseline. With --core-only,
# the portable core alone (everything that needs neither OpenCV nor libyuv)
# and its tests.
#
# Test programs are linked statically, so the emulator needs no target
# libraries and nothing of the arm64 architecture is installed on the host;
# the host programs that load the shared library are linked as usual and
# run on the cross toolchain's own loader and libraries.
#
# Death tests in the "threadsafe" style start their program again by name,
# which works only with a binfmt handler for AArch64 programs: it is
# registered here where the machine lets it (root, binfmt_misc), from the
# format file of Debian's qemu-user-binfmt; elsewhere those tests skip and
# say so.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=aarch64
if [ "${1:-}" = "--core-only" ]; then
  preset=aarch64-core
fi
build=build/$preset

scripts/install-deps.sh --aarch64

# The handler systemd-binfmt would register at boot, where systemd does not
# run (containers, CI machines): only the AArch64 one, and only if absent.
binfmt=/proc/sys/fs/binfmt_misc
format=/usr/lib/binfmt.d/qemu-aarch64.conf
if [ "$(id -u)" -eq 0 ] && [ ! -e "$binfmt/qemu-aarch64" ]; then
  if [ ! -e "$binfmt/register" ]; then
    mount -t binfmt_misc binfmt_misc "$binfmt" 2>/dev/null || true
  fi
  if [ -w "$binfmt/register" ] && [ -f "$format" ]; then
    grep -v '^#' "$format" | grep . >"$binfmt/register" 2>/dev/null || true
  fi
fi
if [ -e "$binfmt/qemu-aarch64" ] &&
    grep -q '^enabled' "$binfmt/qemu-aarch64"; then
  echo "binfmt handler for AArch64 programs: $(sed -n 's/^interpreter //p' \
    "$binfmt/qemu-aarch64")"
else
  echo "no binfmt handler for AArch64 programs (needs root and" \
    "binfmt_misc): tests that start their program again skip"
fi

# libyuv, zlib and OpenCV core for the whole library, and Google
# Benchmark's sources for the primitives benchmark (the host's libraries do
# not link into AArch64 programs), built or fetched once by
# scripts/build-deps.sh into its cache (never into the sources), through
# its own apt state: the system's apt configuration is left as it is. The
# core alone needs only the benchmark's sources, and runs without them.
if [ "$preset" = aarch64 ]; then
  scripts/build-deps.sh aarch64
elif ! scripts/build-deps.sh benchmark; then
  echo "primitives benchmark not built: Google Benchmark's sources could" \
    "not be fetched (scripts/build-deps.sh benchmark)"
fi
bench_source=$(scripts/build-deps.sh --source-dir benchmark)
bench_option=()
if [ -f "$bench_source/.tintwell-fetched" ]; then
  bench_option=(-DTINTWELL_BENCHMARK_SOURCE_DIR="$bench_source"
                -DTINTWELL_BUILD_BENCHMARKS=ON)
fi

qemu=$(command -v qemu-aarch64 || command -v qemu-aarch64-static)
echo "$(aarch64-linux-gnu-g++ --version | head -n1)," \
  "$("$qemu" --version | head -n1)"
# Configuring lists what the core-only build leaves out.
cmake --preset "$preset" "${bench_option[@]}" |
  { grep -E '^-- (Tintwell core only|  )' || true; }
cmake --build --preset "$preset" -j "$(nproc)"
ctest --preset "$preset" -j "$(nproc)"
log=$build/Testing/Temporary/LastTest.log
scripts/test-log-summary.sh "$log" "under qemu-aarch64"
if [ "$preset" = aarch64 ]; then
  grep -E '^selector [0-9], path' "$log" | sed 's/^/libyuv I420ToARGBMatrix: /'
  echo "exports of $build/src/libtintwell.so:" \
    "$(aarch64-linux-gnu-nm -D --defined-only "$build/src/libtintwell.so" |
       awk '{ print $3 }' | tr '\n' ' ')"
  # The exports and the banded path once more, their primitives capped to
  # the portable code (the per-level tests above ran every level already).
  baseline_log=$build/Testing/Temporary/baseline.log
  TINTWELL_CPU=baseline ctest --preset "$preset" -j "$(nproc)" \
    -R '^(yuv420_to_bgr_test|yuv420_to_bgra_test|bgra_to_yuv420_test|banded_test|stress_test|hostile_arguments_test)' \
    --output-log "$baseline_log" | tail -n 3
  echo "the 4:2:0 export tests passed at baseline too (TINTWELL_CPU=baseline)"
fi
# The NEON files are compiled only here: the static checks see them with
# this build's compile commands (clang-tidy comes with the main stage).
if command -v clang-tidy >/dev/null; then
  scripts/static-checks.sh "$build"
fi

# The benchmark runs under the emulator, hot and with the caches emptied
# first (cold), once per conversion: a check that it works here, not a
# measurement (emulated NEON says nothing of a processor's speed).
if [ -x "$build/bench/primitives_bench" ]; then
  "$qemu" "$build/bench/primitives_bench" \
    --benchmark_filter='/neon/1918x1078/(hot|cold)' \
    --benchmark_min_time=0.01 2>&1 | grep -E '^(Encode|Decode)' |
    awk '/ERROR/ { print "primitives_bench under qemu-aarch64: " $0; bad = 1 }
         !/ERROR/ { print "primitives_bench under qemu-aarch64: " $1 " ran" }
         END { exit bad }'
fi
