#!/bin/sh
# The drawing commands on drawings that hold item kinds this build does not
# implement (rank, level, nutri-score, table, package) among built ones: every
# conversion gives back the same bytes, info lists each as "kept, not
# drawn", render leaves them out, and the print settings travel along
# (the label count stays 1: the binary print record has no place for it).
# usage: tool_kept.sh LAVIX DRAWING.json ONE_TEXT.json
set -eu
lavix=$1
drawing=$2
one_text=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The tool's own JSON form first: the hand-written file spaces its text
# otherwise.
"$lavix" convert "$drawing" "$work/canon.json"
. "$(dirname "$0")/round_trip.sh"
round_trip "$lavix" "$work/canon.json" "$work"
cmp "$work/canon.json" "$work/a.json"           # JSON -> binary -> JSON
"$lavix" convert "$work/canon.json" "$work/again.json"
cmp "$work/canon.json" "$work/again.json"       # JSON -> JSON
"$lavix" convert "$work/a.lvx" "$work/again.lvx"
cmp "$work/a.lvx" "$work/again.lvx"             # binary -> binary

for value in '"Text": *"Grüße, 世界"' '"KeptRecord": *"AQIDBAUG/w=="' '"Lines": *\[' '"Symbol": *"\{6B29FC40' \
             '"Data": *"iVBORw0KGgo="' '"Repetition": *3' '"PrinterOrientation": *1'; do
  grep -Eq "$value" "$work/a.json" || { echo "the converted drawing lost $value"; exit 1; }
done

"$lavix" info "$work/a.lvx" >"$work/info.json"
kept=$(grep -c '"kept, not drawn"' "$work/info.json" || true)
[ "$kept" -eq 5 ] || { echo "info lists $kept items as kept, not drawn, expected 5"; cat "$work/info.json"; exit 1; }
for entry in '"Rank002"' '"Arc003"' '"NutriScore005"' '"Symbol006"' '"Dimension007"' '"item_count": *7'; do
  grep -Eq "$entry" "$work/info.json" || { echo "info lacks $entry"; cat "$work/info.json"; exit 1; }
done

for source in "$work/canon.json" "$work/a.lvx"; do
  "$lavix" render "$source" -o "$work/drawing.svg"
  grep -q 'id="Line001"' "$work/drawing.svg" || { echo "render lacks the line"; exit 1; }
  grep -q 'id="Rectangle004"' "$work/drawing.svg" || { echo "render lacks the rectangle"; exit 1; }
  if grep -Eq 'Rank002|Arc003|NutriScore005|Symbol006|Dimension007' "$work/drawing.svg"; then
    echo "render drew a kept item"
    exit 1
  fi
done

# The smallest case: a file holding one item of a kind not built loads, converts and says so.
"$lavix" info "$one_text" | grep -q '"kept, not drawn"' || { echo "one text: not listed as kept"; exit 1; }
"$lavix" convert "$one_text" "$work/one.lvx"
"$lavix" convert "$work/one.lvx" "$work/one.json"
grep -Eq '"Type": *21' "$work/one.json" || { echo "one text: lost its item"; exit 1; }
echo "tool kept kinds passed"
