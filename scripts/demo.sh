#!/usr/bin/env bash
# The lavix tool's main job, as `make run` shows it.
set -euo pipefail
lavix=${1:-build/release/tools/lavix}
"$lavix" --version
"$lavix" messages --count
# Render the sample drawing to SVG.
out=${LAVIX_DEMO_OUT:-build/demo}
mkdir -p "$out"
"$lavix" render examples/house.json -o "$out/house.svg"
