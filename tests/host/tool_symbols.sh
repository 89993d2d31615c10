#!/bin/sh
# `lavix symbols` as a user runs it: a library built from JSON definitions,
# listed, a symbol drawn (rsvg-convert renders it), placed in a new drawing
# and in a binary one, and moved back from the drawing into a new library;
# bad input exits 2 with one line and leaves the library file as it was.
# usage: tool_symbols.sh LAVIX DEFINITIONS.json
set -eu
lavix=$1
definitions=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "$1"; exit 1; }

"$lavix" symbols add "$work/lib.lvxsym" "$definitions" --name Engineering >"$work/out"
"$lavix" symbols list "$work/lib.lvxsym" >"$work/list"
grep -q '^library Engineering: 6 symbols' "$work/list" || fail "list: $(cat "$work/list")"
grep -q 'Valve  \[Engineering/Process\]  mm  8 elements  2 link points' "$work/list" || fail "list: $(cat "$work/list")"

"$lavix" symbols show "$work/lib.lvxsym" pump -o "$work/pump.svg" >/dev/null
grep -q '<path d=' "$work/pump.svg" || fail "show draws no path"
rsvg-convert -o "$work/pump.png" "$work/pump.svg"
test -s "$work/pump.png"

"$lavix" symbols extract "$work/lib.lvxsym" Valve --into "$work/plant.json" --at 20,30 --scale 2 --angle 90 >/dev/null
"$lavix" symbols extract "$work/lib.lvxsym" "{8C4D2B7A-1E3F-4A56-B789-2C3D4E5F6A72}" --into "$work/plant.json" --at 60,30 >/dev/null
"$lavix" convert "$work/plant.json" "$work/plant.lvx" >/dev/null
"$lavix" info "$work/plant.lvx" | grep -Eq '"Symbol": *2' || fail "info does not count two symbols"
"$lavix" render "$work/plant.lvx" -o "$work/plant.svg" >/dev/null
rsvg-convert -o "$work/plant.png" "$work/plant.svg"

"$lavix" symbols add "$work/back.lvxsym" "$work/plant.lvx" >/dev/null
"$lavix" symbols list "$work/back.lvxsym" | grep -q ': 2 symbols' || fail "the drawing's two symbols are not moved back"

cp "$work/lib.lvxsym" "$work/before"
printf 'garbage' >"$work/bad.json"
set +e
"$lavix" symbols add "$work/lib.lvxsym" "$work/bad.json" 2>"$work/err"; rc=$?
set -e
[ "$rc" = 2 ] || fail "bad source: exit $rc"
[ "$(wc -l <"$work/err")" = 1 ] || fail "bad source: $(cat "$work/err")"
cmp -s "$work/lib.lvxsym" "$work/before" || fail "a refused add changed the library"
head -c 40 "$work/lib.lvxsym" >"$work/cut.lvxsym"
set +e
"$lavix" symbols list "$work/cut.lvxsym" 2>"$work/err"; rc=$?
"$lavix" symbols show "$work/lib.lvxsym" Compressor 2>>"$work/err"; rc2=$?
"$lavix" symbols frobnicate x 2>>"$work/err"; rc3=$?
set -e
[ "$rc" = 2 ] && [ "$rc2" = 2 ] && [ "$rc3" = 1 ] || fail "exits $rc $rc2 $rc3: $(cat "$work/err")"
echo ok
