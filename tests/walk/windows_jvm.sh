#!/usr/bin/env bash
# The walk under a Windows JVM in wine, against this MinGW tree's DLLs:
#   windows_jvm.sh CONFIG CASE
#   reference  builds the Linux tree's reference lines (hotspot_walk.sh), or finds them up to date
#   walk       the whole walk; its lines must equal the Linux tree's, else the first that differs is shown
#   registry   nInit alone, the engine's directory read from the real registry: no key, an empty or a
#              wrong Path, a Path ending in a backslash, an engine library of the other bitness, and a
#              driver without an engine
#   capture    the capture walk with the shim in front of the simulator: its lines, and the exchanges
#              the shim recorded as vrxctl reads them back on Linux, must equal the Linux tree's
# CONFIG (written by the build) names the wine runner, the JVM, the files and the Linux tree.
# The settings (java, jar, bridge, ...) come from the CONFIG.
# shellcheck disable=SC2154
set -uo pipefail
config=$1 case_name=$2
# shellcheck source=/dev/null
. "$config"
# shellcheck source-path=SCRIPTDIR source=walk_lib.sh
. "$(dirname "$0")/walk_lib.sh"
reference=$reference_tree/tests/walk/reference
app_path_key='HKLM\Software\Microsoft\Windows\CurrentVersion\App Paths\vrxmgr.exe'
driver_key='HKLM\System\CurrentControlSet\Services\vrxi2o'
capture_key='HKLM\Software\vrxbridge\Capture'
work=$(mktemp -d)
trap 'unregister; rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*"
  exit 1
}

# The Windows path of a POSIX one: wine maps the root to drive Z.
winpath() { printf 'Z:%s' "${1//\//\\}"; }

in_wine() { "${wine_run[@]}" "$@"; }

# reg.exe acts on the registry view of the JVM's bitness (wine's reg may be of the other one).
case ${wine_run[2]} in
  win32) view=/reg:32 ;;
  *) view=/reg:64 ;;
esac

register() {
  printf '%s' "$1" >"$work/import.reg"
  in_wine reg import "$(winpath "$work/import.reg")" "$view" >/dev/null 2>&1 || fail "reg import of: $1"
}

unregister() {
  local key
  for key in "$app_path_key" "$driver_key" "$capture_key"; do in_wine reg delete "$key" "$view" /f >/dev/null 2>&1; done
  return 0
}

# jvm OUTPUT ARGUMENT...: the walk program under the Windows JVM, its lines (without the carriage
# returns) into OUTPUT.
jvm() {
  local output=$1 status=0
  shift
  in_wine "$jvm" -Xcheck:jni -cp "$(winpath "$jar");$(winpath "$host_jar")" vrxwalk.Walk "$@" \
    >"$work/raw" 2>"$work/stderr" || status=$?
  check_jvm_run "$status" "$work/stderr" "the walk under $jvm"
  tr -d '\r' <"$work/raw" >"$output"
}

# same_lines EXPECTED ACTUAL WHAT: the two files hold the same lines; else the first that differs.
same_lines() {
  awk -v actual="$2" -v what="$3" '
    function report(expected, got) {
      printf "FAIL: %s: line %d differs\n  Linux:   %s\n  Windows: %s\n", what, NR, expected, got
      failed = 1
      exit 1
    }
    { if ((getline line < actual) <= 0) report($0, "(no more lines)"); if (line != $0) report($0, line) }
    END {
      if (failed) exit 1
      if ((getline line < actual) > 0) { NR++; report("(no more lines)", line) }
      printf "%s: %d lines equal\n", what, NR
    }' "$1"
}

reference_lines() {
  [ -f "$reference_tree/CMakeCache.txt" ] ||
    fail "the Linux tree $reference_tree is not configured: cmake --preset dev && cmake --build --preset dev"
  "$cmake" --build "$reference_tree" --target vrx_walk_reference >"$work/build.log" 2>&1 ||
    { tail -n 40 "$work/build.log"; fail "the reference lines of $reference_tree could not be made"; }
  echo "reference lines: $(wc -l <"$reference/walk.txt") in $reference/walk.txt"
}

# same_jvm_lines EXPECTED ACTUAL WHAT: same_lines, and when they differ the end of what the JVM
# wrote on its standard error (the bridge's and the engine's reports go there).
same_jvm_lines() {
  same_lines "$@" && return
  echo "The end of the JVM's standard error:"
  tail -n 20 "$work/stderr" | cut -c 1-400
  exit 1
}

simulator_library() { printf '%s\\vrxeng32.dll' "$(winpath "$simulator_dir")"; }

# The bridge, the walk's library and the simulator, as the walk program's arguments.
walk_libraries() { printf '%s\n' "$(winpath "$bridge")" "$(winpath "$control")" "$(simulator_library)"; }

walk_lines() {
  register "$(registration "$(winpath "$simulator_dir")")"
  mapfile -t libraries < <(walk_libraries)
  jvm "$work/walk.txt" walk "${libraries[@]}" "$(winpath "$scenarios")"
  same_jvm_lines "$reference/walk.txt" "$work/walk.txt" "the walk"
}

# init_case NAME EXPECTED_LINE...: nInit(true) with the registry as the caller left it gives these lines.
init_case() {
  local name=$1
  shift
  printf '%s\n' "$@" >"$work/expected"
  jvm "$work/init.txt" init "$(winpath "$bridge")"
  same_lines "$work/expected" "$work/init.txt" "nInit, $name" || exit 1
  unregister
}

registry_cases() {
  local signature_not_found='nInit(true) jniTraceToLog "Cannot find a valid Engine signature" true'
  unregister
  init_case "no key" 'nInit(true) = 2'
  register "$(registration "")"
  init_case "empty Path" 'nInit(true) = 2' "$signature_not_found"
  register "$(registration 'C:\no\such\folder')"
  init_case "wrong Path" 'nInit(true) = 2' "$signature_not_found"
  register "$(registration "$(winpath "$simulator_dir")\\")"
  init_case "Path ending in a backslash" 'nInit(true) = 0' \
    'nInit(true) jniTraceToLog "Engine Ver: 3.7A - 6/14/2024" false' 'nInit(true) jniTrace "Engine version is valid"'
  if [ -n "$other_bitness_dir" ]; then
    register "$(registration "$(winpath "$other_bitness_dir")")"
    init_case "engine of the other bitness" 'nInit(true) = 2' \
      'nInit(true) jniTraceToLog "Engine Ver: 3.7A - 12/22/2026" false' \
      'nInit(true) jniTrace "Engine version is valid"' 'nInit(true) jniTraceToLog "Load of vrxeng32.dll failed!" true'
  else
    echo "note: no engine of the other bitness (its MinGW compiler was not found)"
  fi
  # The driver file in the system directory of the tree's wine prefix.
  local driver_file=${wine_run[1]}/drive_c/windows/system32/drivers/vrxwalk.sys
  mkdir -p "$(dirname "$driver_file")" && : >"$driver_file"
  in_wine reg add "$driver_key" "$view" /v ImagePath /d '\drivers\vrxwalk.sys' /f >/dev/null 2>&1 ||
    fail "reg add $driver_key"
  init_case "driver without an engine" 'nInit(true) = 1'
  rm -f "$driver_file"
}

capture_lines() {
  register "$(registration "$(winpath "$capture_dir")" "$(simulator_library)" "$(winpath "$work/capture.jsonl")")"
  mapfile -t libraries < <(walk_libraries)
  jvm "$work/capture-walk.txt" capture "${libraries[@]}"
  same_jvm_lines "$reference/capture-walk.txt" "$work/capture-walk.txt" "the capture walk"
  [ -s "$work/capture.jsonl" ] || fail "the capture shim wrote no capture file"
  capture_exchanges "$reference_tree/vrxctl" "$work/capture.jsonl" >"$work/exchanges.jsonl" ||
    fail "vrxctl capture show could not read the capture made under wine"
  same_lines "$reference/capture.jsonl" "$work/exchanges.jsonl" "the exchanges captured"
}

case $case_name in
  reference) reference_lines ;;
  walk) walk_lines ;;
  registry) registry_cases ;;
  capture) capture_lines ;;
  *) fail "unknown case $case_name" ;;
esac
