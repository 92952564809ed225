#!/usr/bin/env bash
# Checks the export table of a Windows DLL: every required name must be exported exactly as it is
# written (no leading underscore, no @N), since a Windows JVM and the bridge look names up as such.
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

# The names of the "[Ordinal/Name Pointer] Table" section of objdump -p.
exports=$("$objdump" -p "$dll" | sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/s/^[[:space:]]*\[[[:space:]]*[0-9]*\] //p')

failures=0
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
echo "$dll: all ${#required[@]} names exported undecorated"
