#!/bin/sh
# `lavix barcode -o FILE`: the file appears whole, a failure leaves an
# existing file as it was and no temporary file behind, and a text too long
# for any symbol changes nothing.
# usage: barcode_tool_file.sh LAVIX
lavix=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "$1"; exit 1; }

"$lavix" barcode datamatrix "Lavix" -o "$dir/dm.svg" || fail "datamatrix to a file failed"
grep -q "</svg>" "$dir/dm.svg" || fail "the SVG file is not complete"
grep -q 'width="[0-9.]*mm" height="[0-9.]*mm" viewBox="0 0 ' "$dir/dm.svg" || fail "no size in mm with a viewBox"

# The same output to standard output, with "-o -".
"$lavix" barcode datamatrix "Lavix" -o - > "$dir/stdout.svg" || fail "-o - failed"
cmp -s "$dir/dm.svg" "$dir/stdout.svg" || fail "-o - differs from the file"

echo "keep" > "$dir/old.svg"
long=$(head -c 2000 /dev/zero | tr '\0' x)
"$lavix" barcode datamatrix "$long" -o "$dir/old.svg" 2> "$dir/err"
[ $? -eq 2 ] || fail "a text too long should exit 2"
grep -q "MakeCodeword Error" "$dir/err" || fail "the message should name the failure: $(cat "$dir/err")"
[ "$(cat "$dir/old.svg")" = "keep" ] || fail "the old file was changed"

"$lavix" barcode qrcode "x" -o "$dir/missing/x.svg" 2> "$dir/err"
[ $? -eq 1 ] || fail "an unwritable path should exit 1"
[ -z "$(ls "$dir" | grep tmp)" ] || fail "a temporary file was left behind"
exit 0
