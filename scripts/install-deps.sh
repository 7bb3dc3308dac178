#!/usr/bin/env bash
# Installs the Debian packages Tintwell builds, tests and benchmarks with,
# then builds libyuv and OpenCV core from their Debian source packages
# (scripts/build-deps.sh);
# with --windows or --aarch64, the packages of that test stage instead. Runs
# apt-get only for what is missing; uses sudo when not root.
set -euo pipefail

packages=(
  build-essential cmake ninja-build clang libclang-rt-14-dev clang-tidy clang-format
  # the link check of the static checks and the README examples test
  python3
  libyuv-dev libopencv-core-dev libopencv-imgproc-dev libopencv-imgcodecs-dev
  libgtest-dev libbenchmark-dev pkg-config binutils
  # the tool's pipeline tests feed it ffmpeg's y4m and have ffmpeg read its own
  ffmpeg
  # PNG snapshots of the tool
  libpng-dev
  # the tool's signal test injects a signal at one system call
  strace
)

# The MinGW-w64 cross compiler with its binutils (the resource compiler,
# objcopy and strip), GoogleTest's sources for it, and Wine for console
# programs: wine64 and its libwine run them without a display, so the
# graphics, sound and font packages Wine recommends stay out. LLVM's
# llvm-dlltool makes the import library for MSVC's linker, which a host
# built by clang-cl and lld-link tests; unzip unpacks the package.
apt_options=()
if [ "${1:-}" = "--windows" ]; then
  packages=(g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64 googletest wine64
            cmake ninja-build libz-mingw-w64-dev dpkg-dev python3 clang lld
            llvm unzip)
  apt_options=(--no-install-recommends)
fi

installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}

# The GCC cross compiler for AArch64 Linux, GoogleTest's sources for it,
# dpkg-dev to unpack the source packages scripts/build-deps.sh builds for it
# (libyuv, zlib, OpenCV core; Google Benchmark's sources), and make for
# zlib's build, and qemu-user with its binfmt handler. qemu-user-binfmt conflicts with
# qemu-user-static, whose emulator and handler serve as well where it is
# installed: it stays.
if [ "${1:-}" = "--aarch64" ]; then
  packages=(g++-aarch64-linux-gnu binfmt-support googletest cmake ninja-build
            dpkg-dev make)
  if ! installed qemu-user-static; then
    packages+=(qemu-user qemu-user-binfmt)
  fi
  apt_options=(--no-install-recommends)
fi

missing=()
for p in "${packages[@]}"; do
  installed "$p" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
  fi
  echo "Installing: ${missing[*]}"
  apt_get=("${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=900)
  "${apt_get[@]}" update -qq
  DEBIAN_FRONTEND=noninteractive "${apt_get[@]}" install -y -qq \
    "${apt_options[@]}" "${missing[@]}"
fi

# The Linux library links libyuv (compiled with clang) and OpenCV core built
# from source (once; then cached). The cross stages build their own.
if [ -z "${1:-}" ]; then
  "$(dirname "$0")/build-deps.sh" linux
fi
