#!/usr/bin/env bash
# vrxctl run as its own process against the simulator, the way a user meets it: the exact command
# line, stdout, stderr and the exit status. vrxctl_e2e.sh CASE VRXCTL
set -u
case_name=$1
vrxctl=$2
fixtures=$(cd "$(dirname "$0")/fixtures" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
out=$work/stdout err=$work/stderr

fail() { echo "FAIL: $*"; echo "--- command: ${last_command:-}"; echo "--- stdout"; cat "$out"; echo "--- stderr"; cat "$err"; exit 1; }
run() { last_command="vrxctl $*"; "$vrxctl" "$@" >"$out" 2>"$err" </dev/null; status=$?; }
expect_status() { [ "$status" -eq "$1" ] || fail "exit status $status, wanted $1"; }
# The whole stream, exactly.
expect_stdout() { diff -u <(printf '%s' "$1") "$out" >/dev/null || fail "stdout differs from: $1"; }
expect_stderr() { diff -u <(printf '%s' "$1") "$err" >/dev/null || fail "stderr differs from: $1"; }
expect_line() { grep -Eq -- "$2" "$1" || fail "no line matching /$2/ in $(basename "$1")"; }
expect_no_line() { grep -Eq -- "$2" "$1" && fail "a line matches /$2/ in $(basename "$1")"; return 0; }
# A jq test on stdout that must give true.
expect_json() { jq -e "$1" "$out" >/dev/null || fail "stdout JSON fails: $1"; }
# Every invocation of a table: "ARGUMENTS|STATUS|STDERR LINE 1" (stdout must stay empty).
expect_refusals() {
  local line args want first
  while IFS='|' read -r args want first; do
    [ -n "$args" ] || continue
    # shellcheck disable=SC2086
    run $args
    expect_status "$want"
    [ -s "$out" ] && fail "stdout not empty"
    [ "$(head -n1 "$err")" = "$first" ] || fail "first stderr line is not: $first"
  done
}

case $case_name in
devices)
  run devices
  expect_status 0
  expect_line "$out" '^TAG +KIND +ADDRESS +VENDOR +PRODUCT +SIZE +STATE +ARRAY +NAME$'
  expect_line "$out" '^257 +disk +0:0:0:0 +SIMDISK +SD2000W +2\.0 GB +optimal +- +System disk$'
  expect_line "$out" '^259 +disk +0:0:2:0 .* optimal +384 +Array member 1$'
  expect_line "$out" '^262 +spare .* spare +- +Hot spare$'
  expect_line "$out" '^384 +raid5 .* 17\.0 GB +optimal +- +Data$'
  [ "$(wc -l <"$out")" -eq 12 ] || fail "not a header and eleven objects"
  [ -s "$err" ] && fail "stderr not empty"
  run --json devices
  expect_status 0
  expect_json 'length == 11 and all(.[]; (.tag | type) == "number" and (.state.word | type) == "string")'
  expect_json '[.[] | select(.array == 384) | .tag] == [259, 260, 261]'
  expect_json '.[0] | .capacityMB == 2048 and .address == {controller: 0, channel: 0, id: 0, lun: 0}'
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
  expect_line "$err" '^Engine Ver: 3\.7A - 6/14/2024$'
  ;;
format)
  run format 258 --yes
  expect_status 0
  expect_stdout $'format of 258 complete\n'
  expect_no_line "$err" $'\r'
  run --json format 258 --yes --no-wait
  expect_status 0
  expect_json '. == {tag: 258, format: "started"}'
  ;;
format-refusals)
  expect_refusals <<'TABLE'
format 258|1|vrxctl: format needs --yes when not run from a terminal (format 258 (SIMDISK SD9100W, 8.5 GB)? Every block on it is lost.)
format 257 --yes|1|vrxctl: 257 holds a partition; use --force to go ahead anyway
format 513 --yes|1|vrxctl: 513 is protected; use --force to go ahead anyway
format 999 --yes|6|vrxctl: no object has the tag 999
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
trace)
  run --trace capacity 257
  expect_status 0
  expect_line "$err" '^trace: Engine version is valid$'
  expect_line "$err" '^trace: Device capacity: 2048$'
  run capacity 257
  expect_no_line "$err" '^trace:'
  ;;
usage)
  # A usage error: one line naming the fault, then the command's own usage line.
  expect_refusals <<'TABLE'
tur|1|vrxctl: missing TAG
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
  expect_stderr $'vrxctl: not a tag: \'+257\' (a tag is decimal or 0x hexadecimal, 1 to 0xFFFFFFFF)\nusage: vrxctl tur TAG\n'
  # The largest tag is a tag: the engine, not the parser, says it is unknown.
  run tur 0xFFFFFFFF
  expect_status 6
  ;;
help)
  run --help
  expect_status 0
  expect_line "$out" '^usage: vrxctl \[OPTIONS\] COMMAND \[ARGUMENTS\]$'
  expect_line "$out" '^  format TAG \[--yes\] \[--force\] \[--no-wait\] +low-level format'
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
  ;;
no-bridge)
  run --bridge /nonexistent/libvrxbridge.so status
  expect_status 2
  expect_stderr $'vrxctl: bridge library not found: /nonexistent/libvrxbridge.so\n'
  ;;
no-engine)
  VRX_REGISTRY_FILE=/nonexistent.reg run status
  expect_status 3
  expect_line "$err" '^vrxctl: engine not loaded, and the controller driver is not installed \(registry file /nonexistent.reg'
  ;;
*)
  echo "unknown case $case_name"; exit 2 ;;
esac
echo "PASS: $case_name"
