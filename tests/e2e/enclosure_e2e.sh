#!/usr/bin/env bash
# The enclosure commands of vrxctl run as their own process against the simulator's default
# enclosures: the exact command line, stdout, stderr and the exit status. enclosure_e2e.sh CASE VRXCTL
set -u
case_name=$1
vrxctl=$2
# shellcheck source=e2e_lib.sh
source "$(dirname "$0")/e2e_lib.sh"

case $case_name in
enclosures)
  run enclosures
  expect_status 0
  expect_stderr ''
  expect_stdout 'TAG  PROCESSOR  ADDRESS   VENDOR  PRODUCT        SLOTS  NAME
264  ses        0:0:15:0  VRXSIM  SES BACKPLANE      6  Bay 0 SES
265  safte      0:1:6:0   VRXSIM  SAF-TE BAY         3  Bay 1 SAF-TE
'
  run --json enclosures
  expect_status 0
  expect_json '[.[] | [.tag, .kind, .processor, .slotCount]] == [[264, "enclosure", "ses", 6], [265, "enclosure", "safte", 3]]'
  expect_json '.[0] | .vendor == "VRXSIM" and .product == "SES BACKPLANE"'  # trimmed, as everywhere
  ;;
enclosure)
  run enclosure 264
  expect_status 0
  expect_stderr ''
  expect_stdout 'enclosure 264: VRXSIM SES BACKPLANE 1.10 (SES), id 0x000000005000C608
SLOT  ID  DISK  NAME            STATE          IDENTIFY
   0   0   257  System disk     ok             -
   1   1   258  Scratch disk    ok             -
   2   2   259  Array member 1  ok             -
   3   3   260  Array member 2  ok             -
   4   4     -  -               not installed  -
   5   5     -  -               not installed  -
fans:            0: ok, 1: ok, 2: noncritical
power supplies:  0: on, 1: on
temperatures:    0: 27 C, 1: 34 C
door lock:       locked
alarm:           off
'
  run --json enclosure 265
  expect_status 0
  expect_json '.processor == "safte" and .type == "SAF-TE" and .powerOnMinutes == 525600 and .powerCycles == 42'
  expect_json '[.slots[] | [.slot, .disk, .state.word]] == [[0, 261, "ok"], [1, 262, "ok"], [2, 263, "ok"]]'
  expect_json '[.temperatures[].degrees] == [31, 36, 29] and .doorLock == {installed: true, locked: true}'
  run --json enclosure 264
  expect_json '.powerOnMinutes == null and [.fans[].state.word] == ["ok", "ok", "noncritical"]'
  ;;
thresholds)
  # A temperature past one of the enclosure's thresholds is flagged, in the picture and in --json.
  jq '(.enclosures[] | select(.tag == 264) | .ses.temperatures) = [72, 60, 3, 27]' \
    "$(dirname "$0")/../../simulator/scenarios/default.json" >"$work/hot.json"
  VRXSIM_SCENARIO=$work/hot.json run enclosure 264
  expect_status 0
  expect_line "$out" '^temperatures: +0: 72 C \(over the failure threshold\), 1: 60 C \(over the warning threshold\), 2: 3 C \(under the warning threshold\), 3: 27 C$'
  VRXSIM_SCENARIO=$work/hot.json run --json enclosure 264
  expect_json '[.temperatures[].limit] == ["over failure", "over warning", "under warning", "within"]'
  run --json enclosure 265
  expect_json '[.temperatures[].limit] == ["unreported", "unreported", "unreported"]'
  ;;
identify)
  # One process, so the next read sees what the command changed.
  printf '%s\n' 'identify 264 2' 'enclosure 264' 'identify 265 1' 'enclosure 265' >"$work/script"
  run --json shell "$work/script"
  expect_status 0
  expect_stderr ''
  [ "$(jq -s -c '[.[0].result, [.[1].slots[] | .identify], .[2].result, [.[3].slots[] | .identify]]' "$out")" = \
    '["slot 2 identify on",[false,false,true,false,false,false],"slot 1 identify on",[false,true,false]]' ] ||
    fail "identify is not what the next read shows"
  run identify 264 2
  expect_status 0
  expect_stdout $'264: slot 2 identify on\n'
  ;;
safte-commands)
  printf '%s\n' 'supply 265 1 off --yes' 'fan 265 0 0 --yes' 'slot 265 2 remove --yes' 'flags 265' 'enclosure 265' \
    >"$work/script"
  run shell "$work/script"
  expect_status 0
  expect_stderr ''
  head -n4 "$out" >"$work/answers"
  diff -u <(printf '265: power supply 1 off\n265: fan 0 speed 0\n265: slot 2 ready for removal\n265: global flags sent\n') \
    "$work/answers" >/dev/null || fail "not the four answers"
  grep -Eq '^   2   2   263  4K disk +ready for removal +-$' "$out" || fail "slot 2 not ready for removal"
  grep -Eq '^fans: +0: malfunctioning, 1: ok$' "$out" || fail "fan 0 not stopped"
  grep -Eq '^power supplies: +0: on, 1: off$' "$out" || fail "supply 1 not off"
  ;;
refusals)
  # An SES slot's indicator cannot be put out: the engine offers no way, and identify --help says so.
  run identify --help
  expect_status 0
  expect_line "$out" "the engine offers no way to put an SES slot's indicator out"
  expect_refusals <<'TABLE'
supply 265 1 off|1|vrxctl: supply needs --yes when not run from a terminal (switch power supply 1 of 265 off?)
fan 265 0 0|1|vrxctl: fan needs --yes when not run from a terminal (stop fan 0 of 265?)
slot 265 0 remove|1|vrxctl: slot needs --yes when not run from a terminal (ready slot 0 of 265 for removal?)
fan 265 0 256|1|vrxctl: speed must be a whole number from 0 to 255, got '256'
fan 264 0 3|5|vrxctl: enclosure 264 has an SES processor: the command is SAF-TE's
flags 264|5|vrxctl: enclosure 264 has an SES processor: the command is SAF-TE's
identify 264 6|5|vrxctl: enclosure 264 has slots 0 to 5; got 6
identify 264 1 --off|5|vrxctl: the identify indicator of an SES slot can only be switched on; the processor offers no way to switch it off
supply 265 2 on|5|vrxctl: enclosure 265 has power supplies 0 to 1; got 2
enclosure 257|6|vrxctl: 257 is a disk, not an enclosure processor
identify 257 1|6|vrxctl: 257 is a disk, not an enclosure processor
enclosure 999|6|vrxctl: no object has the tag 999
TABLE
  ;;
*)
  echo "unknown case $case_name"; exit 2 ;;
esac
echo "PASS: $case_name"
