#!/usr/bin/env bash
# vrxsim-check run as a user runs it: vrxsim_check_test.sh CASE VRXSIM_CHECK SCENARIO_DIR
set -u
case_name=$1
check=$2
scenarios=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*"; echo "--- stdout"; cat "$work/out"; echo "--- stderr"; cat "$work/err"; exit 1; }
run() { "$check" "$@" >"$work/out" 2>"$work/err"; status=$?; }
expect_status() { [ "$status" -eq "$1" ] || fail "exit status $status, wanted $1"; }
# expect_output out|err TEXT: the whole stream, exactly.
expect_output() { diff <(printf '%s' "$2") "$work/$1" >"$work/diff" || fail "std$1 differs:$(echo; cat "$work/diff")"; }

case $case_name in
valid)
  # Every scenario the project ships.
  run "$scenarios"/*.json
  expect_status 0
  expect_output out "$(for file in "$scenarios"/*.json; do echo "$file: valid"; done)"$'\n'
  expect_output err ""
  ;;
refusals)
  mkdir "$work/dir"
  : >"$work/empty.json"
  printf '{ "version": 1, "system": { "osFlags": 0, "osMajor": 1, "osMinor": 0 },\n  "driver": { "major": 3, "version": "7A", "year": 2024 }, "disks": [ { "tag": -5 } ] }\n' >"$work/negative.json"
  run "$scenarios/default.json" "$work/dir" "$work/empty.json" "$work/missing.json" "$work/negative.json"
  expect_status 1
  expect_output out "$scenarios/default.json: valid"$'\n'
  expect_output err "vrxsim-check: $work/dir: is a directory, not a scenario file
vrxsim-check: $work/empty.json: the file is empty
vrxsim-check: $work/missing.json: cannot open the file
vrxsim-check: $work/negative.json: at /disks/0/tag: expected an unsigned number below 2^32, got -5
"
  ;;
warnings)
  # Valid, but its tasks can never progress: no clock block, or one that stands still.
  header='"version": 1, "system": { "osFlags": 0, "osMajor": 1, "osMinor": 0 },
  "driver": { "major": 3, "version": "7A", "year": 2024 },
  "controllers": [ { "tag": 16, "number": 0, "channels": [ { "number": 0 } ] } ]'
  disk='"disks": [ { "tag": 17, "controller": 16, "blockSize": 512, "lastBlock": 99 } ]'
  printf '{ %s, %s }\n' "$header" "$disk" >"$work/no-clock.json"
  printf '{ %s, "clock": { "stepPerCallMs": 0 }, %s }\n' "$header" "$disk" >"$work/still.json"
  printf '{ %s, "clock": { "realTimeRate": 0.5 }, %s }\n' "$header" "$disk" >"$work/real-time.json"
  printf '{ %s }\n' "$header" >"$work/no-disks.json"
  run "$work/no-clock.json" "$work/still.json" "$work/real-time.json" "$work/no-disks.json"
  expect_status 0
  expect_output out "$work/no-clock.json: valid
$work/still.json: valid
$work/real-time.json: valid
$work/no-disks.json: valid
"
  warning='warning: the clock stands still (no "clock" block with a stepPerCallMs or realTimeRate above 0): formats, builds, rebuilds, verifies and battery calibrations never progress'
  expect_output err "vrxsim-check: $work/no-clock.json: $warning
vrxsim-check: $work/still.json: $warning
"
  ;;
usage)
  run
  expect_status 2
  expect_output out ""
  expect_output err "vrxsim-check: no scenario file given
usage: vrxsim-check FILE...
"
  run --help
  expect_status 0
  expect_output out 'usage: vrxsim-check FILE...
Checks each scenario file; prints "FILE: valid" on stdout or the refusal on stderr, and on
stderr a warning of what a valid one cannot do (tasks that never progress without a clock).
'
  expect_output err ""
  ;;
*)
  echo "unknown case $case_name"; exit 2 ;;
esac
echo "PASS: $case_name"
