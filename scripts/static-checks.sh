#!/usr/bin/env bash
# Static checks over the library's sources, with the compile commands of a
# configured build (default build/release). A 32-bit product used as a byte
# offset only goes wrong on frames over 2 GiB, which no test can hold, so
# clang-tidy looks for every such implicit widening.
# A finding fails the pipeline (xargs exits 123) and so the script.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}

# Every C and C++ file of the tree in the style .clang-format holds.
mapfile -t tracked < <(git ls-files '*.c' '*.cc' '*.h')
clang-format --dry-run --Werror "${tracked[@]}"
echo "format: ${#tracked[@]} files as .clang-format lays them out"

checks='-*,bugprone-implicit-widening-of-multiplication-result'
# The library sources this build compiles: each processor level's files
# only where the target is that level's architecture.
mapfile -t sources < <(grep -o "\"file\": *\"$PWD/src/[^\"]*\.cc\"" \
  "$build/compile_commands.json" | sed 's/.*"\([^"]*\)"$/\1/' | sort -u)
printf '%s\n' "${sources[@]}" |
  xargs -P "$(nproc)" -n 4 clang-tidy -p "$build" --quiet \
    --checks="$checks" --warnings-as-errors='*' 2>&1 |
  { grep -v '^[0-9]* warnings\? generated\.$' || true; }
echo "static checks: ${#sources[@]} files clean ($checks)"

# The AVX-VNNI kernels as compiled: fused multiply-adds, not AVX2 code.
scripts/check-fused-madd.sh "$build"
