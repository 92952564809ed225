#!/usr/bin/env bash
# Builds the benchmarks (optimised) and runs them: the transport's allocations per message, the
# simulator's scenario loading, then every native method against its floor, with the bridge/floor
# ratios (bench/ratios.py).
#   scripts/bench.sh [repetitions]      default 10; results in build/bench/native.json
set -euo pipefail
cd "$(dirname "$0")/.."
repetitions=${1:-10}
cmake --preset bench >/dev/null
cmake --build --preset bench -j 6
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
build/bench/bench/vrx_transport_bench
build/bench/bench/vrx_scenario_bench
build/bench/bench/vrx_native_bench --benchmark_repetitions="$repetitions" \
  --benchmark_enable_random_interleaving=true --benchmark_out=build/bench/native.json --benchmark_out_format=json
bench/ratios.py build/bench/native.json
