#!/usr/bin/env bash
# Builds the bridge, the simulated engine and vrxctl, then shows vrxctl on the default scenario.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset dev >/dev/null
cmake --build --preset dev -j "$(nproc)" --target vrxctl_ready
vrxctl=build/dev/vrxctl
for command in status sysinfo controllers devices arrays enclosures; do
  echo "\$ vrxctl $command"
  "$vrxctl" "$command"
  echo
done
