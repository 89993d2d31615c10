#!/usr/bin/env bash
# Runs the official MCP SDK client against `lavix mcp serve`.
# usage: sdk_client_test.sh LAVIX CLIENT_DIR WORK_DIR [SCRIPT]
set -euo pipefail
lavix=$1
client_dir=$2
work=$3
script=${4:-client.mjs}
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

node "$work/$script" "http://127.0.0.1:$port/mcp" "$token"
if [ "$script" = client.mjs ] && [ ! -s "$work/files/sdk.json" ]; then echo "save_drawing wrote nothing"; exit 1; fi

kill -INT $server
wait $server
trap - EXIT
grep -q "MCP server stopped" "$work/server.log"
if grep -q "$token" "$work/server.log"; then echo "token logged"; exit 1; fi
