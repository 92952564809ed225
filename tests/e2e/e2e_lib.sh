# The helpers of the vrxctl end-to-end scripts, sourced once they have set $vrxctl: a work directory
# removed at exit, vrxctl run the way a user does, then checks of stdout, stderr and the exit status.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
out=$work/stdout err=$work/stderr

fail() { echo "FAIL: $*"; echo "--- command: ${last_command:-}"; echo "--- stdout"; cat "$out"; echo "--- stderr"; cat "$err"; exit 1; }
run() { last_command="vrxctl $*"; "$vrxctl" "$@" >"$out" 2>"$err" </dev/null; status=$?; }
expect_status() { [ "$status" -eq "$1" ] || fail "exit status $status, wanted $1"; }
# vrxctl shell with these lines on stdin: one process, so each line sees what the one before did.
run_shell() {
  last_command="vrxctl shell <<< $*"
  printf '%s\n' "$@" | "$vrxctl" shell >"$out" 2>"$err"; status=$?
}
# The whole stream, exactly.
expect_stdout() { diff -u <(printf '%s' "$1") "$out" >/dev/null || fail "stdout differs from: $1"; }
expect_stderr() { diff -u <(printf '%s' "$1") "$err" >/dev/null || fail "stderr differs from: $1"; }
# Stdout less its final line feeds, as $(...) gives it.
expect_text() { [ "$(cat "$out")" = "$1" ] || fail "stdout is not: $1"; }
expect_line() { grep -Eq -- "$2" "$1" || fail "no line matching /$2/ in $(basename "$1")"; }
expect_no_line() { grep -Eq -- "$2" "$1" && fail "a line matches /$2/ in $(basename "$1")"; return 0; }
# A jq test on stdout that must give true.
expect_json() { jq -e "$1" "$out" >/dev/null || fail "stdout JSON fails: $1"; }
# "ARGUMENTS|STATUS|STDOUT" for the commands that answer, "ARGUMENTS|STATUS|STDERR LINE 1" for refusals.
expect_answers() {
  local args want text
  while IFS='|' read -r args want text; do
    [ -n "$args" ] || continue
    # shellcheck disable=SC2086
    run $args
    expect_status "$want"
    if [ "$want" -eq 0 ]; then
      expect_text "$text"
      [ -s "$err" ] && fail "stderr not empty"
    else
      [ -s "$out" ] && fail "stdout not empty"
      [ "$(head -n1 "$err")" = "$text" ] || fail "first stderr line is not: $text"
    fi
  done
}
# A table of refusals only: "ARGUMENTS|STATUS|STDERR LINE 1", stdout empty.
expect_refusals() { expect_answers; }
