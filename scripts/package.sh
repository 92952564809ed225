#!/usr/bin/env bash
# Makes the three packages of a release: the Linux .deb (preset release) and the Windows zips
# (presets mingw-i686 and mingw-x64), then lists them. Each build's output goes to
# build/logs/package-PRESET.log, shown when it fails. VRX_JOBS sets the parallelism.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --windows
jobs=${VRX_JOBS:-$(nproc)}
mkdir -p build/logs
for preset in release mingw-i686 mingw-x64; do
  log=build/logs/package-$preset.log
  if ! { cmake --preset "$preset" && cmake --build --preset "$preset" -j "$jobs" --target package; } >"$log" 2>&1; then
    tail -n 40 "$log" >&2
    echo "package.sh: the $preset package failed (whole log: $log)" >&2
    exit 1
  fi
done
ls -1 build/release/packages/*.deb build/mingw-i686/packages/*.zip build/mingw-x64/packages/*.zip
