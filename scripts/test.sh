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

# The benchmarks are built (optimised), not run: scripts/bench.sh runs them.
cmake --preset bench
cmake --build --preset bench -j "$jobs"

# The suites without a JVM again, under AddressSanitizer and UndefinedBehaviorSanitizer.
cmake --preset asan
cmake --build --preset asan -j "$jobs"
ctest --preset asan -L unit -j "$jobs"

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
