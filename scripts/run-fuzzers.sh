#!/usr/bin/env bash
# Runs every libFuzzer target of a fuzz build for a bounded time, each on a
# scratch copy of its committed seed corpus (the committed corpus never
# grows here), and fails on any crash, sanitizer report, leak or timeout.
# Prints the number of executions of each target.
#
#   scripts/run-fuzzers.sh <build-dir>      e.g. build/fuzz
#
# FUZZ_SECONDS sets the time per target (default 20); the snapshot tool's
# targets (fuzz_snap_*) run FUZZ_TOOL_SECONDS each (default 5). A target
# with a dictionary (fuzz/snap_options.dict for fuzz_snap_options) runs
# with it.
set -euo pipefail

if [ $# -ne 1 ]; then
  echo "usage: $0 <build-dir>" >&2
  exit 2
fi
root="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="$(cd "$1" && pwd)"
seconds="${FUZZ_SECONDS:-20}"
artifacts="$build_dir/fuzz-artifacts"

shopt -s nullglob
targets=("$build_dir"/fuzz/fuzz_*)
if [ ${#targets[@]} -eq 0 ]; then
  echo "no fuzz targets under $build_dir/fuzz" >&2
  exit 1
fi

scratch="$(mktemp -d "${TMPDIR:-/tmp}/tintwell-fuzz.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT

export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"

failed=()
summary=()
for target in "${targets[@]}"; do
  [ -x "$target" ] || continue
  name="$(basename "$target")"
  corpus="$scratch/$name/corpus"
  log="$scratch/$name/log"
  mkdir -p "$corpus" "$artifacts/$name"
  if [ -d "$root/fuzz/corpus/$name" ]; then
    cp -R "$root/fuzz/corpus/$name/." "$corpus/"
  fi
  target_seconds="$seconds"
  extra=()
  case "$name" in
    fuzz_snap_*) target_seconds="${FUZZ_TOOL_SECONDS:-5}" ;;
  esac
  # The decode command reports on standard error, as the tool does.
  [ "$name" = fuzz_snap_decode ] && extra=(-close_fd_mask=2)
  # A target's dictionary, where it has one: fuzz/<name without fuzz_>.dict.
  dict="$root/fuzz/${name#fuzz_}.dict"
  [ -f "$dict" ] && extra+=(-dict="$dict")
  echo "--- $name: ${target_seconds}s"
  status=0
  "$target" "$corpus" "${extra[@]}" \
    -max_total_time="$target_seconds" -timeout=30 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$artifacts/$name/" \
    >"$log" 2>&1 || status=$?
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)"
  runs="${runs:-?}"
  # A report without a failing exit status still fails the run.
  if [ "$status" -ne 0 ] ||
     grep -qE 'ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error:' "$log"; then
    echo "FAILED: $name (exit $status) after $runs executions"
    grep -vE '^#[0-9]+' "$log" | tail -60
    echo "artifacts: $artifacts/$name/"
    failed+=("$name")
  else
    echo "ok: $name, $runs executions"
  fi
  summary+=("$(printf '%-24s %10s executions' "$name" "$runs")")
done

echo
echo "fuzz executions (${seconds}s per library target, ${FUZZ_TOOL_SECONDS:-5}s per tool target):"
printf '  %s\n' "${summary[@]}"
if [ ${#failed[@]} -ne 0 ]; then
  echo "failed targets: ${failed[*]}" >&2
  exit 1
fi
