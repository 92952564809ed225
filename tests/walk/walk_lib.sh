# shellcheck shell=bash
# What the walk's two runners share (sourced by hotspot_walk.sh and windows_jvm.sh, after the
# build's CONFIG, which sets jvm_failure_pattern).
# shellcheck disable=SC2154

# registration DIRECTORY [ENGINE CAPTURE_FILE]: a .reg text that registers DIRECTORY as the engine's
# and, with ENGINE and CAPTURE_FILE, gives the capture shim its settings. The .reg format serves
# both the bridge's registry file on Linux and `reg import` on Windows.
registration() {
  printf 'REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\vrxmgr.exe]\r\n'
  printf '"Path"=%s\r\n' "$(reg_string "$1")"
  if [ $# -eq 3 ]; then
    printf '\r\n[HKEY_LOCAL_MACHINE\\Software\\vrxbridge\\Capture]\r\n'
    printf '"Engine"=%s\r\n"File"=%s\r\n' "$(reg_string "$2")" "$(reg_string "$3")"
  fi
}

# A .reg string value: quoted, backslashes and quotes escaped.
reg_string() {
  local value=${1//\\/\\\\}
  printf '"%s"' "${value//\"/\\\"}"
}

# capture_exchanges VRXCTL FILE: the exchanges of a capture file's runs as vrxctl reads them back,
# one JSON object a line, without their times (no two runs share them).
capture_exchanges() {
  "$1" capture show --json "$2" | jq -c '.runs[].exchanges[] | del(.ms)'
}

# check_jvm_run STATUS STDERR_FILE WHAT: fails, showing the JVM's standard error, when the run ended
# with a nonzero status or the JVM reported a misuse of JNI or a failed lookup ($jvm_failure_pattern,
# from the build's configuration).
check_jvm_run() {
  if [ "$1" -ne 0 ] || grep -Eq "$jvm_failure_pattern" "$2"; then
    echo "FAIL: $3 (exit status $1); the end of the JVM's standard error:"
    tail -n 40 "$2" | cut -c 1-400
    exit 1
  fi
}
