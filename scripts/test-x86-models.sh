#!/usr/bin/env bash
# Detection and the level choice on x86 processors other than this one: the
# processor-level and CPUID tests of a build (default build/release) run
# under qemu-x86_64 with CPU models that lack what this machine may have,
# each expected to choose its own best level. There the levels a processor
# cannot run are passed over as they would be on it, and XGETBV stays
# unused where leaf 1 reports no OSXSAVE (it would fault). qemu-user comes
# with the AArch64 stage's packages.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}

scripts/install-deps.sh --aarch64 >/dev/null
qemu=$(command -v qemu-x86_64 || command -v qemu-x86_64-static)
echo "$("$qemu" --version | head -n1)"

# CPU model and the level it must choose: SSSE3 without SSE4.1; SSE4.1
# without XSAVE; AVX without AVX2; AVX2 without AVX-VNNI or AVX-512.
models=(Conroe:baseline Nehalem:sse4.1 SandyBridge:sse4.1 Haswell:avx2)
failed=0
for entry in "${models[@]}"; do
  model=${entry%%:*} want=${entry#*:} ok=1
  for test in processor_level_test cpu_features_test; do
    # The emulator warns of the model's features it does not implement.
    if ! out=$("$qemu" -cpu "$model" "$build/tests/$test" --gtest_brief=1 \
        2> >(grep -v "TCG doesn't support requested feature" >&2)); then
      echo "$out"
      echo "$model: $test failed" >&2
      ok=0
    fi
    detected=$(sed -n 's/^\[ level    \] detected: //p' <<<"$out")
    if [ "$test" = processor_level_test ] && [ "$detected" != "$want" ]; then
      echo "$model: detected ${detected:-nothing}, not $want" >&2
      ok=0
    fi
  done
  if [ "$ok" = 1 ]; then
    echo "$model: $want, processor-level and CPUID tests passed"
  else
    failed=1
  fi
done
exit "$failed"
