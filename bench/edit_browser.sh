#!/usr/bin/env bash
# The browser editor on a drawing of 10,000 items (bench/edit_browser.mjs):
# pointer move to the frame that shows the engine's answer, p50 and p95 over
# 1,000 moves, and the server's CPU per move.
# usage: bench/edit_browser.sh LAVIX [WORK_DIR]   (MOVES, ITEMS change the run)
# Needs node, npm and Debian's chromium (scripts/bootstrap.sh).
set -euo pipefail
lavix=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
work=${2:-$(dirname "$lavix")/edit_browser_bench}
items=${ITEMS:-10000}
mkdir -p "$work"

# A grid of short two-point polylines on the test drawing's paper.
python3 - "$here/../tests/data/edit_browser/blank.json" "$work/many.json" "$items" <<'PY'
import json, math, sys
d = json.load(open(sys.argv[1]))
n = int(sys.argv[3])
w, h = d["Measures"]["LabelWidth"], d["Measures"]["LabelHeight"]
cols = math.ceil(math.sqrt(n * w / h))
rows = math.ceil(n / cols)
black = {"R": 0, "G": 0, "B": 0, "A": 255}
items = []
for i in range(n):
    cx, cy = (i % cols + 0.5) * w / cols, (i // cols + 0.5) * h / rows
    dx = 0.35 * w / cols
    items.append({"Type": 4, "TypeName": "Polyline", "InID": i + 1, "ID": "Polyline%05d" % (i + 1), "Layer": 0,
                  "Angle": 0, "Color": black, "PenWidth": 0.1,
                  "Options": {"Visible": True, "Print": True, "Selectable": True, "Export": True},
                  "Points": [{"X": round(cx - dx, 3), "Y": round(cy, 3)}, {"X": round(cx + dx, 3), "Y": round(cy + dx / 2, 3)}],
                  "LineType": 0, "FromType": 0, "SizeFrom": 2.5, "FromColor": black, "ToType": 0, "SizeTo": 2.5,
                  "ToColor": black})
d["Items"] = items
json.dump(d, open(sys.argv[2], "w"))
PY

CHROMIUM=${CHROMIUM:-/usr/bin/chromium} "$here/../tests/edit_browser/edit_browser_test.sh" "$lavix" \
  "$here/../tests/edit_browser" "$work" "$work/many.json" "$here/edit_browser.mjs"
