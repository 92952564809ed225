#!/usr/bin/env bash
# The bare-natives example of docs/java.md, run the way its reader runs it: the command lines of the
# document, as they stand there, from the source directory; then its exit status, stderr and stdout.
#   example_natives.sh SOURCE_DIR BUILD_DIR
# The lines name build/dev; a test of another build tree runs them with that tree in its place.
source "$(dirname "$0")/doc_example.sh"
run_example "$1" "$2" "natives example" build/example-natives

[ "$(head -n 1 "$out")" = "engine ready, connected" ] || fail "the first line is not the start"
expect_line 'controller 256: VRX-4100 RAID, firmware 3\.7A-1022, 4 channel\(s\), battery'
# The controller without a battery must not show the battery of the one before.
expect_line 'controller 512: VRX-2100 RAID, firmware 3\.7A-1022, 1 channel\(s\), no battery'
expect_line 'disk 257: SD2000W, 2048 MB'
expect_line 'mirror [0-9]+ of disks [0-9]+ and [0-9]+ on controller [0-9]+'
array=$(sed -n 's/^mirror \([0-9]*\) .*/\1/p' "$out")

# The build as the poll reports it: percentages that only grow, then the array's own state.
grep -Eo '^building: [0-9]+%$' "$out" | grep -Eo '[0-9]+' >"$work/percentages"
[ -s "$work/percentages" ] || fail "no build progress"
sort -n -u "$work/percentages" | cmp -s - "$work/percentages" || fail "the percentages do not grow"
[ "$(grep -A1 '^building: ' "$out" | tail -n 1)" = "built: main status 0" ] || fail "the build does not end optimal"

expect_line "  type 2, category 0: RAID-1 array $array created"
expect_line '  type 9, category 3: Example build started'
expect_line '  type 10, category 3: Example build complete'
expect_line "array $array: [0-9]+ reads, [0-9]+ writes; controller [0-9]+: [0-9]+ commands"
expect_line "deleted $array, gone"
[ "$(tail -n 1 "$out")" = "disconnected (2 controllers, $(grep -c '^disk ' "$out") disks seen)" ] ||
  fail "the last line is not the disconnect"
echo "PASS: the bare-natives example of docs/java.md"
