#!/usr/bin/env bash
# Installs the Debian packages that the build and the tests need, when they are missing.
#   scripts/setup.sh             the native build: GCC and Clang, CMake, JDK, JUnit 5, JSON, test and benchmark
#                                libraries, the tools that make and check the .deb (man-db reads vrxctl's
#                                manual page), jq (the suites read JSON with it), and Prometheus with promtool
#                                and curl (the monitoring suite)
#   scripts/setup.sh --windows   also the MinGW cross compilers and wine (32- and 64-bit)
# As root it installs what is missing; otherwise it prints the one apt-get line needed and fails
# (for --windows it warns instead, and the Windows suites are skipped).
set -euo pipefail

native=(cmake make g++ clang openjdk-17-jdk-headless junit5 nlohmann-json3-dev googletest libbenchmark-dev dpkg-dev unzip jq
  man-db prometheus curl)
windows=(g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix binutils-mingw-w64-i686
         binutils-mingw-w64-x86-64 wine wine64 wine32:i386)

want_windows=false
[ "${1:-}" = "--windows" ] && want_windows=true

missing_of() {
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || printf '%s\n' "$p"
  done
}

install() {
  if [[ " $* " == *":i386 "* ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
    dpkg --add-architecture i386
  fi
  apt-get update -q
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "$@"
}

mapfile -t missing < <(missing_of "${native[@]}")
if $want_windows; then mapfile -t -O "${#missing[@]}" missing < <(missing_of "${windows[@]}"); fi
[ "${#missing[@]}" -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  install "${missing[@]}"
  exit 0
fi

echo "Missing Debian packages. Install them with:" >&2
echo "  sudo apt-get install -y ${missing[*]}" >&2
mapfile -t native_missing < <(missing_of "${native[@]}")
if [ "${#native_missing[@]}" -eq 0 ]; then
  echo "(only the Windows tools are missing: the Windows suites will be skipped)" >&2
  exit 0
fi
exit 1
