#!/usr/bin/env python3
"""Bridge/floor ratios from vrx_native_bench's JSON output (--benchmark_out=FILE).

Each repetition of a method alternated bridge and floor calls and counted the time per call of
each side (bridge_ns, floor_ns); its ratio is bridge_ns / floor_ns. The table gives the minimum,
median and maximum ratio over the repetitions, and per-item times (bridge, floor, and the bridge's
own share: bridge minus floor) for the methods measured at several sizes. Exits 1 when a median
ratio is above the goal."""
import json
import statistics
import sys
from collections import defaultdict

GOAL = 1.2


def runs_by_name(report):
    runs = defaultdict(list)
    for run in report["benchmarks"]:
        if run.get("run_type") != "iteration":
            continue
        if run.get("error_occurred"):
            sys.exit(f"{run['name']}: {run.get('error_message', 'failed')}")
        runs[run["run_name"]].append(run)
    return runs


def main(path):
    with open(path) as f:
        report = json.load(f)
    runs = runs_by_name(report)
    # In the order the benchmarks were registered, whatever order the interleaved runs took.
    methods = sorted(runs, key=lambda name: runs[name][0].get("family_index", 0))
    print(f"{'method':28} {'min':>6} {'median':>7} {'max':>6} {'bridge/call':>14}   "
          f"{'bridge/item':>12} {'floor/item':>11} {'own/item':>9}")
    over = []
    for method in methods:
        bridge = [r["bridge_ns"] for r in runs[method]]
        floor = [r["floor_ns"] for r in runs[method]]
        ratios = [b / f for b, f in zip(bridge, floor)]
        median = statistics.median(ratios)
        items = runs[method][0].get("items", 1)
        b, f = statistics.median(bridge), statistics.median(floor)
        per_item = f"{b / items:12.1f} {f / items:11.1f} {(b - f) / items:9.1f} ns" if items > 1 else ""
        print(f"{method:28} {min(ratios):6.2f} {median:7.2f} {max(ratios):6.2f} {b / 1000:11.1f} us   {per_item}")
        if median > GOAL:
            over.append(method)
    context = report.get("context", {})
    print(f"\n{len(ratios)} repetitions; {context.get('num_cpus', '?')} CPUs; "
          f"load average {', '.join(f'{x:.2f}' for x in context.get('load_avg', []))} at the start")
    if over:
        print("median ratio above %.1f: %s" % (GOAL, ", ".join(over)))
        return 1
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: ratios.py BENCHMARK_JSON")
    sys.exit(main(sys.argv[1]))
