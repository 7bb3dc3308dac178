#!/usr/bin/env bash
# Builds the dependencies Debian does not package the way a configuration
# needs them, from Debian's own source packages at pinned versions:
#   linux  libyuv, static and position-independent, compiled with clang (the
#          compiler its authors build it with: only then are its AVX-512 rows
#          compiled in), and OpenCV core, static and position-independent
#          with its own pthreads pool, on a zlib of the same build, for the
#          Linux library;
#   mingw  libyuv and OpenCV core, static, cross-compiled with MinGW-w64, for
#          the Windows DLL;
#   aarch64  libyuv (its NEON rows), zlib and OpenCV core, static, cross-
#          compiled with Debian's GCC for AArch64 Linux, and what benchmark
#          fetches;
#   benchmark  Google Benchmark's sources, fetched only: cross builds
#          compile them with the project for the primitives benchmark
#          (scripts/build-deps.sh --source-dir benchmark prints where).
# Sources come through apt-get source, which checks the .dsc checksums of
# every file it downloads, from a deb-src entry made at run time out of this
# machine's own apt sources, in an apt state of its own (the system's apt
# configuration is left as it is). Everything lands in one cache directory,
# keyed by version and configuration: a second run finds it and does nothing.
#
# Usage: scripts/build-deps.sh [linux] [mingw] [aarch64] [benchmark]
#        (default: linux)
#        scripts/build-deps.sh --source-dir NAME
# Prints nothing but progress; the cache directory is TINTWELL_DEPS_DIR, by
# default ~/.cache/tintwell-deps (scripts/deps-dir.sh prints it).
set -euo pipefail
cd "$(dirname "$0")/.."

pinned() { awk -v n="$1" '$1 == n { print $2 }' cmake/dependency-versions.txt; }
libyuv_version=$(pinned libyuv)
opencv_version=$(pinned opencv)
zlib_version=$(pinned zlib)
benchmark_version=$(pinned benchmark)
cache=$(scripts/deps-dir.sh)
jobs=${TINTWELL_DEPS_JOBS:-$(nproc)}
configs=("$@")
[ ${#configs[@]} -gt 0 ] || configs=(linux)

# Upstream version of a Debian version: no epoch, no revision.
upstream() { local v=${1#*:}; echo "${v%-*}"; }
# Where fetch_source unpacks source package $1 at version $2.
source_dir() { echo "$cache/src/$1-$(upstream "$2")"; }

if [ "${1:-}" = "--source-dir" ]; then
  source_dir "$2" "$(pinned "$2")"
  exit
fi

# The deb-src entries: this machine's deb entries with their type changed,
# in a sources file of the private apt state under the cache.
apt_dir=$cache/apt
apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list"
          -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
          -o "Dir::State::Lists=$apt_dir/lists"
          -o "Dir::Cache=$apt_dir/cache"
          -o "Debug::NoLocking=1")
# Root downloads as root: the private directories are not the _apt user's.
[ "$(id -u)" -ne 0 ] || apt_opts+=(-o "APT::Sandbox::User=root")
write_source_entries() {
  mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" \
    "$apt_dir/cache/archives/partial"
  : > "$apt_dir/sources.list"
  local out=$apt_dir/sources.list.d/deb-src.sources found=0
  : > "$out"
  shopt -s nullglob
  for f in /etc/apt/sources.list.d/*.sources; do
    # deb822 stanzas: keep those of type deb, made deb-src.
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
         /(^|\n)Types:[^\n]*[[:space:]]deb([[:space:]]|$)/ {
           sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f" >> "$out"
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" \
      >> "$apt_dir/sources.list"
  done
  shopt -u nullglob
  grep -q 'deb-src' "$out" "$apt_dir/sources.list" && found=1
  if [ "$found" -eq 0 ]; then
    echo "build-deps: no deb entry in this machine's apt sources to copy" >&2
    exit 1
  fi
}

# Fetches and unpacks source package $1 at version $2 into $cache/src once.
fetch_source() {
  local name=$1 version=$2
  local dir; dir=$(source_dir "$name" "$version")
  if [ -f "$dir/.tintwell-fetched" ]; then
    echo "$dir"; return
  fi
  mkdir -p "$cache/src"
  rm -rf "$dir"
  echo "build-deps: fetching source package $name $version" >&2
  # Indices kept from an earlier run may name files the archive has since
  # moved: on failure they are read again once.
  local attempt
  for attempt in 1 2; do
    if [ ! -f "$apt_dir/.updated" ]; then
      write_source_entries
      echo "build-deps: reading the deb-src indices" >&2
      apt-get "${apt_opts[@]}" -qq update >&2
      touch "$apt_dir/.updated"
    fi
    if (cd "$cache/src" && apt-get "${apt_opts[@]}" -qq source \
          "$name=$version" >&2); then
      break
    fi
    [ "$attempt" -eq 1 ] || exit 1
    rm -f "$apt_dir/.updated"
  done
  touch "$dir/.tintwell-fetched"
  echo "$dir"
}

# Removes what fetch_source unpacked for $1 at version $2: OpenCV's sources
# take 400 MB unpacked. The downloaded archives stay, so that the next
# configuration built from them unpacks them again without a download.
drop_source() {
  rm -rf "$(source_dir "$1" "$2")"
}

# Builds libyuv's static library with the given compilers and CMake options
# into prefix $1, unless it is there already.
build_libyuv() {
  local prefix=$1; shift
  [ -f "$prefix/.tintwell-built" ] && return
  local src; src=$(fetch_source libyuv "$libyuv_version")
  local build=$prefix.build
  rm -rf "$build" "$prefix"
  mkdir -p "$(dirname "$prefix")"
  echo "build-deps: building libyuv into $prefix" >&2
  # JPEG support stays out: the library converts raw frames only.
  cmake -Wno-dev -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_DISABLE_FIND_PACKAGE_JPEG=ON \
    -DCMAKE_POSITION_INDEPENDENT_CODE=ON "$@" > "$prefix.log" 2>&1 &&
  cmake --build "$build" --target yuv -j "$jobs" >> "$prefix.log" 2>&1 ||
    { cat "$prefix.log" >&2; exit 1; }
  mkdir -p "$prefix/lib" "$prefix/include"
  cp "$build/libyuv.a" "$prefix/lib/"
  cp -r "$src/include/." "$prefix/include/"
  rm -rf "$build"
  touch "$prefix/.tintwell-built"
}

# zlib's static library, position-independent, into prefix $1, built with
# the C compiler $2 and the archiver tools of prefix $3 (empty for the
# host's own), unless it is there already: OpenCV core's file storage
# needs it, and Debian has none for a cross target without its
# architecture's packages.
build_zlib() {
  local prefix=$1 cc=$2 tools=$3
  [ -f "$prefix/.tintwell-built" ] && return
  local src; src=$(fetch_source zlib "$zlib_version")
  local build=$prefix.build
  rm -rf "$build" "$prefix"
  mkdir -p "$(dirname "$prefix")"
  echo "build-deps: building zlib into $prefix" >&2
  # Its configure script builds in the source tree: a copy of it (0.5 MB).
  cp -r "$src" "$build"
  (cd "$build" && CC=$cc AR=${tools}ar RANLIB=${tools}ranlib \
     CFLAGS="-O2 -fPIC" ./configure --static --prefix="$prefix" &&
   make -j "$jobs" libz.a) > "$prefix.log" 2>&1 ||
    { cat "$prefix.log" >&2; exit 1; }
  mkdir -p "$prefix/lib" "$prefix/include"
  cp "$build/libz.a" "$prefix/lib/"
  cp "$build/zlib.h" "$build/zconf.h" "$prefix/include/"
  rm -rf "$build"
  touch "$prefix/.tintwell-built"
}

# OpenCV core alone, static: no IPP, ITT, OpenCL, TBB, OpenMP or anything
# else that would be downloaded or need a shared library beside it;
# pthreads as the parallel backend (OpenCV's own pool), which OpenCV only
# looks for on Unix targets. Built into prefix $1 with the further CMake
# options given (toolchain, zlib), unless it is there already.
opencv_core_options=(
  -DBUILD_LIST=core -DBUILD_SHARED_LIBS=OFF
  -DBUILD_TESTS=OFF -DBUILD_PERF_TESTS=OFF -DBUILD_EXAMPLES=OFF
  -DBUILD_opencv_apps=OFF -DBUILD_DOCS=OFF -DBUILD_JAVA=OFF
  -DBUILD_opencv_python3=OFF -DBUILD_ZLIB=OFF
  -DWITH_IPP=OFF -DWITH_ITT=OFF -DWITH_OPENCL=OFF -DWITH_TBB=OFF
  -DWITH_OPENMP=OFF -DWITH_LAPACK=OFF -DWITH_EIGEN=OFF -DWITH_VA=OFF
  -DWITH_PROTOBUF=OFF -DWITH_ADE=OFF -DWITH_QUIRC=OFF -DWITH_OPENEXR=OFF
  -DWITH_JPEG=OFF -DWITH_PNG=OFF -DWITH_TIFF=OFF -DWITH_WEBP=OFF
  -DWITH_OPENJPEG=OFF -DWITH_JASPER=OFF -DWITH_FFMPEG=OFF
  -DWITH_GSTREAMER=OFF -DWITH_DSHOW=OFF -DWITH_MSMF=OFF -DWITH_WIN32UI=OFF
  -DWITH_DIRECTX=OFF -DWITH_GTK=OFF -DWITH_1394=OFF -DWITH_IMGCODEC_HDR=OFF
  -DWITH_IMGCODEC_SUNRASTER=OFF -DWITH_IMGCODEC_PXM=OFF
  -DWITH_IMGCODEC_PFM=OFF -DWITH_VTK=OFF -DWITH_CUDA=OFF
  -DWITH_PTHREADS_PF=ON -DHAVE_PTHREAD=1
  -DOPENCV_GENERATE_PKGCONFIG=OFF -DENABLE_PRECOMPILED_HEADERS=OFF
  -DCV_TRACE=OFF -DOPENCV_PYTHON_SKIP_DETECTION=ON
  -DINSTALL_CREATE_DISTRIB=OFF)
# For the Linux targets besides: position-independent (it goes into a
# shared library); the pthreads pool as the only backend, so that the first
# parallel call does not look for TBB or OpenMP plugins to load; no video
# device support, no ARM HAL (Debian's sources leave its 3rdparty folder
# out) and no extra copies of the core's kernels for newer processors: the
# library calls the core for its thread pool alone, and each copy would
# lengthen the build.
opencv_core_linux_options=(
  -DCMAKE_POSITION_INDEPENDENT_CODE=ON -DPARALLEL_ENABLE_PLUGINS=OFF
  -DWITH_V4L=OFF -DWITH_CAROTENE=OFF -DCPU_DISPATCH=)
build_opencv() {
  local prefix=$1; shift
  [ -f "$prefix/.tintwell-built" ] && return
  local src; src=$(fetch_source opencv "$opencv_version")
  local build=$prefix.build
  rm -rf "$build" "$prefix"
  mkdir -p "$(dirname "$prefix")"
  echo "build-deps: building OpenCV core into $prefix" >&2
  cmake -Wno-dev -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" "${opencv_core_options[@]}" "$@" \
    > "$prefix.log" 2>&1 &&
  cmake --build "$build" -j "$jobs" >> "$prefix.log" 2>&1 &&
  cmake --install "$build" >> "$prefix.log" 2>&1 ||
    { cat "$prefix.log" >&2; exit 1; }
  rm -rf "$build"
  touch "$prefix/.tintwell-built"
}

# Where configuration $1 keeps dependency $2 at its pinned version $3.
prefix_of() { echo "$cache/$1/$2-$(upstream "$3")"; }

for config in "${configs[@]}"; do
  case $config in
    linux)
      clang=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)
      build_libyuv "$(prefix_of linux-clang libyuv "$libyuv_version")" \
        "${clang[@]}"
      zlib=$(prefix_of linux-clang zlib "$zlib_version")
      build_zlib "$zlib" clang ""
      build_opencv "$(prefix_of linux-clang opencv "$opencv_version")" \
        "${clang[@]}" "${opencv_core_linux_options[@]}" \
        -DZLIB_LIBRARY="$zlib/lib/libz.a" -DZLIB_INCLUDE_DIR="$zlib/include" ;;
    mingw)
      toolchain=$PWD/cmake/toolchains/mingw-w64-x86_64.cmake
      build_libyuv "$(prefix_of mingw libyuv "$libyuv_version")" \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain"
      # zlib static from libz-mingw-w64-dev.
      build_opencv "$(prefix_of mingw opencv "$opencv_version")" \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DZLIB_LIBRARY=/usr/x86_64-w64-mingw32/lib/libz.a \
        -DZLIB_INCLUDE_DIR=/usr/x86_64-w64-mingw32/include ;;
    aarch64)
      toolchain=$PWD/cmake/toolchains/aarch64-linux-gnu.cmake
      build_libyuv "$(prefix_of aarch64 libyuv "$libyuv_version")" \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain"
      zlib=$(prefix_of aarch64 zlib "$zlib_version")
      build_zlib "$zlib" aarch64-linux-gnu-gcc aarch64-linux-gnu-
      build_opencv "$(prefix_of aarch64 opencv "$opencv_version")" \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        "${opencv_core_linux_options[@]}" \
        -DZLIB_LIBRARY="$zlib/lib/libz.a" -DZLIB_INCLUDE_DIR="$zlib/include"
      fetch_source benchmark "$benchmark_version" >/dev/null ;;
    benchmark)
      fetch_source benchmark "$benchmark_version" >/dev/null ;;
    *) echo "build-deps: unknown configuration $config" >&2; exit 2 ;;
  esac
done
# OpenCV's unpacked sources are needed no more once its builds are done.
drop_source opencv "$opencv_version"
