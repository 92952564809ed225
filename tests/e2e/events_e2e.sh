#!/usr/bin/env bash
# The task, poll, event log and statistics commands of vrxctl run as their own process against the
# simulator: the exact command line, stdout, stderr and the exit status. events_e2e.sh CASE VRXCTL
set -u
case_name=$1
vrxctl=$2
# shellcheck source=e2e_lib.sh
source "$(dirname "$0")/e2e_lib.sh"

case $case_name in
verify-watch-log)
  # A verify followed to its end, then the log that recorded it, decoded.
  run_shell 'verify 384' 'watch --interval 10' 'log 256'
  expect_status 0
  expect_line "$out" '^384: verify started; vrxctl watch follows it$'
  expect_line "$out" '^384 +optimal +Data$'
  expect_line "$err" '^vrxctl: line 2: verify of 384: [0-9]+%$'
  expect_line "$err" '^vrxctl: line 2: verify of 384: 100%$'
  grep -q $'\r' "$err" && fail "a carriage return on a pipe"
  expect_line "$out" '^   SEQ          TIME         TAG  TYPE                 TEXT$'
  expect_line "$out" '^     -             -           -  configuration        VRXSIM VRX-4100 RAID 3\.7A-1022$'
  expect_line "$out" '^ +[0-9]+ +[0-9]+\.[0-9]{3} s +384  task started +Data verify started$'
  expect_line "$out" '^ +[0-9]+ +[0-9]+\.[0-9]{3} s +384  task ended +Data verify complete$'
  expect_line "$out" '^position [0-9]+$'
  # --wait follows the task and says what it found: the log's account of its end, the array's state.
  run_shell 'verify 384 --extended --wait' 'verify 384 --extended' 'abort 384' 'watch'
  expect_status 0
  expect_stdout $'384: extended verify ended: Data extended verify complete; the array is optimal\n384: extended verify started; vrxctl watch follows it\n384: task stopped\nTAG  STATE    NAME\n384  optimal  Data\n'
  run --json verify 384 --wait
  expect_status 0
  expect_json '. == {tag: 384, task: "verify", result: "ended", log: "Data verify complete",
    state: {word: "optimal", devStatus: 0, display: 0, main: 0, sub: 0}}'
  ;;
log-json)
  # Every record decoded, its raw bytes kept (the 5 bytes the bridge puts first, then the payload).
  run --json log 256
  expect_status 0
  expect_json '.controller == 256 and .from == 0 and (.position | type) == "number"'
  expect_json '[.records[].type.code] == [29, 2, 4, 2] and (.records[0].raw | length) == 410'
  expect_json '.records[0] | .type.word == "configuration" and .sequence == null and .text == "VRXSIM VRX-4100 RAID 3.7A-1022"'
  expect_json '.records[3] | .sequence == 4 and .tag == 262 and .type.word == "note" and .category.word == "controller"
    and .text == "Hot spare assigned" and (.raw | startswith("000200"))'
  position=$(jq .position "$out")
  run --json log 256 --from "$position"
  expect_status 0
  expect_json ".records == [] and .position == $position"
  run log 256 --from "$position"
  expect_status 0
  expect_stdout "position $position"$'\n'
  ;;
log-follow)
  # Followed, the log shows what there is once and then waits for more: no record comes twice.
  last_command="vrxctl log 256 --follow --interval 10"
  "$vrxctl" log 256 --follow --interval 10 >"$out" 2>"$err" </dev/null &
  follower=$!
  for _ in $(seq 300); do
    [ "$(grep -cE '^ +(-|[0-9]+) ' "$out")" -ge 4 ] && break
    sleep 0.1
  done
  sleep 1  # dozens of further reads
  kill "$follower"
  wait "$follower" 2>/dev/null
  [ "$(grep -c '^   SEQ' "$out")" -eq 1 ] || fail "not one header"
  [ "$(grep -cE '^ +(-|[0-9]+) ' "$out")" -eq 4 ] || fail "not the four records of the log, once each"
  ;;
stats)
  run stats 384
  expect_status 0
  expect_line "$out" '^read_cmds: +[1-9][0-9]*$'
  expect_line "$out" '^host read sizes:$'
  expect_line "$out" '^  4k +#+ +[1-9][0-9]*$'
  [ -s "$err" ] && fail "stderr not empty"
  run --json stats 256 --clear
  expect_status 0
  expect_json '.tag == 256 and .kind == "controller" and .cleared == true and (.counters | length) == 9'
  expect_json '.counters.totalCacheBlks == 65536'
  run --json stats 259
  expect_status 0
  expect_json '.kind == "disk" and (.counters | length) == 73 and all(.counters[]; . >= 0)'
  ;;
timeout)
  # A clock that stands still: no task progresses, and --timeout ends the wait with the last progress.
  jq 'del(.clock)' "$(dirname "$0")/../../simulator/scenarios/default.json" >"$work/still.json"
  export VRXSIM_SCENARIO=$work/still.json
  run create --level 1 514 515 --wait --timeout 1
  expect_status 5
  expect_stdout ''
  expect_stderr $'vrxctl: build of 385: 0%\nvrxctl: build of 385 has not ended after 1 s; last progress 0%\n'
  run_shell 'create --level 1 514 515' 'watch --timeout 1 --interval 100'
  expect_status 5
  expect_stdout $'385\n'
  expect_stderr $'vrxctl: line 2: build of 385: 0%\nvrxctl: line 2: the tasks have not ended after 1 s; last progress build of 385: 0%\nvrxctl: shell stopped at line 2: it failed with exit status 5\n'
  run battery 256 calibrate --timeout 1
  expect_status 5
  expect_stderr $'vrxctl: battery calibration of 256 runs (the engine reports no percentage)\nvrxctl: battery calibration of 256 has not ended after 1 s; last progress running\n'
  run create --level 1 514 515 --wait --timeout 0
  expect_status 1
  expect_line "$err" "^vrxctl: timeout must be a whole number from 1 to 604800, got '0'$"
  ;;
refusals)
  expect_refusals <<'TABLE'
verify 258|6|vrxctl: 258 is a disk, not an array
verify 999|6|vrxctl: no object has the tag 999
rebuild 384|5|vrxctl: cannot start a rebuild of array 384: the engine answered 80000121h WRONG_STATE (the object's state forbids it (verify degraded))
abort 384|5|vrxctl: cannot stop the task of array 384: the engine answered 80000120h NO_TASK (no background task runs on the object)
stats 999|6|vrxctl: no object has the tag 999
stats 264|6|vrxctl: 264 is an enclosure processor, not a disk, a hot spare or an array
watch 257|6|vrxctl: 257 is a disk, not a controller
log 257|6|vrxctl: 257 is a disk, not a controller
log 256 --from -1|1|vrxctl: position must be a whole number from 0 to 4294967295, got '-1'
watch --interval 0|1|vrxctl: interval must be a whole number from 1 to 60000, got '0'
log 256 --interval 0|1|vrxctl: interval must be a whole number from 1 to 60000, got '0'
battery 256 --timeout 0|1|vrxctl: timeout must be a whole number from 1 to 604800, got '0'
TABLE
  # A verify of a degraded array (no spare to take over): the engine's status, named.
  run_shell 'spare remove 262' 'fail 260 --yes' 'verify 384 --extended'
  expect_status 5
  expect_line "$err" "^vrxctl: line 3: cannot start an extended verify of array 384: the engine answered 80000121h WRONG_STATE \(the object's state forbids it \(verify degraded\)\)$"
  ;;
*)
  echo "unknown case $case_name"; exit 2 ;;
esac
echo "PASS: $case_name"
