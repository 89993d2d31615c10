#!/usr/bin/env bash
# Runs the official MCP SDK client against `lavix mcp serve`.
# usage: sdk_client_test.sh LAVIX CLIENT_DIR WORK_DIR JOBS_JSON|SCRIPT.mjs
# With a jobs file the client runs client.mjs over those jobs and their
# exports are read back; with a script of the client folder, that script.
set -euo pipefail
lavix=$1
client_dir=$2
work=$3
arg=$4
if [[ $arg == *.mjs ]]; then
  script=$arg
  jobs=""
else
  script=client.mjs
  jobs=$arg
fi
mkdir -p "$work/files"
rm -f "$work/files/"*

# The client's packages, installed once per lock file.
if ! cmp -s "$client_dir/package-lock.json" "$work/package-lock.json" || [ ! -d "$work/node_modules" ]; then
  cp "$client_dir/package.json" "$client_dir/package-lock.json" "$work/"
  (cd "$work" && npm ci --no-audit --no-fund --loglevel=error)
fi
cp "$client_dir/$script" "$work/"

token=$(head -c 24 /dev/urandom | base64 | tr -d '/+=')
"$lavix" mcp serve --port 0 --token "$token" --files-dir "$work/files" 2> "$work/server.log" &
server=$!
trap 'kill $server 2>/dev/null || true' EXIT
port=""
for _ in $(seq 1 200); do
  port=$(sed -n 's/.*MCP server started on port \([0-9]*\).*/\1/p' "$work/server.log")
  [ -n "$port" ] && break
  sleep 0.05
done
[ -n "$port" ] || { echo "server did not start"; cat "$work/server.log"; exit 1; }

if [ -n "$jobs" ]; then
  node "$work/$script" "http://127.0.0.1:$port/mcp" "$token" "$jobs"
  [ -s "$work/files/sdk.json" ] || { echo "save_drawing wrote nothing"; exit 1; }
else
  node "$work/$script" "http://127.0.0.1:$port/mcp" "$token"
fi

# What the jobs exported, read by outside readers: the label's barcodes by
# zbar, its texts in the SVG, the plan's dimensions in the PDF's text.
[ -z "$jobs" ] || python3 - "$jobs" "$work/files" <<'PY'
import json, subprocess, sys
jobs, files = json.load(open(sys.argv[1])), sys.argv[2]
expect = jobs["expect"]
decoded = subprocess.run(["zbarimg", "--raw", "-q", files + "/label.png"], capture_output=True, text=True).stdout
for text in expect["label"]["decoded"]:
    assert text in decoded.splitlines(), f"{text!r} not decoded from label.png: {decoded!r}"
svg = open(files + "/label.svg", encoding="utf-8").read()
for text in expect["label"]["texts"]:
    assert text in svg, f"{text!r} not in label.svg"
svg = open(files + "/flow.svg", encoding="utf-8").read()
for text in expect["flowchart"]["texts"]:
    assert ">" + text + "<" in svg, f"{text!r} not in flow.svg"
pdf = subprocess.run(["pdftotext", files + "/plan.pdf", "-"], capture_output=True, text=True).stdout
for caption in expect["plan"]["captions"]:
    assert caption in pdf, f"{caption!r} not in plan.pdf: {pdf!r}"
print("sdk client jobs: exports ok")
PY

kill -INT $server
wait $server
trap - EXIT
grep -q "MCP server stopped" "$work/server.log"
if grep -q "$token" "$work/server.log"; then echo "token logged"; exit 1; fi
