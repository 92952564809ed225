#!/usr/bin/env bash
# Builds and runs every test: the native suites (unit, JNI through a real JVM, vrxctl end to end),
# the unit suites under the sanitizers,
# then the Windows builds (32- and 64-bit) and their suites under wine when the tools are there.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --windows
jobs=$(nproc)

cmake --preset dev
cmake --build --preset dev -j "$jobs"
ctest --preset dev -j "$jobs"

# The unit suites again under AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer, and
# the JNI suites with the JVM embedded in a sanitized test binary (-Xcheck:jni on; the suites set
# the ASAN_OPTIONS HotSpot needs).
cmake --preset asan
cmake --build --preset asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 ctest --preset asan -L unit -j "$jobs"
ctest --preset asan -L jni -j "$jobs"

# Each fuzz target for a bounded time from its seed corpus (fuzz/CMakeLists.txt; clang's libFuzzer).
if command -v clang++ >/dev/null; then
  cmake --preset fuzz
  cmake --build --preset fuzz -j "$jobs" --target fuzzers
  ctest --preset fuzz -L '^fuzz$' -j "$jobs"
else
  echo "clang is not installed: the fuzz targets were skipped."
fi

have_windows_tools() {
  command -v i686-w64-mingw32-g++-posix >/dev/null && command -v x86_64-w64-mingw32-g++-posix >/dev/null
}
# wine32 runs the 32-bit suites, wine64 the 64-bit ones (Debian's loader paths).
wine_loader_for() {
  case $1 in
    mingw-i686) echo /usr/lib/wine/wine ;;
    mingw-x64) echo /usr/lib/wine/wine64 ;;
  esac
}

if ! have_windows_tools; then
  echo "The MinGW cross compilers are not installed: the Windows builds and suites were skipped."
  exit 0
fi
windows_start=$SECONDS
for preset in mingw-i686 mingw-x64; do
  cmake --preset "$preset"
  cmake --build --preset "$preset" -j "$jobs"
  if command -v wine >/dev/null && [ -x "$(wine_loader_for "$preset")" ]; then
    ctest --preset "$preset" -L windows -j "$jobs"
  else
    echo "wine for $preset is not installed ($(wine_loader_for "$preset")): its Windows suites were skipped."
  fi
done
echo "Windows builds and suites took $((SECONDS - windows_start)) s."
