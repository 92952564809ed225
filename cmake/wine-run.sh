#!/usr/bin/env bash
# The emulator of the MinGW build trees: runs a Windows program under wine in the tree's own prefix.
#   wine-run.sh PREFIX ARCH PROGRAM [ARG...]   runs it; the prefix is made first when there is none
#   wine-run.sh PREFIX ARCH --fresh            makes the prefix anew (the test step does this first)
# ARCH is win32 (a 32-bit prefix: no WoW64 registry views to get in the way) or win64.
set -euo pipefail
prefix=$1 arch=$2
shift 2

export WINEPREFIX=$prefix WINEARCH=$arch WINEDEBUG=-all
# No Mono or Gecko install dialogs in a new prefix.
export WINEDLLOVERRIDES="mscoree,mshtml="

ready_mark=$prefix/.vrx-ready

make_prefix() {
  # Stop the server still lingering over an old prefix before it goes.
  if [ -d "$prefix" ]; then wineserver -k 2>/dev/null || true; fi
  rm -rf "$prefix"
  wineboot -i >/dev/null 2>&1
  # wineboot returns before the server has written the registry to disk.
  wineserver -w
  touch "$ready_mark"
}

# The server and wine's own service processes stay up a while after the last program ends, and
# when a test program starts them they keep its output open: ctest then waits for them. So they are
# started here, apart from our descriptors (neither the lock nor the caller's output), and kept a
# minute after the last program: one set serves the whole test run. Nothing happens when the
# server runs already.
start_server() {
  if wineserver -p60 </dev/null >/dev/null 2>&1 9>&-; then
    wine wineboot </dev/null >/dev/null 2>&1 9>&-
  fi
}

# One prefix per build tree, made once even when ctest starts many programs at the same time.
exec 9>"$prefix.lock"
flock 9
if [ "${1:-}" = "--fresh" ]; then
  make_prefix
  exit 0
fi
[ -e "$ready_mark" ] || make_prefix
start_server
flock -u 9
exec 9>&-

exec wine "$@"
