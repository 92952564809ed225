#!/usr/bin/env bash
# The typed-API example of docs/java.md, run the way its reader runs it: the command lines of the
# document, as they stand there, from the source directory; then its exit status, stderr and stdout.
#   example_api.sh SOURCE_DIR BUILD_DIR
# The lines name build/dev; a test of another build tree runs them with that tree in its place.
source "$(dirname "$0")/doc_example.sh"
run_example "$1" "$2" "typed API example" build/example-api

[ "$(head -n 1 "$out")" = "connected: engine 3.7A, driver 3.7A, Linux 5.10" ] || fail "the first line is not the start"
expect_line 'controller 256: VRX-4100 RAID, 4 bus\(es\), battery OK, alarm ENABLED'
# The controller without a battery must not show the battery of the one before.
expect_line 'controller 512: VRX-2100 RAID, 1 bus\(es\), no battery, alarm NONE'
expect_line 'disk 257: SD2000W, 2048 MB, optimal'
expect_line 'disk 259: SD9100W, 8683 MB, optimal, in array 384'
expect_line 'refused: disk 259 is already a member of array 384'
expect_line 'created array 385 over disks 514 and 515'

# The build as the job follows it: percentages that only grow, then done and the array optimal.
sed -n 's/^build of 385: \([0-9]*\)%$/\1/p' "$out" >"$work/percentages"
[ "$(wc -l <"$work/percentages")" -gt 1 ] || fail "no build progress"
sort -n -u "$work/percentages" | cmp -s - "$work/percentages" || fail "the percentages do not grow"
[ "$(grep -A1 '^build of 385: [0-9]*%$' "$out" | tail -n 1)" = "build of 385: done" ] || fail "the build does not end"
expect_line 'array 385: RAID 1 "Example", 8683 MB, optimal'

expect_line '  NOTE 385: RAID-1 array 385 created'
expect_line '  TASK_STARTED 385: Example build started'
expect_line '  TASK_ENDED 385: Example build complete'
expect_line 'array 385: [1-9][0-9]* reads, [1-9][0-9]* writes'
expect_line 'deleted array 385'
[ "$(tail -n 1 "$out")" = "disconnected" ] || fail "the last line is not the disconnect"
echo "PASS: the typed-API example of docs/java.md"
