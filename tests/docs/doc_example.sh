# What the tests of docs/java.md's examples share (sourced): the command lines the document gives
# between its markers, run the way its reader runs them, from the source directory; then checks of
# the exit status, stderr and stdout. The lines name build/dev; a test of another build tree runs
# them with that tree in its place.
#   run_example SOURCE_DIR BUILD_DIR MARKER CLASSES
# MARKER: the name of "<!-- commands: MARKER -->"; CLASSES: the directory the lines compile the
# example into, replaced by a scratch directory. Leaves the output in $out.
set -uo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
out=$work/out

fail() {
  echo "FAIL: $*"
  for stream in out err; do
    [ -f "$work/$stream" ] && { echo "--- std$stream"; cat "$work/$stream"; }
  done
  exit 1
}

expect_line() { grep -Eqx -- "$1" "$out" || fail "no line /$1/"; }

run_example() {
  local source_dir=$1 build_dir=$2 marker=$3 classes=$4
  sed -n "/^<!-- commands: $marker -->\$/,/^<!-- end of commands -->\$/{/^    /s/^    //p}" \
    "$source_dir/docs/java.md" | sed -e "s|$classes|$work/classes|g" -e "s|build/dev/|$build_dir/|g" \
    >"$work/commands.sh"
  [ "$(wc -l <"$work/commands.sh")" -eq 2 ] ||
    fail "docs/java.md does not give the two command lines of the $marker: $(cat "$work/commands.sh")"
  (cd "$source_dir" && sh -e "$work/commands.sh") >"$out" 2>"$work/err"
  local status=$?
  [ "$status" -eq 0 ] || fail "exit status $status, wanted 0"
  [ ! -s "$work/err" ] || fail "stderr is not empty"
}
