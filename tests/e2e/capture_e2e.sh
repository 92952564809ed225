#!/usr/bin/env bash
# The capture shim in front of the simulator, and the simulator replaying what it recorded:
#   capture_e2e.sh CASE VRXCTL SHIM_DIR SIMULATOR_DIR
set -u
case_name=$1 vrxctl=$2 shim_dir=$3 simulator_dir=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*"; for f in "$work"/*.out "$work"/*.err; do [ -f "$f" ] && { echo "--- $f"; cat "$f"; }; done; exit 1; }

# A registry that makes the bridge load the shim, and the shim the simulator, recording into $1.
capture_registry() {
  cat >"$work/capture.reg" <<REG
REGEDIT4

[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\vrxmgr.exe]
"Path"="$shim_dir"

[HKEY_LOCAL_MACHINE\\Software\\vrxbridge\\Capture]
"Engine"="$simulator_dir/vrxeng32.dll"
"File"="$1"
REG
}

simulator_registry() {
  cat >"$work/simulator.reg" <<REG
REGEDIT4

[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\vrxmgr.exe]
"Path"="$simulator_dir"
REG
}

case $case_name in
replay)
  # Each command is captured live, then replayed from its capture alone: the output is the same.
  simulator_registry
  n=0
  for command in "sysinfo" "devices" "device 257" "capacity 263" "tur 999" "fail 259 --yes" "smart 257 --json"; do
    n=$((n + 1))
    capture_registry "$work/$n.jsonl"
    # shellcheck disable=SC2086
    VRX_REGISTRY_FILE=$work/capture.reg "$vrxctl" $command >"$work/live$n.out" 2>"$work/live$n.err"
    live_status=$?
    # shellcheck disable=SC2086
    VRX_REGISTRY_FILE=$work/simulator.reg VRXSIM_REPLAY=$work/$n.jsonl "$vrxctl" $command \
      >"$work/replay$n.out" 2>"$work/replay$n.err"
    replay_status=$?
    [ "$live_status" -eq "$replay_status" ] || fail "$command: exit $live_status live, $replay_status replayed"
    cmp -s "$work/live$n.out" "$work/replay$n.out" || fail "$command: replayed output differs"
    grep -q 'replay:' "$work/replay$n.err" && fail "$command: a request was not in the capture"
    head -n1 "$work/$n.jsonl" | grep -q '^{"format":"vrxcapture","version":1,' || fail "$command: no capture header"
  done
  ;;
runs)
  # Two runs appended to one capture: the replay takes the last, or the run VRXSIM_REPLAY_RUN names.
  simulator_registry
  capture_registry "$work/runs.jsonl"
  VRX_REGISTRY_FILE=$work/capture.reg "$vrxctl" device 257 >"$work/live1.out" 2>/dev/null || fail "capturing run 1 failed"
  VRX_REGISTRY_FILE=$work/capture.reg "$vrxctl" capacity 263 >"$work/live2.out" 2>/dev/null || fail "capturing run 2 failed"
  [ "$(grep -c '"format":"vrxcapture"' "$work/runs.jsonl")" -eq 2 ] || fail "the capture does not hold two runs"
  replay() { VRX_REGISTRY_FILE=$work/simulator.reg VRXSIM_REPLAY=$work/runs.jsonl "$vrxctl" "$@" >"$work/replay.out" 2>"$work/replay.err"; status=$?; }
  replay capacity 263
  [ "$status" -eq 0 ] || fail "replaying the last run: exit $status"
  [ "$(cat "$work/replay.out")" = "2.0 GB (2048 MB)" ] || fail "the last run replayed differently"
  [ -s "$work/replay.err" ] && fail "replaying the last run wrote to stderr"
  VRXSIM_REPLAY_RUN=1 replay device 257
  [ "$status" -eq 0 ] || fail "replaying run 1: exit $status"
  cmp -s "$work/live1.out" "$work/replay.out" || fail "run 1 replayed differently"
  VRXSIM_REPLAY_RUN=1 replay capacity 263
  [ "$status" -eq 5 ] || fail "run 1 answered a request of run 2: exit $status"
  grep -qx 'vrxsim: replay: the capture holds no further exchange for message 70, tag 263, 0 input bytes' \
    "$work/replay.err" || fail "the request of run 2 was not reported"
  VRXSIM_REPLAY_RUN=3 replay capacity 263
  [ "$status" -eq 4 ] || fail "a run the capture does not hold: exit $status"
  grep -qx "vrxsim: $work/runs.jsonl: VRXSIM_REPLAY_RUN asks for run 3, the capture holds 2; every request will be reported as not in the capture" \
    "$work/replay.err" || fail "the missing run was not reported"
  ;;
not-captured)
  # A request the capture does not hold is reported, and fails.
  simulator_registry
  capture_registry "$work/sysinfo.jsonl"
  VRX_REGISTRY_FILE=$work/capture.reg "$vrxctl" sysinfo >/dev/null 2>&1 || fail "capturing sysinfo failed"
  VRX_REGISTRY_FILE=$work/simulator.reg VRXSIM_REPLAY=$work/sysinfo.jsonl "$vrxctl" device 257 \
    >"$work/replay.out" 2>"$work/replay.err"
  [ $? -ne 0 ] || fail "a command missing from the capture succeeded"
  # (vrxctl first asks whether 257 is a controller: the list of controllers is the first request missing)
  grep -q '^vrxsim: replay: the capture holds no further exchange for message 28, tag 0' "$work/replay.err" ||
    fail "the missing exchange was not reported"
  ;;
unconfigured)
  # A shim without settings fails every call and says what is missing.
  cat >"$work/bare.reg" <<REG
REGEDIT4

[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\vrxmgr.exe]
"Path"="$shim_dir"
REG
  VRX_REGISTRY_FILE=$work/bare.reg "$vrxctl" sysinfo >"$work/bare.out" 2>"$work/bare.err"
  [ $? -ne 0 ] || fail "vrxctl succeeded through a shim with no engine"
  grep -qF 'vrxcapture: no real engine configured: set "Engine" under HKEY_LOCAL_MACHINE\Software\vrxbridge\Capture' \
    "$work/bare.err" || fail "the missing setting was not named"
  ;;
show)
  # A capture read back as people and scripts read it; a file that is not a capture is refused.
  fixture=$(dirname "$0")/fixtures/capture.jsonl
  "$vrxctl" capture show "$fixture" >"$work/show.out" 2>"$work/show.err" || fail "capture show failed"
  cat >"$work/expected.out" <<'TEXT'
capture of C:\Vendor\vrxeng32.dll, started 2026-12-23T16:30:00Z, 4 exchanges
MS  MESSAGE                 TAG  STATUS       IN   OUT  RECORDS
 1  MSG_CONNECT (16)          0  0x00000000  2 B   8 B  engine id 0x5E510001
 2  MSG_ID_PHYSICALS (23)     0  0x00000000  0 B  12 B  2 tags: 257 258
 3  MSG_UPDATE_STATUS (86)  258  0x00000000  0 B   4 B  display 3, flags 0x40, main 4, sub 1
 4  message 999 (999)         7  0x80000101    -     -
TEXT
  diff "$work/expected.out" "$work/show.out" >"$work/diff.out" || fail "unexpected output: $(cat "$work/diff.out")"
  [ -s "$work/show.err" ] && fail "capture show wrote to stderr"
  "$vrxctl" capture show "$fixture" --json >"$work/json.out" 2>"$work/json.err" || fail "capture show --json failed"
  [ "$(jq -r '.runs[0].exchanges[1] | .name + " " + (.tag|tostring) + " " + .reply' "$work/json.out")" = \
    "MSG_ID_PHYSICALS 0 010100000000020100000000" ] || fail "unexpected --json document"
  [ "$(jq -r '.runs[0].exchanges[3].input' "$work/json.out")" = null ] || fail "a missing buffer is not null"
  # A file the shim appended a second run to: every run, each after its own line.
  "$vrxctl" capture show "$(dirname "$0")/fixtures/capture-runs.jsonl" >"$work/runs.out" 2>"$work/runs.err"
  [ $? -eq 0 ] || fail "capture show of two runs failed"
  cat >"$work/expected.out" <<'TEXT'
run 1 of 2: capture of C:\Vendor\vrxeng32.dll, started 2026-12-23T16:30:00Z, 4 exchanges
MS  MESSAGE                 TAG  STATUS       IN   OUT  RECORDS
 1  MSG_CONNECT (16)          0  0x00000000  2 B   8 B  engine id 0x5E510001
 2  MSG_ID_PHYSICALS (23)     0  0x00000000  0 B  12 B  2 tags: 257 258
 3  MSG_UPDATE_STATUS (86)  258  0x00000000  0 B   4 B  display 3, flags 0x40, main 4, sub 1
 4  message 999 (999)         7  0x80000101    -     -

run 2 of 2: capture of C:\Vendor\vrxeng32.dll, started 2026-12-24T09:00:00Z, 2 exchanges
MS  MESSAGE                 TAG  STATUS       IN  OUT  RECORDS
 1  MSG_CONNECT (16)          0  0x00000000  2 B  8 B  engine id 0x5E510002
 5  MSG_UPDATE_STATUS (86)  258  0x00000000  0 B  4 B  display 0, flags 0x40, main 0, sub 0
TEXT
  diff "$work/expected.out" "$work/runs.out" >"$work/diff.out" || fail "unexpected output: $(cat "$work/diff.out")"
  [ -s "$work/runs.err" ] && fail "capture show of two runs wrote to stderr"
  "$vrxctl" capture show "$(dirname "$0")/fixtures/capture-runs.jsonl" --json >"$work/runs.out" || fail "--json failed"
  [ "$(jq -c '.runs | map([.started, (.exchanges | length)])' "$work/runs.out")" = \
    '[["2026-12-23T16:30:00Z",4],["2026-12-24T09:00:00Z",2]]' ] || fail "unexpected --json document of two runs"
  "$vrxctl" capture show "$0" >"$work/bad.out" 2>"$work/bad.err"
  [ $? -eq 5 ] || fail "a file that is not a capture was not refused with exit 5"
  grep -q "line 1: " "$work/bad.err" || fail "the refusal does not name the line"
  ;;
*)
  echo "unknown case $case_name"; exit 2 ;;
esac
echo "PASS: $case_name"
