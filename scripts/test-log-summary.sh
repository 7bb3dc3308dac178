#!/usr/bin/env bash
# Prints, from a ctest log, the processor levels whose per-level tests
# passed and every test that skipped, with its reason: what an emulated
# stage ran and what it left out, from the programs' own output.
#
# Usage: scripts/test-log-summary.sh LOG WHERE [PROCESSOR]
#   e.g. scripts/test-log-summary.sh build/aarch64/Testing/Temporary/LastTest.log "under qemu-aarch64"
set -euo pipefail
log=$1 where=$2
echo "processor levels that passed $where${3:+ on $3}, exhaustive sweeps in" \
  "full:" "$(sed -n 's|^\[       OK \] Levels/[^ ]*/\([a-z0-9_]*\) (.*|\1|p' \
               "$log" | awk '!seen[$0]++' | tr '\n' ' ')"
awk -v where="$where" '/^\[ RUN      \]/ { name = $4 }
     skipped { print "skipped " where ": " name ": " $0; skipped = 0 }
     /: Skipped$/ { skipped = 1 }' "$log"
