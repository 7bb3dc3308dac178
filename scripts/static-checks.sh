#!/usr/bin/env bash
# Static checks, with the compile commands of a configured build (default
# build/release): every C and C++ file formatted as .clang-format lays it
# out, every relative link and anchor of the Markdown pages found, and
# clang-tidy's checks of .clang-tidy clean over the library's sources. A
# finding fails the pipeline (xargs exits 123) and so the script.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}

# Every C and C++ file of the tree in the style .clang-format holds.
mapfile -t tracked < <(git ls-files '*.c' '*.cc' '*.h')
clang-format --dry-run --Werror "${tracked[@]}"
echo "format: ${#tracked[@]} files as .clang-format lays them out"

scripts/check-links.py

# The library sources this build compiles: each processor level's files
# only where the target is that level's architecture.
mapfile -t sources < <(grep -o "\"file\": *\"$PWD/src/[^\"]*\.cc\"" \
  "$build/compile_commands.json" | sed 's/.*"\([^"]*\)"$/\1/' | sort -u)
printf '%s\n' "${sources[@]}" |
  xargs -P "$(nproc)" -n 4 clang-tidy -p "$build" --quiet 2>&1 |
  { grep -v '^[0-9]* warnings\? generated\.$' || true; }
checks=$(clang-tidy --list-checks "${sources[0]}" -p "$build" |
  sed -n 's/^    //p' | paste -sd, -)
echo "static checks: ${#sources[@]} files clean ($checks)"
