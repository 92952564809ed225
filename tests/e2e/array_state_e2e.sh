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
  grep -Ev "^$1 of [0-9]+: [0-9]+%$" "$err" >"$work/rest"
  diff -u <(printf '%s' "$2") "$work/rest" >/dev/null || fail "stderr holds more than progress: $(cat "$work/rest")"
}

# Stdout is text (compared with stdin, exactly) up to the line that opens the last command's JSON
# document (matched by the sed pattern $1: '\[' or '{'), which must pass the jq test $2.
expect_text_then_json() {
  sed -n "1,/^$1\$/p" "$out" | sed '$d' >"$work/text"
  diff -u - "$work/text" >/dev/null || fail "unexpected text: $(cat "$work/text")"
  sed -n "/^$1\$/,\$p" "$out" | jq -e "$2" >/dev/null || fail "the JSON document fails: $2"
}

case $case_name in
raid10)
  # A RAID 10 whose mirror has failed entirely is failed itself; one failed disk leaves it degraded.
  run_shell 'create --level 10 514 515 516 517 --wait' 'fail 514 --yes' 'arrays' 'fail 515 --yes' 'arrays' \
    'arrays --json'
  expect_status 0
  expect_progress_then build ''
  expect_text_then_json '\[' '.[] | select(.tag == 387) | .state == {word: "failed", devStatus: 4, display: 2, main: 4,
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
  expect_text_then_json '{' '.state == {word: "degraded", devStatus: 1, display: 3, main: 4, sub: 4}' <<'TEXT'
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
  jq -e '.kind == "spare" and .hotSpare == true and .state.word == "spare"' \
    <(sed -n '1,/^}$/p' "$out") >/dev/null || fail "262 is not shown as a hot spare"
  sed -n '/^260: failed$/,$p' "$out" >"$work/text"
  diff -u - "$work/text" <<'TEXT' >/dev/null || fail "unexpected takeover: $(cat "$work/text")"
260: failed
TAG  NAME  LEVEL     SIZE  MEMBERS      STATE                       TASK
384  Data  raid5  17.0 GB  259 262 261  rebuilding (main 1, sub 0)  rebuild 7%
TAG  KIND    SIZE  STATE                       NAME
259  disk  8.5 GB  optimal                     Array member 1
262  disk  8.5 GB  rebuilding (main 2, sub 1)  Hot spare
261  disk  8.5 GB  optimal                     Array member 3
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
  expect_stderr $'vrxctl: line 2: no object has the tag 266\nvrxctl: shell stopped: a line failed with exit status 6\n'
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
  expect_stdout 'TYPE  CATEGORY  BYTE2  LEN  PAYLOAD
   3         1   0x02   33  0500000004010000dc0500004172726179206d656d6265722032206661696c6564
   4         2   0x03   25  0600000080010000dc05000044617461206465677261646564
   2         0   0x01   54  0700000080010000dc050000446174613a20686f74207370617265203236322074616b65732074686520706c616365206f6620323630
   9         3   0x08   32  0800000080010000dc050000446174612072656275696c642073746172746564
   3         1   0x02   32  0900000006010000dc050000486f742073706172652072656275696c64696e67
   4         2   0x03   27  0a00000080010000dc050000446174612072656275696c64696e67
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
