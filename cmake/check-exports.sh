#!/usr/bin/env bash
# Checks the export table of a Windows DLL: every required name must be exported exactly as it is
# written (no leading underscore, no @N), since a Windows JVM and the bridge look names up as such.
# Also checks that the DLL imports no MinGW run-time DLL: it must load on a host without them.
#   check-exports.sh OBJDUMP DLL [--name NAME]... [--defined REGEX FILE...]
# --defined requires every name matching REGEX that one of the files defines or declares (a match
# followed by an opening parenthesis), so new functions are checked without editing a list.
set -euo pipefail
objdump=$1 dll=$2
shift 2

required=()
while [ $# -gt 0 ]; do
  case $1 in
    --name) required+=("$2"); shift 2 ;;
    --defined)
      regex=$2
      shift 2
      mapfile -t -O "${#required[@]}" required < <(grep -ohE "\\b($regex)[[:space:]]*\\(" "$@" | tr -d '( \t' | sort -u)
      shift $# ;;
    *) echo "check-exports: unknown argument $1" >&2; exit 2 ;;
  esac
done
if [ "${#required[@]}" -eq 0 ]; then
  echo "check-exports: no names to check for $dll" >&2
  exit 2
fi

dump=$("$objdump" -p "$dll")
# The names of the "[Ordinal/Name Pointer] Table" section.
exports=$(sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/s/^[[:space:]]*\[[[:space:]]*[0-9]*\] //p' <<<"$dump")
failures=0
runtime_imports=$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$dump" | grep -iE '^(libstdc\+\+|libgcc|libwinpthread)' || true)
for import in $runtime_imports; do
  echo "$dll: imports the run-time DLL $import (link it statically)" >&2
  failures=$((failures + 1))
done
for name in "${required[@]}"; do
  grep -qxF "$name" <<<"$exports" && continue
  decorated=$(grep -E "^_?${name}(@[0-9]+)?$" <<<"$exports" || true)
  if [ -n "$decorated" ]; then
    echo "$dll: $name is exported decorated, as $decorated" >&2
  else
    echo "$dll: $name is not exported" >&2
  fi
  failures=$((failures + 1))
done
[ "$failures" -eq 0 ] || exit 1
echo "$dll: all ${#required[@]} names exported undecorated, no run-time DLL imported"
