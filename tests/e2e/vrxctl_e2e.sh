#!/usr/bin/env bash
# vrxctl run as its own process against the simulator, the way a user meets it: the exact command
# line, stdout, stderr and the exit status. vrxctl_e2e.sh CASE VRXCTL
set -u
case_name=$1
vrxctl=$2
fixtures=$(cd "$(dirname "$0")/fixtures" && pwd)
# shellcheck source=e2e_lib.sh
source "$(dirname "$0")/e2e_lib.sh"

case $case_name in
devices)
  run devices
  expect_status 0
  expect_line "$out" '^TAG +KIND +ADDRESS +VENDOR +PRODUCT +SIZE +STATE +ARRAY +NAME$'
  expect_line "$out" '^257 +disk +0:0:0:0 +SIMDISK +SD2000W +2\.0 GB +optimal +- +System disk$'
  expect_line "$out" '^259 +disk +0:0:2:0 .* optimal +384 +Array member 1$'
  expect_line "$out" '^262 +spare .* spare +- +Hot spare$'
  expect_line "$out" '^384 +raid5 +- +VRXSIM +RAID-5 +17\.0 GB +optimal +- +Data$'
  [ "$(wc -l <"$out")" -eq 18 ] || fail "not a header and seventeen objects"
  [ -s "$err" ] && fail "stderr not empty"
  run --json devices
  expect_status 0
  expect_json 'length == 17 and all(.[]; (.tag | type) == "number" and (.state.word | type) == "string")'
  expect_json '[.[] | select(.array == 384) | .tag] == [259, 260, 261]'
  expect_json '.[0] | .capacityMB == 2048 and .address == {controller: 0, channel: 0, id: 0, lun: 0}'
  expect_json '.[] | select(.tag == 384) | .address == null and .kind == "array" and .level == "raid5"'
  ;;
list-cut)
  # 200 disks: one list reply holds 170 tags, and vrxctl says the list may be cut.
  jq '.disks = [range(200) | {tag: (1000 + .), controller: 256, channel: 0, id: (. / 16 | floor),
        lun: (. % 16), vendor: "SIMDISK", product: "SD9100W", firmware: "0512", blockSize: 512,
        lastBlock: 2097151}] | .arrays = []' "$fixtures/states.json" >"$work/many.json"
  VRXSIM_SCENARIO=$work/many.json run devices
  expect_status 0
  expect_stderr $'vrxctl: warning: the engine answers at most 170 tags in one list: the list of physical devices may be cut short\n'
  [ "$(grep -c '^1[0-9][0-9][0-9] ' "$out")" -eq 170 ] || fail "not 170 disks listed"
  ;;
shell)
  # One process: the failure made by the first line is seen by the next ones (the hot spare 262
  # takes the failed member's place, so 384 rebuilds).
  printf '%s\n' 'fail 259 --yes  # a member of 384' '' 'device 259' "device '384'" >"$work/script"
  run --json shell "$work/script"
  expect_status 0
  expect_stderr ''
  [ "$(jq -s -c '[.[0].result, .[1].state.word, .[2].state.word]' "$out")" = '["failed","failed","rebuilding"]' ] ||
    fail "not failed, then rebuilding"
  [ "$(wc -l <"$out")" -eq 3 ] || fail "not one document per line"
  # The first failing line stops the script and gives its status; --keep-going runs the rest.
  printf '%s\n' 'tur 999' 'capacity 257' >"$work/script"
  run shell "$work/script"
  expect_status 6
  expect_stdout ''
  expect_stderr $'vrxctl: line 1: no object has the tag 999\nvrxctl: shell stopped at line 1: it failed with exit status 6\n'
  # --keep-going runs every line and says how many failed; - is stdin.
  last_command="vrxctl shell - --keep-going < script"
  "$vrxctl" shell - --keep-going <"$work/script" >"$out" 2>"$err"; status=$?
  expect_status 6
  expect_stdout $'2.0 GB (2048 MB)\n'
  expect_stderr $'vrxctl: line 1: no object has the tag 999\nvrxctl: 1 command of 2 failed; the first, line 1, with exit status 6\n'
  printf '%s\n' "tur 'unterminated" >"$work/script"
  run shell "$work/script"
  expect_status 1
  expect_line "$err" "^vrxctl: line 1: unterminated ' quote$"
  ;;
states)
  # Scenario state in, vrxctl word out (fixtures/states.json): through the simulator's status
  # bytes and the bridge's mapping of them.
  VRXSIM_SCENARIO=$fixtures/states.json run --json devices
  expect_status 0
  while read -r tag word; do
    jq -e --argjson tag "$tag" --arg word "$word" '.[] | select(.tag == $tag) | .state.word == $word' "$out" \
      >/dev/null || fail "device $tag is not $word"
  done <<'TABLE'
257 optimal
258 degraded
262 rebuilding
259 failed
260 missing
261 spare
384 optimal
386 degraded
385 rebuilding
387 failed
388 missing
TABLE
  expect_json '.[] | select(.tag == 259) | .state == {word: "failed", devStatus: 3, display: 2, main: 4, sub: 3}'
  # Quotes and backslashes in engine texts are escaped.
  expect_json '.[] | select(.tag == 261) | .name == "spare \"disk\" \\"'
  VRXSIM_SCENARIO=$fixtures/states.json run devices
  expect_line "$out" '^259 +disk .* failed \(main 4, sub 3\) +- +failed disk$'
  ;;
answer-only)
  # The answer alone on stdout, whatever the place of the global options.
  run capacity 257
  expect_status 0
  expect_stdout $'2.0 GB (2048 MB)\n'
  expect_stderr ''
  run capacity 257 --json
  expect_status 0
  expect_json '. == {tag: 257, capacityMB: 2048}'
  run --verbose capacity 257
  expect_stdout $'2.0 GB (2048 MB)\n'
  expect_line "$err" '^vrxctl: Engine Ver: 3\.7A - 6/14/2024$'
  ;;
format)
  run --json format 258 --yes --no-wait
  expect_status 0
  expect_json '. == {tag: 258, format: "started"}'
  run --json format 258 --yes
  expect_status 0
  expect_json '. == {tag: 258, format: "complete"}'
  ;;
terminal)
  # On a terminal a destructive command asks; only y goes ahead. script(1) gives vrxctl a terminal
  # (whose output holds stdout and stderr both).
  on_terminal() { printf '%s\n' "$1" | script -qec "$vrxctl $2; echo \"exit \$?\"" /dev/null >"$out" 2>"$err"; }
  on_terminal y "fail 259"
  expect_line "$out" '^y?force 259 to the failed state\? \[y/N\] 259: failed'
  expect_line "$out" '^exit 0'
  on_terminal n "fail 259"
  expect_line "$out" 'vrxctl: fail not confirmed'
  expect_no_line "$out" '^usage:'
  expect_line "$out" '^exit 1'
  ;;
format-refusals)
  expect_refusals <<'TABLE'
format 258|1|vrxctl: format needs --yes when not run from a terminal (format 258 (SIMDISK SD9100W, 8.5 GB)? Every block on it is lost.)
format 257 --yes|1|vrxctl: 257 holds a partition; use --force to go ahead anyway
format 513 --yes|1|vrxctl: 513 is protected; use --force to go ahead anyway
format 999 --yes|6|vrxctl: no object has the tag 999
fail 257 --yes|1|vrxctl: 257 holds a partition; use --force to go ahead anyway
fail 513 --yes|1|vrxctl: 513 is protected; use --force to go ahead anyway
TABLE
  run fail 257 --yes --force
  expect_status 0
  expect_stdout $'257: failed\n'
  ;;
kinds)
  # Every command checks the kind of the object it is given and refuses another kind the same way.
  expect_refusals <<'TABLE'
controller 257|6|vrxctl: 257 is a disk, not a controller
rate 384|6|vrxctl: 384 is an array, not a controller
alarm 257 status|6|vrxctl: 257 is a disk, not a controller
log 257|6|vrxctl: 257 is a disk, not a controller
battery 264|6|vrxctl: 264 is an enclosure processor, not a controller
enclosure 257|6|vrxctl: 257 is a disk, not an enclosure processor
rename 514 Disk|6|vrxctl: 514 is a disk, not an array
verify 259|6|vrxctl: 259 is a disk, not an array
delete 256 --yes|6|vrxctl: 256 is a controller, not an array
device 256|6|vrxctl: 256 is a controller, not a device
format 384 --yes|6|vrxctl: 384 is an array, not a disk
smart 264|6|vrxctl: 264 is an enclosure processor, not a disk or a hot spare
capacity 264|6|vrxctl: 264 is an enclosure processor, not a disk, a hot spare or an array
TABLE
  ;;
completion)
  # The completion script, as bash runs it on TAB: commands, options, words, and tags of the kind
  # the place takes, which the script asks the engine for (through the vrxctl being completed).
  run completion
  expect_status 0
  cp "$out" "$work/completion.bash"
  bash -n "$work/completion.bash" || fail "the completion script is no bash"
  # The words before the cursor, then the word being completed (after the ^).
  completes() {
    bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _vrxctl; echo "${COMPREPLY[*]}"' \
      _ "$work/completion.bash" "$vrxctl" "$@"
  }
  disks='257 258 259 260 261 262 263 513 514 515 516 517 518 519'
  while IFS='|' read -r typed want; do
    # shellcheck disable=SC2086
    got=$(completes ${typed%^*} "${typed#*^}")
    [ "$got" = "$want" ] || fail "vrxctl $typed<TAB> gives '$got', not '$want'"
  done <<TABLE
^contr|controllers controller
controller ^|256 512
alarm 256 ^|on off enable disable status
fail ^|$disks
create --level 5 ^516|516
expand 384 514 ^|$disks
--json enclosure ^|264 265
components ^|384
help ^for|format format-status
create ^--le|--level
create --level ^|
TABLE
  ;;
failures)
  # Every failure exits nonzero with one line on stderr and nothing on stdout.
  expect_refusals <<'TABLE'
tur 999|6|vrxctl: no object has the tag 999
capacity 999|6|vrxctl: no object has the tag 999
device 0x3e7|6|vrxctl: no object has the tag 999
TABLE
  ;;
device-commands)
  # The human answer of each command, exactly.
  while IFS='|' read -r args want; do
    # shellcheck disable=SC2086
    run $args
    expect_status 0
    expect_stdout "$(printf '%b' "$want")"$'\n'
    expect_stderr ''
  done <<'TABLE'
tur 0x101|ready
capacity 258|8.5 GB (8682 MB)
cache 258 on|258: write cache on
blink 257|257: status refreshed
optimize 259|259: optimal
fail 259 --yes|259: failed
format-status 257|no format running
smart 257|mode data length:         23 bytes\nmedium type:              0\nwrite protected:          no\nblock descriptor length:  8 bytes\ndensity code:             0
TABLE
  # Units say what the numbers are.
  run device 384
  expect_line "$out" '^capacity: +17\.0 GB \(17366 MB\)$'
  expect_line "$out" '^block size: +512 bytes$'
  expect_line "$out" '^stripe size: +64 KB$'
  expect_line "$out" '^reserved at end: +0 blocks$'
  # The --json shape of each command: numbers as numbers.
  while IFS='|' read -r args shape; do
    # shellcheck disable=SC2086
    run --json $args
    expect_status 0
    expect_json "$shape"
  done <<'TABLE'
tur 257|. == {tag: 257, ready: true}
capacity 263|. == {tag: 263, capacityMB: 2048}
cache 258 off|. == {tag: 258, result: "write cache off"}
fail 260 --yes|. == {tag: 260, result: "failed"}
format-status 258|. == {tag: 258, format: "idle"}
smart 263|.tag == 263 and .modeDataLengthBytes == 23 and .writeProtected == false
device 257|.tag == 257 and .blockSizeBytes == 512 and .capacityMB == 2048 and .partition == true and .state.word == "optimal"
sysinfo|. == {driverVersion: "3.7A", engineVersion: "3.7A", os: {type: "Linux", major: 5, minor: 10}}
version|.vrxctl == .bridge and .engine == "3.7A" and (.bridgeLibrary | endswith("libvrxbridge.so"))
status|. == {connected: true}
TABLE
  ;;
not-ready)
  # A device that does not do what was asked: exit 5, one line on stderr, nothing on stdout.
  export VRXSIM_SCENARIO=$fixtures/states.json
  expect_refusals <<'TABLE'
tur 259|5|vrxctl: 259 is not ready: the engine answered 80000109h NOT_READY (SCSI target not ready (formatting, failed))
tur 260|5|vrxctl: 260 is not ready: the engine answered 80000109h NOT_READY (SCSI target not ready (formatting, failed))
format 259 --yes|5|vrxctl: cannot start the format of disk 259: the engine answered 80000109h NOT_READY (SCSI target not ready (formatting, failed))
smart 257|5|vrxctl: disk 257 is not S.M.A.R.T. capable
TABLE
  ;;
format-follow)
  # format --no-wait leaves the format running; format-status looks at it later.
  printf '%s\n' 'format 258 --yes --no-wait' 'format-status 258' >"$work/script"
  run shell "$work/script"
  expect_status 0
  expect_stdout $'format of 258 started; vrxctl format-status 258 follows it\nformatting\n'
  # Waiting: progress on stderr, one line each, never a carriage return; the answer on stdout.
  run format 258 --yes
  expect_status 0
  expect_stdout $'format of 258 complete\n'
  expect_stderr $'vrxctl: format of 258 runs (the engine reports no percentage)\n'
  ;;
check-contract)
  # The project's own host classes meet every need.
  run check-contract --classpath "$HOST_JAR"
  expect_status 0
  expect_stderr ''
  [ "$(grep -c ': ok$' "$out")" -eq 8 ] || fail "not eight classes ok"
  # Broken copies: a field of another type, a field gone, a callback renamed, a native that is not
  # native, a native of another type, no "()V" constructor, a class gone; and for the typed API a
  # field it cannot read and a callback it cannot override.
  mkdir "$work/src" && cp -r "$HOST_SOURCES/com" "$work/src/"
  enjin=$work/src/com/velmora/plovo/vrxpm/enjin proc=$work/src/com/qel/sysmgt/raidmgr/dataproc/MarloDataProc.java
  sed -i 's/public int capacity;/public long capacity;/; s/public int tag;//; s/public int hbaTag;/int hbaTag;/' "$enjin/DevInfo.java"
  sed -i 's/public SysInfo() {/public SysInfo(int unused) {/' "$enjin/SysInfo.java"
  sed -i 's/public void jniTrace(String text)/public void jniTraced(String text)/; s/traces.add(text);/traces.add(text); jniTraced(text);/' "$proc"
  sed -i 's/public native int nInit(boolean trace);/public int nInit(boolean trace) { return 0; }/' "$proc"
  sed -i 's/public native boolean nConnect();/public native int nConnect();/' "$proc"
  sed -i 's/public void updateTask(long\[\] event)/public final void updateTask(long[] event)/' "$proc"
  mkdir "$work/classes"
  "$JAVAC" -nowarn -d "$work/classes" $(find "$work/src/com/velmora" "$work/src/com/qel/sysmgt/raidmgr/dataproc" -name '*.java') \
    >"$err" 2>&1 || fail "the broken copies do not compile"
  rm "$work/classes/com/velmora/plovo/vrxpm/enjin/BatteryInfo.class"
  run check-contract --classpath "$work/classes"
  expect_status 5
  expect_stdout "com.qel.sysmgt.raidmgr.dataproc.MarloDataProc: 1 problem(s)
  cannot be inspected: java.lang.NoClassDefFoundError: com/velmora/plovo/vrxpm/enjin/BatteryInfo
com.velmora.plovo.vrxpm.enjin.SysInfo: 1 problem(s)
  constructor <init> ()V: missing
com.velmora.plovo.vrxpm.enjin.DevInfo: 3 problem(s)
  field tag I: missing
  field capacity I: declared as J
  field hbaTag I: not public; the typed API reads it
com.velmora.plovo.vrxpm.enjin.HbaInfo: ok
com.velmora.plovo.vrxpm.enjin.BusInfo: ok
com.velmora.plovo.vrxpm.enjin.BatteryInfo: 1 problem(s)
  class missing
com.velmora.plovo.vrxpm.enjin.EncInfo: ok
com.velmora.plovo.vrxpm.enjin.IoStats: ok
"
  expect_stderr $'vrxctl: 4 classes do not meet what the bridge and the typed API need\n'
  # With the class back, the problems of MarloDataProc itself show.
  "$JAVAC" -nowarn -cp "$work/classes" -d "$work/classes" "$enjin/BatteryInfo.java" || fail "BatteryInfo does not compile"
  run --json check-contract --classpath "$work/classes"
  expect_status 5
  expect_json '.ok == false and (.classes | length) == 8'
  expect_json '.classes[0].problems == ["callback jniTrace (Ljava/lang/String;)V: missing",
    "native nInit (Z)I: not declared native", "native nConnect ()Z: declared as ()I",
    "callback updateTask ([J)V: final; the typed API overrides it"]'
  ;;
trace)
  run --trace capacity 257
  expect_status 0
  expect_line "$err" '^vrxctl: trace: Engine version is valid$'
  expect_line "$err" '^vrxctl: trace: Device capacity: 2048$'
  run capacity 257
  expect_no_line "$err" 'trace:'
  ;;
usage)
  # A usage error: one line naming the fault, then the command's own usage line.
  expect_refusals <<'TABLE'
tur|1|vrxctl: missing DEVICE_TAG
tur +257|1|vrxctl: not a tag: '+257' (a tag is decimal or 0x hexadecimal, 1 to 0xFFFFFFFF)
tur 0|1|vrxctl: not a tag: '0' (a tag is decimal or 0x hexadecimal, 1 to 0xFFFFFFFF)
tur 0x100000000|1|vrxctl: not a tag: '0x100000000' (a tag is decimal or 0x hexadecimal, 1 to 0xFFFFFFFF)
tur 4294967296|1|vrxctl: not a tag: '4294967296' (a tag is decimal or 0x hexadecimal, 1 to 0xFFFFFFFF)
tur 257x|1|vrxctl: not a tag: '257x' (a tag is decimal or 0x hexadecimal, 1 to 0xFFFFFFFF)
tur 257 258|1|vrxctl: unexpected argument '258'
tur 257 --fast|1|vrxctl: unknown option --fast
cache 257 maybe|1|vrxctl: expected on or off, got 'maybe'
frobnicate|1|vrxctl: unknown command frobnicate
TABLE
  run tur +257
  expect_stderr $'vrxctl: not a tag: \'+257\' (a tag is decimal or 0x hexadecimal, 1 to 0xFFFFFFFF)\nusage: vrxctl tur DEVICE_TAG\n'
  # The largest tag is a tag: the engine, not the parser, says it is unknown.
  run tur 0xFFFFFFFF
  expect_status 6
  ;;
help)
  run --help
  expect_status 0
  expect_line "$out" '^usage: vrxctl \[OPTIONS\] COMMAND \[ARGUMENTS\]$'
  expect_line "$out" '^  format DISK_TAG \[--yes\] \[--force\] \[--no-wait\] \[--timeout SECONDS\]$'
  expect_line "$out" '^ {52}low-level format a disk and follow it$'
  expect_line "$out" '^  tur DEVICE_TAG +test whether a device is ready'
  expect_line "$out" '^  6  not found'
  expect_stderr ''
  run help tur
  page=$(cat "$out")
  expect_line "$out" '^  vrxctl tur 257$'
  for form in "tur --help" "tur -h" "-h tur" "tur 257 --help"; do
    # shellcheck disable=SC2086
    run $form
    expect_status 0
    [ "$(cat "$out")" = "$page" ] || fail "vrxctl $form is not the page of help tur"
  done
  run --json help tur
  expect_json '. == {name: "tur", usage: "vrxctl tur DEVICE_TAG", summary: "test whether a device is ready (exit 0 when it is)", example: "vrxctl tur 257"}'
  run --help --json
  expect_json '.usage == "vrxctl [OPTIONS] COMMAND [ARGUMENTS]" and ([.commands[].name] | index("format")) != null'
  ;;
no-bridge)
  run --bridge /nonexistent/libvrxbridge.so status
  expect_status 2
  expect_stderr $'vrxctl: bridge library not found: /nonexistent/libvrxbridge.so\n'
  ;;
no-engine)
  # nInit answers 2: vrxctl says which registry file and which engine path the bridge tried.
  lead='vrxctl: engine not loaded, and the controller driver is not installed: the registry file'
  key='HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\App Paths\vrxmgr.exe'
  VRX_REGISTRY_FILE=/nonexistent.reg run status
  expect_status 3
  expect_stderr "$lead /nonexistent.reg (VRX_REGISTRY_FILE) does not exist"$'\n'
  printf 'REGEDIT4\n' >"$work/none.reg"
  VRX_REGISTRY_FILE=$work/none.reg run status
  expect_status 3
  expect_stderr "$lead $work/none.reg (VRX_REGISTRY_FILE) sets no \"Path\" under [$key]"$'\n'
  mkdir "$work/engine"
  printf 'REGEDIT4\n\n[%s]\n"Path"="%s"\n' "$key" "$work/engine" >"$work/app.reg"
  VRX_REGISTRY_FILE=$work/app.reg run status
  expect_status 3
  expect_stderr "$lead $work/app.reg (VRX_REGISTRY_FILE) led to $work/engine/vrxeng32.dll, which does not exist (Cannot find a valid Engine signature)"$'\n'
  expect_stdout ''
  ;;
*)
  echo "unknown case $case_name"; exit 2 ;;
esac
echo "PASS: $case_name"
