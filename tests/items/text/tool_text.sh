#!/bin/sh
# The drawing commands on a drawing of texts, a paragraph and rich text:
# conversions are lossless both ways, info counts every kind and warns of a
# font family that is not installed, and render draws every text where
# rsvg-convert can draw it.
# usage: tool_text.sh LAVIX DRAWING.json
set -eu
lavix=$1
drawing=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

. "$(dirname "$0")/../../host/round_trip.sh"
round_trip "$lavix" "$drawing" "$work"

"$lavix" info "$work/a.lvx" >"$work/info.json"
for count in '"Text": *2' '"Paragraph": *1' '"RichText": *1' '"item_count": *4'; do
  grep -Eq "$count" "$work/info.json" || { echo "info lacks $count"; cat "$work/info.json"; exit 1; }
done
if grep -q 'not installed' "$work/info.json"; then echo "info warns of installed fonts"; cat "$work/info.json"; exit 1; fi

sed 's/"Times New Roman"/"No Such Family"/' "$drawing" >"$work/missing.json"
"$lavix" info "$work/missing.json" | grep -q 'font family not installed: \\"No Such Family\\"' ||
  { echo "info does not warn of a missing family"; "$lavix" info "$work/missing.json"; exit 1; }

for source in "$drawing" "$work/a.lvx"; do
  "$lavix" render "$source" -o "$work/drawing.svg"
  for element in '>Lavix &amp; &lt;text&gt;</text>' 'transform="rotate(-90' '<tspan' '>centred</tspan>' \
                 'font-style="italic"' 'text-decoration="underline"' '<rect'; do
    grep -q -- "$element" "$work/drawing.svg" || { echo "render lacks $element"; cat "$work/drawing.svg"; exit 1; }
  done
  rsvg-convert -o "$work/drawing.png" "$work/drawing.svg"
  test -s "$work/drawing.png"
done
echo "tool text kinds passed"
