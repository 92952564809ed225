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
  # The list holds each controller as `controller TAG` gives it: one shape, one naming.
  run --json controllers
  expect_status 0
  expect_json '[.[].tag] == [256, 512]'
  expect_json '.[0] | .hostBus == "PCI-X, 64" and .hostBusSpeedMBps == 1064 and .memoryMB == 256 and .battery.state == "ok"
    and .alarm == "enabled" and .temperatureCelsius == 41'
  expect_json '.[1] | .hostBus == "EISA" and .battery == null and .alarm == "none" and .temperatureCelsius == null'
  controllers=$(jq -c '.[0]' "$out")
  run --json controller 256
  [ "$(jq -c . "$out")" = "$controllers" ] || fail "controllers and controller 256 differ"
  ;;
controller)
  # Words and units, not the information classes' raw fields.
  run controller 256
  expect_status 0
  expect_line "$out" '^host bus: +PCI-X, 64, 1064 MB/s$'
  expect_line "$out" '^I/O address: +0xFEB00000$'
  expect_line "$out" '^memory: +256 MB with ECC, banks 128, 128, 0, 0$'
  expect_line "$out" '^serial number: +VS41A0012345$'
  expect_line "$out" '^bus 2: +ATA, 100 MB/s, ID 0$'
  expect_line "$out" '^bus 3: +SCSI, wide, differential, 160 MB/s, ID 7, auto termination$'
  expect_line "$out" '^battery: +ok \(status 0\)$'
  expect_line "$out" '^battery voltage: +4080 mV$'
  expect_line "$out" '^battery charge: +1150 of 1150 mAh \(design 1200 mAh\)$'
  expect_line "$out" '^battery cell: +LiON, VRXSIM CELLS BBU-41, hardware 2, flags 0x00$'
  expect_no_line "$out" 'not described|memSize|hostBusType'
  run --json controller 256
  expect_status 0
  expect_json '.tag == 256 and .channelCount == 4 and .ioAddress == 4272947200 and .eccMemory == true'
  expect_json '[.buses[].kind] == ["scsi", "scsi", "ata", "scsi"] and [.buses[].speedMBps] == [160, 80, 100, 160]'
  expect_json '.battery.fullChargeCapacityMAh == 1150 and .battery.manufacturer == "VRXSIM CELLS"'
  run --json controller 512
  expect_status 0
  expect_json '.hostBus == "EISA" and .ioAddress == 31872 and .alarm == "none" and .memoryBanks == [16, 16, 16, 16]'
  expect_json '.battery == null and (.buses | length) == 1'
  run controller 512
  expect_line "$out" '^host bus: +EISA, 8 MB/s$'
  expect_line "$out" '^battery: +none$'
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
battery 256 calibrate --no-wait|0|256: battery calibration started
pause 256|0|256: io paused
resume 257|0|257: io resumed
TABLE
  run --json rate 256 75
  expect_status 0
  expect_json '. == {tag: 256, rebuildRate: 75}'
  run --json alarm 256 on
  expect_json '. == {tag: 256, alarm: "sounding"}'
  run battery 256
  expect_status 0
  expect_line "$out" '^battery: +ok \(status 0\)$'
  ;;
changes)
  # One process: what a line changes, the next lines see.
  printf '%s\n' 'alarm 256 on' 'controllers' 'alarm 256 disable' 'controller 256' 'rate 512 9' 'controller 512' \
    'battery 256 calibrate --no-wait' 'controllers' 'battery 256 cancel' >"$work/script"
  run --json shell "$work/script"
  expect_status 0
  [ -s "$err" ] && fail "stderr not empty"
  [ "$(jq -s -c '[.[1][0].alarm, .[3].alarm, .[5].freeRaidEntries, .[7][0].battery.state, .[8].calibration,
      .[8].battery.state]' "$out")" = '["sounding","disabled",8,"calibrating","cancelled","ok"]' ] ||
    fail "the changes are not seen by the next lines"
  [ "$(jq -s -c '.[4].rebuildRate' "$out")" = '9' ] || fail "rate not set"
  ;;
calibration)
  run battery 256 calibrate
  expect_status 0
  expect_text "256: battery calibration complete"
  expect_stderr $'vrxctl: battery calibration of 256 runs (the engine reports no percentage)\n'
  run --json battery 256 calibrate --no-wait
  expect_status 0
  expect_json '.calibration == "started" and .battery.state == "calibrating"'
  ;;
refusals)
  # Refused before anything is sent, saying why; a tag of another kind is not found (6).
  expect_answers <<'TABLE'
alarm 512 on|5|vrxctl: controller 512 has no alarm
alarm 512 disable|5|vrxctl: controller 512 has no alarm
alarm 999 status|6|vrxctl: no object has the tag 999
alarm 256 loud|1|vrxctl: expected on or off or enable or disable or status, got 'loud'
controller 999|6|vrxctl: no object has the tag 999
rate 256 65536|1|vrxctl: rate must be a whole number from 0 to 65535, got '65536'
battery 256 calibrate 2|1|vrxctl: unexpected argument '2'
battery 512 calibrate|5|vrxctl: controller 512 reports no battery
battery 256 cancel|5|vrxctl: no battery calibration runs on controller 256
pause 999|6|vrxctl: no object has the tag 999
TABLE
  # The alarm cannot sound while it is disabled.
  run_shell 'alarm 256 disable' 'alarm 256 on'
  expect_status 5
  expect_stdout $'256: alarm disabled\n'
  expect_stderr $'vrxctl: line 2: the alarm of controller 256 is disabled: enable it to sound it\nvrxctl: shell stopped at line 2: it failed with exit status 5\n'
  ;;
*)
  echo "unknown case $case_name"; exit 2 ;;
esac
echo "PASS: $case_name"
