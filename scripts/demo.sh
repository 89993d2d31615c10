#!/usr/bin/env bash
# The lavix tool's main job, as `make run` shows it.
set -euo pipefail
lavix=${1:-build/release/tools/lavix}
"$lavix" --version
"$lavix" messages --count
