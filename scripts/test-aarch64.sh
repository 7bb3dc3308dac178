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

packages=(g++-aarch64-linux-gnu qemu-user qemu-user-binfmt binfmt-support
          googletest cmake ninja-build)
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null |
      grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  echo "Installing: ${missing[*]}"
  apt_get=("${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=900)
  "${apt_get[@]}" update -qq
  DEBIAN_FRONTEND=noninteractive "${apt_get[@]}" install -y -qq \
    --no-install-recommends "${missing[@]}"
fi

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

echo "$(aarch64-linux-gnu-g++ --version | head -n1)," \
  "$(qemu-aarch64 --version | head -n1)"
# Configuring lists what the core-only build leaves out.
cmake --preset aarch64 | grep -E '^-- (Tintwell core only|  )'
cmake --build --preset aarch64 -j "$(nproc)"
ctest --preset aarch64 -j "$(nproc)"

# What ran and what was skipped, from the programs' own output.
log=$build/Testing/Temporary/LastTest.log
echo "processor levels that passed under qemu-aarch64, exhaustive sweeps in" \
  "full:" "$(sed -n 's|^\[       OK \] Levels/[^ ]*/\([a-z0-9_]*\) (.*|\1|p' \
               "$log" | awk '!seen[$0]++' | tr '\n' ' ')"
awk '/^\[ RUN      \]/ { name = $4 }
     skipped { print "skipped under qemu-aarch64: " name ": " $0; skipped = 0 }
     /: Skipped$/ { skipped = 1 }' "$log"
