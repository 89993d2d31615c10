#!/bin/sh
# The drawing commands on a drawing of the newer item kinds (flowchart
# shapes with links, closed shapes, barcodes): conversions are lossless both
# ways, info counts every kind, and render gives an SVG that rsvg-convert
# draws.
# usage: tool_kinds.sh LAVIX DRAWING.json
set -eu
lavix=$1
drawing=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

. "$(dirname "$0")/round_trip.sh"
round_trip "$lavix" "$drawing" "$work"

"$lavix" info "$work/a.lvx" >"$work/info.json"
for count in '"FlowDiagram": *4' '"Link": *3' '"Rectangle": *1' '"Circle": *1' '"Ellipse": *1' \
             '"Polygon": *1' '"Sector": *1' '"Bezier": *1' '"QRCode": *1' '"Barcode": *1' '"item_count": *15'; do
  grep -Eq "$count" "$work/info.json" || { echo "info lacks $count"; cat "$work/info.json"; exit 1; }
done

for source in "$drawing" "$work/a.lvx"; do
  "$lavix" render "$source" -o "$work/drawing.svg"
  for element in '<polygon' '<rect' '<circle' '<ellipse' '<path' '<line' 'transform="translate(' '>Order</text>'; do
    grep -q -- "$element" "$work/drawing.svg" || { echo "render lacks $element"; exit 1; }
  done
  # The renderer is an oracle the bootstrap installs (librsvg2-bin): its absence fails.
  rsvg-convert -o "$work/drawing.png" "$work/drawing.svg"
  test -s "$work/drawing.png"
done
echo "tool kinds passed"
