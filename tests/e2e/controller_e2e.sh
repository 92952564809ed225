#!/usr/bin/env bash
# The controller commands of vrxctl run as their own process against the simulator's default
# scenario: the exact command line, stdout, stderr and the exit status. controller_e2e.sh CASE VRXCTL
set -u
case_name=$1
vrxctl=$2
# shellcheck source=e2e_lib.sh
source "$(dirname "$0")/e2e_lib.sh"

case $case_name in
controllers)
  run controllers
  expect_status 0
  expect_text "TAG  PRODUCT        FIRMWARE   BUS        MEMORY  BATTERY  ALARM    TEMP
256  VRX-4100 RAID  3.7A-1022  PCI-X, 64  256 MB  ok       enabled  41 C
512  VRX-2100 RAID  3.7A-1022  EISA        16 MB  none     none        -"
  [ -s "$err" ] && fail "stderr not empty"
  run --json controllers
  expect_status 0
  expect_json '[.[].tag] == [256, 512]'
  expect_json '.[0] | .bus == "PCI-X, 64" and .memoryMB == 256 and .battery == "ok" and .alarm == "enabled" and .temperature == 41'
  expect_json '.[1] | .bus == "EISA" and .battery == "none" and .alarm == "none" and .temperature == null'
  ;;
controller)
  run controller 256
  expect_status 0
  expect_line "$out" '^busType: +PCI-X, 64$'
  expect_line "$out" '^hostBusSpeed: +1064$'
  expect_line "$out" '^ioAddress: +0xFEB00000$'
  expect_line "$out" '^serialNumber: +VS41A0012345$'
  expect_line "$out" '^bus 2 isATA: +true$'
  expect_line "$out" '^bus 3 isDifferentialScsi: +true$'
  expect_line "$out" '^battery status: +0 \(ok\)$'
  expect_line "$out" '^battery deviceChemistry: +LiON$'
  run --json controller 256
  expect_status 0
  expect_json '.tag == 256 and .numChannels == 4 and .ioAddress == 4272947200 and .ECC_memory == true'
  expect_json '[.buses[].isATA] == [false, false, true, false] and [.buses[].speed] == [160, 80, 100, 160]'
  expect_json '.batteryInfo.fullChargeCapacity == 1150 and .batteryInfo.manufacturerName == "VRXSIM CELLS"'
  run --json controller 512
  expect_status 0
  expect_json '.busType == "EISA" and .ioAddress == 31872 and .hasAlarm == false and .memBank0 == 16'
  expect_json '.batteryInfo == null and (.buses | length) == 1'
  run controller 512
  expect_line "$out" '^batteryInfo: +none$'
  ;;
settings)
  expect_answers <<'TABLE'
alarm 256 status|0|256: alarm enabled
alarm 256 on|0|256: alarm sounding
alarm 256 off|0|256: alarm enabled
alarm 256 disable|0|256: alarm disabled
alarm 256 enable|0|256: alarm enabled
alarm 512 status|0|512: no alarm
advisory 256 on|0|256: advisory on
advisory 512 off|0|512: advisory off
rate 256|0|256: rebuild rate 50
rate 512 0x10|0|512: rebuild rate 16
battery 256 calibrate 1 --no-wait|0|256: battery calibration mode 1 accepted
pause 256|0|256: io paused
resume 257|0|257: io resumed
TABLE
  run --json rate 256 75
  expect_status 0
  expect_json '. == {tag: 256, rebuildRate: 75}'
  run --json alarm 256 on
  expect_json '. == {tag: 256, alarm: "sounding", present: true, enabled: true, sounding: true}'
  ;;
changes)
  # One process: what a line changes, the next lines see.
  printf '%s\n' 'alarm 256 on' 'controllers' 'alarm 256 disable' 'controller 256' 'rate 512 9' 'controller 512' \
    'battery 256 calibrate 1 --no-wait' 'controllers' >"$work/script"
  run --json shell "$work/script"
  expect_status 0
  [ -s "$err" ] && fail "stderr not empty"
  [ "$(jq -s -c '[.[1][0].alarm, .[3].alarmEnabled, .[3].alarmOn, .[5].freeRaidEntries, .[7][0].battery]' "$out")" = \
    '["sounding",false,false,8,"calibrating"]' ] || fail "the changes are not seen by the next lines"
  [ "$(jq -s -c '.[4].rebuildRate' "$out")" = '9' ] || fail "rate not set"
  ;;
calibration)
  run battery 256 calibrate 1
  expect_status 0
  expect_text "256: battery calibration complete"
  [ "$(cat "$err")" = "vrxctl: calibrating the battery of 256 (the engine reports no percentage)" ] || fail "stderr"
  run --json battery 256 calibrate 0
  expect_status 5
  expect_line "$err" '^vrxctl: cannot calibrate the battery of 256 in mode 0: engine status 80000105h INVALID_PARAMETER \(an input field has a value not allowed\)$'
  ;;
refusals)
  expect_answers <<'TABLE'
alarm 512 on|5|vrxctl: cannot sound the alarm of 512: engine status 80000107h WRONG_OBJECT (message not meant for this kind of object)
alarm 999 status|6|vrxctl: no object has the tag 999
alarm 256 loud|1|vrxctl: expected on or off or enable or disable or status, got 'loud'
controller 999|6|vrxctl: no object has the tag 999
rate 256 65536|1|vrxctl: rate must be a whole number from 0 to 65535, got '65536'
battery 256 calibrate 7|5|vrxctl: cannot calibrate the battery of 256 in mode 7: engine status 80000105h INVALID_PARAMETER (an input field has a value not allowed)
battery 512 calibrate 1|5|vrxctl: cannot calibrate the battery of 512 in mode 1: engine status 80000107h WRONG_OBJECT (message not meant for this kind of object)
pause 999|6|vrxctl: no object has the tag 999
TABLE
  ;;
*)
  echo "unknown case $case_name"; exit 2 ;;
esac
echo "PASS: $case_name"
