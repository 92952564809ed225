#!/usr/bin/env bash
# vrxctl run as its own process against the simulator: vrxctl_e2e.sh CASE VRXCTL
set -u
case_name=$1
vrxctl=$2
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT

fail() { echo "FAIL: $*"; echo "--- stdout"; cat "$out"; echo "--- stderr"; cat "$err"; exit 1; }
run() { "$vrxctl" "$@" >"$out" 2>"$err"; status=$?; }
expect_status() { [ "$status" -eq "$1" ] || fail "exit status $status, wanted $1"; }
expect_line() { grep -Eq -- "$2" "$1" || fail "no line matching /$2/ in $1"; }

case $case_name in
devices)
  run devices
  expect_status 0
  expect_line "$out" '^Engine Ver: 3\.'
  expect_line "$out" '^Engine connected$'
  expect_line "$out" '^0x00000101 \(257\) +0:0:0:0 +SIMDISK +SD2000W +2048 MB +optimal$'
  expect_line "$out" '^0x00000107 \(263\) +0:1:2:0 +SIMDISK +SD4K2000 +2048 MB'
  [ "$(grep -c '^0x' "$out")" -ge 5 ] || fail "fewer than five devices listed"
  ;;
format)
  run format 258
  expect_status 0
  expect_line "$out" '100%'
  expect_line "$out" '^Formatted 0x00000102 \(258\)$'
  # The disk is ready again afterwards.
  run tur 258
  expect_status 0
  ;;
trace)
  run --trace capacity 257
  expect_status 0
  expect_line "$err" '^trace: Engine version is valid$'
  expect_line "$err" '^trace: Device capacity: 2048$'
  run capacity 257
  grep -q '^trace:' "$err" && fail "traces printed without --trace"
  ;;
usage)
  run device
  expect_status 1
  expect_line "$err" '^usage: vrxctl'
  ;;
no-bridge)
  run --bridge /nonexistent/libvrxbridge.so status
  expect_status 2
  [ -s "$err" ] || fail "no message on standard error"
  ;;
no-engine)
  VRX_REGISTRY_FILE=/nonexistent.reg run status
  expect_status 3
  [ -s "$err" ] || fail "no message on standard error"
  ;;
*)
  echo "unknown case $case_name"; exit 2 ;;
esac
echo "PASS: $case_name"
