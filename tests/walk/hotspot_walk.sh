#!/usr/bin/env bash
# The walk under HotSpot with -Xcheck:jni against this tree's Linux bridge and simulator:
#   hotspot_walk.sh CONFIG OUT_DIR
# CONFIG (written by the build) names the JVM and the files. Writes into OUT_DIR:
#   walk.txt           the lines of the whole walk
#   capture-walk.txt   the lines of the capture walk, made with the capture shim in front of the simulator
#   capture.jsonl      the exchanges the shim recorded, as vrxctl reads them back (capture_exchanges)
# Fails when the JVM reports a misuse of JNI or a failed lookup, or the walk ends with an exception
# (or, in a sanitized tree, a sanitizer's report).
# The settings (java, jar, bridge, ...) come from the CONFIG.
# shellcheck disable=SC2154
set -euo pipefail
config=$1 out=$2
# shellcheck source=/dev/null
. "$config"
# shellcheck source-path=SCRIPTDIR source=walk_lib.sh
. "$(dirname "$0")/walk_lib.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

# A sanitized bridge needs the sanitizer's run-time in the JVM.
if [ -n "$sanitizer_runtime" ]; then
  export LD_PRELOAD=$sanitizer_runtime ASAN_OPTIONS=$sanitizer_options
fi

# walk REGISTRY OUTPUT MODE ARGUMENT...: one run of the walk program.
walk() {
  local registry=$1 output=$2 status=0
  shift 2
  VRX_REGISTRY_FILE=$registry "$java" -Xcheck:jni -cp "$jar:$host_jar" vrxwalk.Walk "$@" \
    >"$work/lines" 2>"$work/stderr" || status=$?
  check_jvm_run "$status" "$work/stderr" "the walk under HotSpot ($1)"
  mv "$work/lines" "$output"
}

registration "$simulator_dir" >"$work/simulator.reg"
walk "$work/simulator.reg" "$out/walk.txt" walk "$bridge" "$control" "$simulator_dir/vrxeng32.dll" "$scenarios"

registration "$capture_dir" "$simulator_dir/vrxeng32.dll" "$work/capture.jsonl" >"$work/capture.reg"
walk "$work/capture.reg" "$out/capture-walk.txt" capture "$bridge" "$control" "$simulator_dir/vrxeng32.dll"
capture_exchanges "$vrxctl" "$work/capture.jsonl" >"$out/capture.jsonl"
# Equal lines prove something only when there are some.
for file in walk.txt capture-walk.txt capture.jsonl; do
  [ -s "$out/$file" ] || { echo "FAIL: the walk under HotSpot left $out/$file empty"; exit 1; }
done
