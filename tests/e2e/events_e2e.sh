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
  # A verify followed to its end, then the log that recorded it.
  run_shell 'verify 384' 'watch --interval 10' 'log 256'
  expect_status 0
  expect_line "$out" '^384: verify started; vrxctl watch follows it$'
  expect_line "$out" '^384 +optimal +Data$'
  expect_line "$err" '^verify of 384: [0-9]+%$'
  expect_line "$err" '^verify of 384: 100%$'
  grep -q $'\r' "$err" && fail "a carriage return on a pipe"
  expect_line "$out" '^TYPE +CATEGORY +BYTE2 +LEN +PAYLOAD$'
  expect_line "$out" '^ +29 +0 +0x00 +200 +56525853494d'  # the controller's record, "VRXSIM..."
  expect_line "$out" '^ +9 +3 +0x08 +31 '                  # task started, "Data verify started"
  expect_line "$out" '^ +10 +3 +0x09 +32 .*446174612076657269667920636f6d706c657465$'
  expect_line "$out" '^position [0-9]+$'
  run_shell 'verify 384 --extended' 'abort 384' 'watch'
  expect_status 0
  expect_stdout $'384: extended verify started; vrxctl watch follows it\n384: task stopped\nTAG  STATE    NAME\n384  optimal  Data\n'
  ;;
log-json)
  run --json log 256
  expect_status 0
  expect_json '.controller == 256 and .from == 0 and (.position | type) == "number"'
  expect_json '[.events[].type] == [29, 2, 4, 2] and .events[0].length == 200 and (.events[0].payload | length) == 400'
  position=$(jq .position "$out")
  run --json log 256 --from "$position"
  expect_status 0
  expect_json ".events == [] and .position == $position"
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
    [ "$(grep -c '^ *[0-9]' "$out")" -ge 4 ] && break
    sleep 0.1
  done
  sleep 1  # dozens of further reads
  kill "$follower"
  wait "$follower" 2>/dev/null
  [ "$(grep -c '^TYPE' "$out")" -eq 1 ] || fail "not one header"
  [ "$(grep -c '^ *[0-9]' "$out")" -eq 4 ] || fail "not the four records of the log, once each"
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
  expect_json '.kind == "device" and (.counters | length) == 73 and all(.counters[]; . >= 0)'
  ;;
refusals)
  while IFS='|' read -r args want first; do
    # shellcheck disable=SC2086
    run $args
    expect_status "$want"
    [ -s "$out" ] && fail "stdout not empty"
    [ "$(head -n1 "$err")" = "$first" ] || fail "first stderr line is not: $first"
  done <<'TABLE'
verify 258|5|vrxctl: cannot start a verify of 258: engine status 80000107h WRONG_OBJECT (message not meant for this kind of object)
rebuild 384|5|vrxctl: cannot start a rebuild of 384: engine status 80000121h WRONG_STATE (the object's state forbids it (verify degraded))
abort 384|5|vrxctl: cannot stop a task of 384 (is one running?)
verify 999|6|vrxctl: no object has the tag 999
stats 999|6|vrxctl: no object has the tag 999
log 256 --from -1|1|vrxctl: position must be a whole number from 0 to 4294967295, got '-1'
watch --interval 0|1|vrxctl: interval must be a whole number from 1 to 60000, got '0'
TABLE
  ;;
*)
  echo "unknown case $case_name"; exit 2 ;;
esac
echo "PASS: $case_name"
