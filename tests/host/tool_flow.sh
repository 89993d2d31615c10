#!/bin/sh
# The drawing commands end to end on the sample drawing: conversions are
# lossless both ways, render gives an SVG a real renderer accepts, new
# writes what info reads back, and a failed command leaves its output alone.
# usage: tool_flow.sh LAVIX EXAMPLES_DIR
set -eu
lavix=$1
examples=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

. "$(dirname "$0")/round_trip.sh"
round_trip "$lavix" "$examples/house.json" "$work"

"$lavix" info "$work/a.lvx" >"$work/info.json"
grep -q '"mode": *"drawing"' "$work/info.json"
grep -q '"Polyline": *7' "$work/info.json"
grep -q '"format": *"binary"' "$work/info.json"

"$lavix" render "$work/a.lvx" -o "$work/house.svg"
grep -q 'viewBox="0 0 120 95"' "$work/house.svg"
# The renderer is an oracle the bootstrap installs (librsvg2-bin): its absence fails.
rsvg-convert -o "$work/house.png" "$work/house.svg"
test -s "$work/house.png"

for mode in labelling flowchart drawing interactive; do
  "$lavix" new --mode "$mode" -o "$work/$mode.lvx"
  "$lavix" info "$work/$mode.lvx" | grep -q "\"mode\": *\"$mode\""
done
"$lavix" new --mode drawing --units ft -o "$work/feet.json"
"$lavix" info "$work/feet.json" | grep -q '"units": *"ft"'

# Damaged binaries: refused with status 2 and one line on stderr.
refused() {
  if "$lavix" "$@" >/dev/null 2>"$work/err"; then echo "accepted: $*"; exit 1; else status=$?; fi
  test "$status" -eq 2 || { echo "status $status for: $*"; exit 1; }
  test "$(wc -l <"$work/err")" -eq 1 || { cat "$work/err"; exit 1; }
}
size=$(wc -c <"$work/a.lvx")
for keep in 0 5 12 $((size / 2)) $((size - 1)); do
  head -c "$keep" "$work/a.lvx" >"$work/cut.lvx"
  refused info "$work/cut.lvx"
done
cat "$work/a.lvx" "$work/a.lvx" >"$work/twice.lvx"
refused convert "$work/twice.lvx" "$work/never.json"
test ! -e "$work/never.json"
rm -f "$work"/cut.lvx "$work"/twice.lvx "$work/err"

echo keep >"$work/keep.svg"
printf '{"Items": [' >"$work/broken.json"
if "$lavix" render "$work/broken.json" -o "$work/keep.svg" 2>/dev/null; then exit 1; fi
test "$(cat "$work/keep.svg")" = keep
test "$(ls -A "$work" | grep -c '^\.')" -eq 0   # no temporary files left
echo "tool flow passed"
