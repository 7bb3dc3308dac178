#!/usr/bin/env bash
# The 64-bit ARM test stage: the portable core (everything that needs
# neither OpenCV nor libyuv) and its tests, cross-built for AArch64 Linux
# with Debian's GCC cross compiler and run under qemu-aarch64. The test
# programs are linked statically, so the emulator needs no target libraries
# and nothing of the arm64 architecture is installed on the host.
#
# Death tests in the "threadsafe" style start their program again by name,
# which works only with a binfmt handler for AArch64 programs: it is
# registered here where the machine lets it (root, binfmt_misc), from the
# format file of Debian's qemu-user-binfmt; elsewhere those tests skip and
# say so.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/aarch64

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

# Google Benchmark's sources from Debian, for the primitives benchmark: the
# host's library does not link into AArch64 programs. Fetched once by
# scripts/build-deps.sh into its cache (never into the sources), through its
# own apt state: the system's apt configuration is left as it is.
bench_option=()
if scripts/build-deps.sh aarch64; then
  bench_option=(-DTINTWELL_BENCHMARK_SOURCE_DIR="$(scripts/build-deps.sh \
    --source-dir benchmark)")
else
  echo "primitives benchmark not built: Google Benchmark's sources could" \
    "not be fetched (scripts/build-deps.sh aarch64)"
fi

qemu=$(command -v qemu-aarch64 || command -v qemu-aarch64-static)
echo "$(aarch64-linux-gnu-g++ --version | head -n1)," \
  "$("$qemu" --version | head -n1)"
# Configuring lists what the core-only build leaves out.
cmake --preset aarch64 "${bench_option[@]}" |
  grep -E '^-- (Tintwell core only|  )'
cmake --build --preset aarch64 -j "$(nproc)"
ctest --preset aarch64 -j "$(nproc)"
# The NEON files are compiled only here: the static checks see them with
# this build's compile commands (clang-tidy comes with the main stage).
if command -v clang-tidy >/dev/null; then
  scripts/static-checks.sh "$build"
fi

scripts/test-log-summary.sh "$build/Testing/Temporary/LastTest.log" \
  "under qemu-aarch64"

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
