#!/usr/bin/env bash
# The lavix tool's main job, as `make run` shows it: a Mermaid flowchart
# laid out as a drawing and written as SVG (and as a drawing file, whose
# contents `lavix info` lists), then a drawing file rendered to SVG.
set -euo pipefail
lavix=${1:-build/release/tools/lavix}
out=${LAVIX_DEMO_OUT:-build/demo}
mkdir -p "$out"
"$lavix" --version
"$lavix" diagram render examples/diagrams/order_flow.mmd -o "$out/order_flow.svg"
"$lavix" diagram render examples/diagrams/order_flow.mmd -o "$out/order_flow.lvx"
"$lavix" info "$out/order_flow.lvx"
"$lavix" render examples/house.json -o "$out/house.svg"
echo "wrote $out/order_flow.svg and $out/house.svg"
