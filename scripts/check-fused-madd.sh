#!/usr/bin/env bash
# Checks, in the compiled AVX-VNNI row kernels of a build (default
# build/release), that every function multiplying 16-bit pairs does so with
# the fused vpdpwssd. The AVX-VNNI kernels are the AVX2 ones built with the
# fused multiply-add switched on: without it they give the same bytes as
# AVX2, only slower, and no test of the output can tell.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}

object=$(find "$build" -name 'row_kernels_avxvnni.cc.o' -print -quit)
if [ -z "$object" ]; then
  echo "fused multiply-add: no AVX-VNNI kernels in $build (not an x86-64 build)"
  exit 0
fi
# Per function: its vpmaddwd (multiply-add, then a separate add) and its
# vpdpwssd (both in one) instructions.
report=$(objdump -d --no-show-raw-insn "$object" | awk '
  /^[0-9a-f]+ <.*>:$/ { name = substr($2, 2, length($2) - 3) }
  $NF ~ /ymm/ && /[[:space:]]vpmaddwd[[:space:]]/ { madd[name]++ }
  $NF ~ /ymm/ && /[[:space:]]vpdpwssd[[:space:]]/ { fused[name]++ }
  END {
    for (f in madd) if (!(f in fused)) print "unfused", f
    for (f in fused) print "fused", f
  }')
unfused=$(grep '^unfused ' <<<"$report" | cut -d' ' -f2- || true)
fused=$(grep -c '^fused ' <<<"$report" || true)
if [ -n "$unfused" ] || [ "$fused" -eq 0 ]; then
  echo "fused multiply-add: AVX-VNNI kernels without vpdpwssd in $object:" >&2
  if [ -n "$unfused" ]; then c++filt <<<"$unfused" | sed 's/^/  /' >&2; fi
  exit 1
fi
echo "fused multiply-add: vpdpwssd in all $fused AVX-VNNI kernel functions" \
  "that multiply 16-bit pairs"
