#!/usr/bin/env bash
# Each --json document docs/vrxctl.md shows, checked against real output: the table's commands run
# in one vrxctl shell on the simulator's default scenario, and each answer must have the shape the
# document gives it (every name documented, none missing, each value of its type).
#   json_shapes_e2e.sh CASE VRXCTL   (HOST_JAR names the host classes' jar)
set -u
case_name=$1
vrxctl=$2
here=$(cd "$(dirname "$0")" && pwd)
doc=$here/../../docs/vrxctl.md
# shellcheck source=e2e_lib.sh
source "$here/e2e_lib.sh"

# The shapes: the JSON block after each "<!-- shape: NAME -->", as one object of definitions.
shapes() {
  awk '/^<!-- shape: / { name = $3; next }
       name != "" && /^```json/ { inside = 1; printf "\"%s\": ", name; next }
       inside && /^```/ { inside = 0; name = ""; print ","; next }
       inside { print }' "$doc" | sed '$ s/,$//' | { echo '{'; cat; echo '}'; } | jq -c .
}

# The table's rows between the markers: "command<TAB>shape" (the shape is the first code span of
# the second cell).
rows() {
  sed -n '/^<!-- documents -->$/,/^<!-- end of documents -->$/p' "$doc" | grep '^| `' |
    sed -E 's/^\| `([^`]*)` \| `([^`]*)`.*$/\1\t\2/'
}

# jq: the list of places where the value does not have the shape $s (empty when it has).
read -r -d '' checker <<'JQ'
def mismatches($s; $p):
  if ($s | type) == "string" then
    . as $v
    | [($s | split("|"))[] as $a
       | $v
       | if $a == "number" then (if type == "number" then [] else ["\($p): not a number"] end)
         elif $a == "text" then (if type == "string" then [] else ["\($p): not a text"] end)
         elif $a == "boolean" then (if type == "boolean" then [] else ["\($p): not a boolean"] end)
         elif $a == "null" then (if . == null then [] else ["\($p): not null"] end)
         elif $a == "any" then []
         elif $defs[0] | has($a) then mismatches($defs[0][$a]; $p)
         else ["\($p): the shape \($a) is not defined"] end] as $tries
    | if any($tries[]; length == 0) then [] elif ($tries | length) == 1 then $tries[0]
      else ["\($p): \(tojson | .[0:60]) is none of \($s)"] end
  elif ($s | type) == "array" then
    if type != "array" then ["\($p): not a list"]
    else [to_entries[] | .key as $i | .value | mismatches($s[0]; "\($p)[\($i)]")] | add // [] end
  elif type != "object" then ["\($p): not an object"]
  elif $s | has("*") then [to_entries[] | .key as $k | .value | mismatches($s["*"]; "\($p).\($k)")] | add // []
  else
    . as $v
    | ([$s | keys[]] - [keys[]] | map("\($p).\(.): missing"))
      + ([keys[]] - [$s | keys[]] | map("\($p).\(.): not documented"))
      + ([$s | to_entries[] | .key as $k | .value as $sub | select($v | has($k)) | $v[$k] | mismatches($sub; "\($p).\($k)")]
         | add // [])
  end;
mismatches($shape; "") | .[]
JQ

case $case_name in
json-shapes)
  shapes >"$work/shapes.json" || fail "the shapes of docs/vrxctl.md are no JSON"
  rows >"$work/rows"
  [ "$(wc -l <"$work/rows")" -ge 40 ] || fail "the table of documents lost its rows"
  cut -f1 "$work/rows" | sed "s|capture.jsonl|$here/fixtures/capture.jsonl|; s|vrxhost.jar|$HOST_JAR|" >"$work/script"
  run --json shell "$work/script"
  expect_status 0
  [ "$(wc -l <"$out")" -eq "$(wc -l <"$work/rows")" ] || fail "not one document per command"
  n=0
  while IFS=$'\t' read -r command shape; do
    n=$((n + 1))
    sed -n "${n}p" "$out" >"$work/document"
    # The cell is a shape written out, or the name of one.
    jq -e . >/dev/null 2>&1 <<<"$shape" || shape=$(jq -n --arg name "$shape" '$name')
    jq -r --slurpfile defs "$work/shapes.json" --argjson shape "$shape" "$checker" "$work/document" \
      >"$work/mismatches" 2>&1 || fail "jq failed on $command: $(cat "$work/mismatches")"
    if [ -s "$work/mismatches" ]; then
      echo "FAIL: vrxctl --json $command differs from its documented shape $shape:"
      cat "$work/mismatches"
      exit 1
    fi
  done <"$work/rows"
  ;;
*)
  echo "unknown case $case_name"; exit 2 ;;
esac
echo "PASS: $case_name"
