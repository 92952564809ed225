#!/usr/bin/env bash
# vrxctl runs that share the simulator's state file, and runs the simulator refuses to serve:
# vrxctl_state_e2e.sh CASE VRXCTL
set -u
case_name=$1
vrxctl=$2
# shellcheck source=e2e_lib.sh
source "$(dirname "$0")/e2e_lib.sh"

expect_refusal() { [ "$status" -ne 0 ] || fail "exit status 0 for a refused connect"; }
expect_exact_line() { grep -Fxq -- "$2" "$1" || fail "no line \"$2\" in $1"; }
status_line() { grep '^status:' "$out" || fail "no status line"; }

export VRXSIM_STATE=$work/state.json
header='"version": 1, "system": { "osFlags": 0, "osMajor": 1, "osMinor": 0 },
  "driver": { "major": 3, "version": "7A", "year": 2024 }'

case $case_name in
carries)
  VRXSIM_STATE= run device 259
  expect_status 0
  before=$(status_line)
  [[ $before == *optimal* ]] || fail "disk 259 does not start optimal: $before"
  run fail 259 --yes
  expect_status 0
  [ -f "$VRXSIM_STATE" ] || fail "no state file after a change"
  run device 259
  expect_status 0
  after=$(status_line)
  [[ $after != *optimal* ]] || fail "the next run does not see the failure: $after"
  # Reads are not recorded: the file still holds the one change.
  [ "$(grep -c '"message"' "$VRXSIM_STATE")" -eq 1 ] || fail "the state file holds other calls than the change"
  VRXSIM_STATE= run device 259
  [ "$(status_line)" = "$before" ] || fail "a run without the state file sees the failure"
  ;;
bad-scenario)
  printf '{ %s, "array": [ ] }\n' "$header" >"$work/typo.json"
  VRXSIM_SCENARIO=$work/typo.json run devices
  expect_refusal
  expect_exact_line "$err" "vrxsim: $work/typo.json: at /: unknown key \"array\" (known here: arrays, clock, controllers, disks, driver, enclosures, events, formatDurationMs, system, version); the engine refuses to connect"
  VRXSIM_SCENARIO=$work run devices
  expect_refusal
  expect_exact_line "$err" "vrxsim: $work: is a directory, not a scenario file; the engine refuses to connect"
  ;;
bad-state)
  echo '{ "vrxsimState": 1 }' >"$VRXSIM_STATE"
  run devices
  expect_refusal
  expect_exact_line "$err" "vrxsim: $VRXSIM_STATE: not a state file this simulator wrote (key 'scenario' not found)"
  VRXSIM_STATE=$work/none/state.json run devices
  expect_refusal
  expect_exact_line "$err" "vrxsim: $work/none/state.json.lock: cannot lock the state file"
  ;;
*)
  echo "unknown case $case_name"; exit 2 ;;
esac
echo "PASS: $case_name"
