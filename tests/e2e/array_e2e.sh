#!/usr/bin/env bash
# The array commands of vrxctl run as their own process against the simulator's default scenario
# (free disks 514 to 519 on controller 512). array_e2e.sh CASE VRXCTL
set -u
case_name=$1
vrxctl=$2
# shellcheck source=e2e_lib.sh
. "$(dirname "$0")/e2e_lib.sh"

# Runs a script of vrxctl lines in one process, so that each line sees what the earlier ones made.
run_script() { printf '%s\n' "$@" >"$work/script"; run shell "$work/script"; }
run_json_script() { printf '%s\n' "$@" >"$work/script"; run --json shell "$work/script"; }

case $case_name in
list)
  run arrays
  expect_status 0
  expect_stdout $'TAG  NAME  LEVEL     SIZE  MEMBERS      STATE    TASK\n384  Data  raid5  17.0 GB  259 260 261  optimal  -\n'
  run --json arrays
  expect_status 0
  expect_json 'length == 1 and .[0].tag == 384 and .[0].level == "raid5" and .[0].members == [259, 260, 261]'
  expect_json '.[0].capacityMB == 17366 and .[0].stripeSizeKB == 64 and .[0].state.word == "optimal"'
  ;;
every-level)
  # One process creates, lists, renames, expands and deletes arrays of every level; tags are taken
  # from 385 on, and a deleted array's tag and disks are free again.
  run_json_script 'create --level 0 --stripe 32 --write-cache on 514 515' 'create --level 1 --name Mirror 516 517' \
    'create --level 5 --name Parity 518 519 513' 'arrays' 'rename 385 Stripes' 'delete 387 --yes' 'expand 385 518' \
    'components 385' 'delete 385 --yes' 'delete 386 --yes' 'create --level 10 --name Fast 514 515 516 517' 'arrays' \
    'delete 387 --yes' 'create --level 50 --subarrays 2 --name Wide 514 515 516 517 518 519' 'arrays' \
    'delete 387 --yes' 'arrays'
  expect_status 0
  expect_no_line "$err" 'cannot|error'
  doc() { jq -s -c "$1" "$out"; }
  [ "$(doc '[.[0].tag, .[0].level, .[0].writeCache, .[1].tag, .[1].build, .[2].tag, .[2].name]')" = \
    '[385,"raid0",true,386,"started",387,"Parity"]' ] || fail "the three arrays not made as asked"
  [ "$(doc '.[3] | map([.tag, .level, .members])')" = \
    '[[384,"raid5",[259,260,261]],[385,"raid0",[514,515]],[386,"raid1",[516,517]],[387,"raid5",[518,519,513]]]' ] ||
    fail "the list of four arrays"
  [ "$(doc '[.[4].result, .[5].result, .[6].result, (.[7] | map(.tag))]')" = \
    '["named Stripes","deleted","expanded by 518",[514,515,518]]' ] || fail "rename, delete and expand"
  # A nested array's members are its sub-arrays, arrays in their own right.
  [ "$(doc '.[11] | map(select(.tag == 387))[0] | [.level, .name, (.members | map([.tag, .level, .members]))]')" = \
    '["raid10","Fast",[[385,"raid1",[514,515]],[386,"raid1",[516,517]]]]' ] || fail "the RAID 10"
  [ "$(doc '.[14] | map(select(.tag == 387))[0] | [.level, .name, (.members | map([.tag, .level, .members]))]')" = \
    '["raid50","Wide",[[385,"raid5",[514,515,516]],[386,"raid5",[517,518,519]]]]' ] || fail "the RAID 50"
  # Deleting a nested array takes its sub-arrays with it.
  [ "$(doc '.[16] | map(.tag)')" = '[384]' ] || fail "arrays left after the deletes"
  # The human list shows a nested array's sub-arrays with their disks, and the build that runs.
  run_script 'create --level 50 --subarrays 2 --name Wide 514 515 516 517 518 519' 'arrays'
  expect_status 0
  expect_line "$out" '^387  Wide  raid50  +[0-9.]+ GB  385\[514 515 516\] 386\[517 518 519\]  optimal  (-|build [0-9]+%)$'
  ;;
build)
  # A RAID 5 whose build is followed to its end, then deleted, in one process.
  run_script 'create --level 5 --name Data5 --wait 514 515 516' 'arrays' 'delete 385 --yes' 'components 385'
  if grep -q 'reports no task progress' "$err"; then
    echo "SKIP: this bridge does not poll tasks"
    exit 77
  fi
  expect_status 6
  expect_line "$out" '^385$'
  expect_line "$out" '^385: deleted$'
  expect_line "$err" '^vrxctl: line 1: build of 385: 100%$'
  expect_line "$err" '^vrxctl: line 4: no object has the tag 385$'
  [ "$(grep -c '^vrxctl: line 1: build of 385: ' "$err")" -ge 2 ] || fail "no progress lines before the end"
  ;;
maintenance)
  run_script 'spare add 514 515' 'components 384' 'array-cache 384 off' 'check-mirror 516 517' 'spare remove 514 515' \
    'check-mirror 514 515'
  expect_status 0
  expect_stdout $'514: hot spare\n515: hot spare\nTAG  KIND    SIZE  STATE    NAME\n259  disk  8.5 GB  optimal  Array member 1\n260  disk  8.5 GB  optimal  Array member 2\n261  disk  8.5 GB  optimal  Array member 3\n384: write cache off\n517 can mirror 516\n514: no longer a hot spare\n515: no longer a hot spare\n515 can mirror 514\n'
  expect_stderr ''
  run_json_script 'spare add 514' 'devices' 'array-cache 384 on' 'arrays'
  expect_status 0
  [ "$(jq -s -c '[.[0].result, (.[1] | map(select(.tag == 514))[0].kind), .[2].result, .[3][0].writeCache]' "$out")" = \
    '["assigned","spare","write cache on",true]' ] || fail "spare and cache not as asked"
  ;;
refusals)
  # What the request alone decides is a usage error (1); what the disks' state decides is refused
  # before anything is sent, naming the disk and why (5); a tag of another kind is not found (6).
  expect_refusals <<'TABLE'
create 514 515|1|vrxctl: missing --level LEVEL
create --level 6 514 515|1|vrxctl: level must be 0, 1, 5, 10 or 50, got '6'
create --level 10 514 515 516|1|vrxctl: RAID 10 takes an even number of disks, at least 4; got 3
create --level 50 514 515 516 517 518 519|1|vrxctl: RAID 50 takes at least 2 sub-arrays; got 0
create --level 50 --subarrays 3 514 515 516 517 518 519|1|vrxctl: RAID 50 of 3 sub-arrays takes at least 9 disks; got 6
create --level 5 --subarrays 2 514 515 516|1|vrxctl: sub-arrays are given for RAID 50 only, not for RAID 5
create --level 1 --stripe 256 514 515|1|vrxctl: RAID 1 has no stripe size of its own; give none
create --level 0 --stripe 3 514 515|1|vrxctl: the stripe size is a power of two from 4 KB to 1024 KB; got 3072 bytes
create --level 5 --name ABCDEFGHIJKLMNOP 514 515 516|1|vrxctl: an array name holds at most 15 bytes; "ABCDEFGHIJKLMNOP" takes 16
create --level 5 --write-cache maybe 514 515 516|1|vrxctl: --write-cache must be on or off, got 'maybe'
create --level 5 514 515 259|5|vrxctl: disk 259 is already a member of array 384
create --level 1 514 514|5|vrxctl: disk 514 is named twice
create --level 1 514 258|5|vrxctl: disks 514 and 258 are on different controllers (512 and 256)
create --level 1 514 262|5|vrxctl: disk 262 is a hot spare: remove it from the spares to let it join an array
create --level 1 514 264|6|vrxctl: 264 is an enclosure processor, not a disk or a hot spare
create --level 1 514 384|6|vrxctl: 384 is an array, not a disk or a hot spare
create --level 5 514 515 999|6|vrxctl: no object has the tag 999
delete 384|1|vrxctl: delete needs --yes when not run from a terminal (delete array 384 (Data)? Its data is lost.)
delete 257 --yes|6|vrxctl: 257 is a disk, not an array
delete 999 --yes|6|vrxctl: no object has the tag 999
rename 384 ABCDEFGHIJKLMNOP|1|vrxctl: an array name holds at most 15 bytes; "ABCDEFGHIJKLMNOP" takes 16
rename 514 Disk|6|vrxctl: 514 is a disk, not an array
expand 384 263|5|vrxctl: array 384 and disk 263 have different block sizes (512 and 4096 bytes)
expand 384 259|5|vrxctl: disk 259 is already a member of array 384
expand 384 514|5|vrxctl: array 384 and disk 514 are on different controllers (256 and 512)
check-mirror 514 513|5|vrxctl: 513 as mirror of 514: the target is too small
check-mirror 514 514|5|vrxctl: disk 514 cannot mirror itself
check-mirror 514 258|5|vrxctl: disks 514 and 258 are on different controllers (512 and 256)
check-mirror 259 258|5|vrxctl: disk 259 is already a member of array 384
check-mirror 257 999|6|vrxctl: no object has the tag 999
spare add 259|5|vrxctl: disk 259 is already a member of array 384
spare add 262|5|vrxctl: disk 262 is a hot spare already
spare remove 258|5|vrxctl: disk 258 is not a hot spare
spare add 514 258|5|vrxctl: disks 514 and 258 are on different controllers (512 and 256)
TABLE
  ;;
*)
  echo "unknown case $case_name"
  exit 2
  ;;
esac
