#!/usr/bin/env bash
# True array states as an administrator meets them: the top level of a RAID 10 or 50, a hot spare
# that takes a failed member's place, and log positions kept from one run for the next:
#   array_state_e2e.sh CASE VRXCTL
set -u
case_name=$1
vrxctl=$2
# shellcheck source=e2e_lib.sh
source "$(dirname "$0")/e2e_lib.sh"

# Stderr holds progress lines of this task alone, and ends with this line (or none when empty).
expect_progress_then() {
  grep -Ev "^vrxctl: line [0-9]+: $1 of [0-9]+: [0-9]+%$" "$err" >"$work/rest"
  diff -u <(printf '%s' "$2") "$work/rest" >/dev/null || fail "stderr holds more than progress: $(cat "$work/rest")"
}

# Stdout is text (compared with stdin, exactly) and then, on the last line, the last command's JSON
# document (one line under shell), which must pass the jq test $1.
expect_text_then_json() {
  sed '$d' "$out" >"$work/text"
  diff -u - "$work/text" >/dev/null || fail "unexpected text: $(cat "$work/text")"
  tail -n1 "$out" | jq -e "$1" >/dev/null || fail "the JSON document fails: $1"
}

case $case_name in
raid10)
  # A RAID 10 whose mirror has failed entirely is failed itself; one failed disk leaves it degraded.
  run_shell 'create --level 10 514 515 516 517 --wait' 'fail 514 --yes' 'arrays' 'fail 515 --yes' 'arrays' \
    'arrays --json'
  expect_status 0
  expect_progress_then build ''
  expect_text_then_json '.[] | select(.tag == 387) | .state == {word: "failed", devStatus: 4, display: 2, main: 4,
    sub: 2}' <<'TEXT'
387
514: failed
TAG  NAME  LEVEL      SIZE  MEMBERS                    STATE                     TASK
384  Data  raid5   17.0 GB  259 260 261                optimal                   -
387        raid10  17.0 GB  385[514 515] 386[516 517]  degraded (main 4, sub 4)  -
515: failed
TAG  NAME  LEVEL      SIZE  MEMBERS                    STATE                   TASK
384  Data  raid5   17.0 GB  259 260 261                optimal                 -
387        raid10  17.0 GB  385[514 515] 386[516 517]  failed (main 4, sub 2)  -
TEXT
  ;;
raid50)
  # One failed disk of a RAID 50 makes it degraded, in the list and in its own record.
  run_shell 'create --level 50 --subarrays 2 514 515 516 517 518 519 --wait' 'fail 514 --yes' 'arrays' 'device 387 --json'
  expect_status 0
  expect_progress_then build ''
  expect_text_then_json '.state == {word: "degraded", devStatus: 1, display: 3, main: 4, sub: 4}' <<'TEXT'
387
514: failed
TAG  NAME  LEVEL      SIZE  MEMBERS                            STATE                     TASK
384  Data  raid5   17.0 GB  259 260 261                        optimal                   -
387        raid50  33.9 GB  385[514 515 516] 386[517 518 519]  degraded (main 4, sub 4)  -
TEXT
  ;;
spare)
  # The default hot spare 262 (object 266) takes the place of the failed 260 and rebuilds; the
  # failed disk leaves the array, and the spare object is gone.
  run_shell 'device 262 --json' 'fail 260 --yes' 'arrays' 'components 384' 'watch' 'arrays' 'device 260'
  expect_status 0
  expect_progress_then rebuild ''
  head -n1 "$out" | jq -e '.kind == "spare" and .state.word == "spare"' >/dev/null || fail "262 is not shown as a hot spare"
  sed -n '/^260: failed$/,$p' "$out" >"$work/text"
  diff -u - "$work/text" <<'TEXT' >/dev/null || fail "unexpected takeover: $(cat "$work/text")"
260: failed
TAG  NAME  LEVEL     SIZE  MEMBERS      STATE                       TASK
384  Data  raid5  17.0 GB  259 262 261  rebuilding (main 1, sub 0)  rebuild 7%
TAG  KIND    SIZE  STATE    NAME
259  disk  8.5 GB  optimal  Array member 1
262  disk  8.5 GB  optimal  Hot spare
261  disk  8.5 GB  optimal  Array member 3
TAG  STATE    NAME
384  optimal  Data
TAG  NAME  LEVEL     SIZE  MEMBERS      STATE    TASK
384  Data  raid5  17.0 GB  259 262 261  optimal  -
tag:              260 (0x00000104)
kind:             disk
name:             Array member 2
state:            failed (main 4, sub 3)
address:          0:0:3:0 on controller 256
vendor:           SIMDISK
product:          SD9100W
firmware:         0512
capacity:         8.5 GB (8683 MB)
block size:       512 bytes
reserved at end:  0 blocks
array:            -
stripe size:      0 KB
stripes:          0
protected:        no
partition:        no
read cache:       on
write cache:      on
S.M.A.R.T.:       no
geometry:         16 heads, 17642 cylinders, 7200 rpm
TEXT
  run_shell 'fail 260 --yes' 'device 266'
  expect_status 6
  expect_stdout $'260: failed\n'
  expect_stderr $'vrxctl: line 2: no object has the tag 266\nvrxctl: shell stopped at line 2: it failed with exit status 6\n'
  ;;
log-positions)
  # A position printed by one run is where the next run goes on: every new record once.
  export VRXSIM_STATE=$work/state.json
  run log 256
  expect_status 0
  expect_line "$out" '^position 302$'
  run fail 260 --yes
  expect_status 0
  run log 256 --from 302
  expect_status 0
  expect_stderr ''
  expect_stdout '   SEQ          TIME         TAG  TYPE                 TEXT
     5       5.750 s         260  device state         Array member 2 failed
     6       5.750 s         384  array state          Data degraded
     7       5.750 s         384  note                 Data: hot spare 262 takes the place of 260
     8       5.750 s         384  task started         Data rebuild started
     9       5.750 s         262  device state         Hot spare rebuilding
    10       5.750 s         384  array state          Data rebuilding
position 529
'
  run log 256 --from 529
  expect_status 0
  expect_stdout $'position 529\n'
  expect_stderr ''
  # A position inside a record or past the end is refused.
  for from in 303 9999; do
    run log 256 --from $from
    expect_status 5
    expect_stdout ''
    expect_stderr "vrxctl: position $from is no record's start in the log of 256 (it ends at 529)
"
  done
  ;;
*)
  echo "unknown case $case_name"; exit 2 ;;
esac
echo "PASS: $case_name"
