#!/usr/bin/env bash
# The Windows test stage: the whole DLL, with libyuv and OpenCV core built
# from Debian's source packages (scripts/build-deps.sh mingw), and its tests,
# cross-built for 64-bit Windows with MinGW-w64 and run under Wine in one
# prefix made for this run, with the package (a zip of the install tree)
# built before the tests, which check it. With --core-only, the portable core alone
# (everything that needs neither OpenCV nor libyuv) and its tests. Where this
# machine lets it (root, a private mount namespace), a 64 KiB filesystem is
# mounted as Wine's drive T: for the full-disk test; elsewhere that test
# skips and says so.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${TINTWELL_WINDOWS_PRESET:-mingw}
if [ "${1:-}" = "--core-only" ]; then
  preset=mingw-core
  shift
fi
export TINTWELL_WINDOWS_PRESET=$preset
build=build/$preset
small_drive=$PWD/$build/small-drive
export WINEPREFIX=$PWD/$build/wine WINEDEBUG=-all
# No .NET or HTML engine: console programs need neither, and wineboot would
# otherwise offer to download them.
export WINEDLLOVERRIDES="mscoree,mshtml="
wine_dir=/usr/lib/wine

# Runs the test programs under one Wine server kept for the whole run. Wine
# run as root opens read-only files for writing, as root may, so root runs
# them as nobody, like a Windows user without administrator rights, where
# nobody can reach the build (a checkout in /root cannot be).
as_user=()
run_tests() {
  rm -rf "$WINEPREFIX" "$build/wine-home"
  mkdir -p "$WINEPREFIX" "$build/wine-home" "$build/Testing/Temporary"
  if [ "$(id -u)" -eq 0 ] && id nobody >/dev/null 2>&1; then
    local nobody=(setpriv --reuid="$(id -u nobody)" --regid="$(id -g nobody)"
                  --clear-groups)
    if "${nobody[@]}" test -r "$build/CTestTestfile.cmake"; then
      chown -R nobody "$WINEPREFIX" "$build/wine-home" "$build/Testing"
      as_user=("${nobody[@]}" env HOME="$PWD/$build/wine-home")
    else
      echo "tests run as root: user nobody cannot reach $PWD/$build"
    fi
  fi
  "${as_user[@]}" "$wine_dir/wineserver" -p
  trap '"${as_user[@]}" "$wine_dir/wineserver" -k || true' EXIT
  "${as_user[@]}" "$wine_dir/wine64" wineboot --init >/dev/null 2>&1
  if [ -n "${TINTWELL_SMALL_DRIVE:-}" ]; then
    ln -sfn "$small_drive" "$WINEPREFIX/dosdevices/t:"
  fi
  "${as_user[@]}" ctest --preset "$preset" -j "$(nproc)"
}

if [ "${1:-}" = "--with-small-drive" ]; then
  # Inside the private mount namespace: the mount ends with this process.
  mkdir -p "$small_drive"
  if mount -t tmpfs -o size=64k,mode=1777 tintwell-small "$small_drive"; then
    export TINTWELL_SMALL_DRIVE='T:\'
  else
    echo "full-disk test skipped: the small filesystem could not be mounted"
  fi
  run_tests
  exit
fi

scripts/install-deps.sh --windows
if [ "$preset" = mingw ]; then
  scripts/build-deps.sh mingw
fi
echo "MinGW-w64 $(x86_64-w64-mingw32-g++-posix -dumpversion)," \
  "$("$wine_dir/wine64" --version)"
# Configuring lists what the core-only build leaves out.
cmake --preset "$preset" | { grep -E '^-- (Tintwell core only|  )' || true; }
cmake --build --preset "$preset" -j "$(nproc)"
if [ "$preset" = mingw ]; then
  # The zip a host developer takes, checked by the windows.package_* tests.
  cmake --build --preset "$preset" --target package > "$build/package.log" ||
    { cat "$build/package.log"; exit 1; }
  grep '^CPack: - package' "$build/package.log"
fi

if [ "$(id -u)" -eq 0 ] && unshare --mount --propagation private true \
    2>/dev/null; then
  unshare --mount --propagation private "$0" --with-small-drive
else
  echo "full-disk test skipped: mounting a small filesystem needs root" \
    "and a private mount namespace"
  run_tests
fi

scripts/test-log-summary.sh "$build/Testing/Temporary/LastTest.log" \
  "under Wine" "$(grep -m1 'model name' /proc/cpuinfo | sed 's/.*: //')"
