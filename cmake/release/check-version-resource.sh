#!/usr/bin/env bash
# Reads the version resource back from a built Windows DLL (windres decompiles it) and checks it:
# the numeric file and product versions, the version strings, the product name, a file description
# and the original file name.
#   check-version-resource.sh WINDRES DLL VERSION PRODUCT
set -euo pipefail
windres=$1 dll=$2 version=$3 product=$4

resource=$("$windres" --input-format=coff --output-format=rc --input="$dll" 2>&1) || {
  echo "$dll: windres cannot read it: $resource" >&2
  exit 1
}
IFS=. read -r major minor patch <<<"$version"
numeric="$major, $minor, $patch, 0"
failures=0
expect() {
  local what=$1 pattern=$2
  grep -Eq -- "$pattern" <<<"$resource" && return
  echo "$dll: the version resource lacks $what (/$pattern/)" >&2
  failures=$((failures + 1))
}
expect "a VERSIONINFO" '^[0-9]+ VERSIONINFO$'
expect "FILEVERSION $numeric" "^ FILEVERSION $numeric\$"
expect "PRODUCTVERSION $numeric" "^ PRODUCTVERSION $numeric\$"
expect "FileVersion $version" "VALUE \"FileVersion\", \"$version\"\$"
expect "ProductVersion $version" "VALUE \"ProductVersion\", \"$version\"\$"
expect "ProductName $product" "VALUE \"ProductName\", \"$product\"\$"
expect "a FileDescription" 'VALUE "FileDescription", "[^"]{8,}"$'
expect "OriginalFilename $(basename "$dll")" "VALUE \"OriginalFilename\", \"$(basename "$dll")\"\$"
[ "$failures" -eq 0 ] || exit 1
echo "$dll: version resource $version of $product"
