#!/usr/bin/env bash
# Bounded load test of `lavix mcp serve` on loopback with wrk (16
# connections, 10 s each) for tools/list and for a tools/call that reads the
# drawing, side by side with the official TypeScript SDK server in stateless
# JSON mode serving equivalent tools. Reports requests per second, non-200
# answers, and the server's resident memory before and after.
# usage: bench/mcp_load.sh LAVIX [SDK_NODE_MODULES_DIR]
set -euo pipefail
lavix=$1
modules=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
duration=${MCP_LOAD_SECONDS:-10}
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT

list='{"jsonrpc":"2.0","id":1,"method":"tools/list"}'
call='{"jsonrpc":"2.0","id":2,"method":"tools/call","params":{"name":"get_drawing_info","arguments":{}}}'

rss() { awk '/VmRSS/ {print $2 " kB"}' /proc/$1/status; }

run() {  # name port pid body
  MCP_BODY=$4 wrk -t2 -c16 -d"${duration}s" -s "$here/mcp_load.lua" "http://127.0.0.1:$2/mcp" > "$work/out"
  local rps non200 errors
  rps=$(awk '/Requests\/sec/ {print $2}' "$work/out")
  non200=$(awk '/non-200/ {print $2}' "$work/out")
  errors=$(grep -E "Socket errors" "$work/out" || echo "Socket errors: none")
  printf "%-28s %10s req/s  non-200: %s  %s  rss: %s\n" "$1" "$rps" "$non200" "$errors" "$(rss $3)"
}

"$lavix" mcp serve --port 0 2> "$work/lavix.log" &
pid=$!
for _ in $(seq 1 200); do
  port=$(sed -n 's/.*started on port \([0-9]*\).*/\1/p' "$work/lavix.log"); [ -n "$port" ] && break; sleep 0.05
done
echo "lavix rss at start: $(rss $pid)"
run "lavix tools/list" "$port" "$pid" "$list"
run "lavix tools/call" "$port" "$pid" "$call"
run "lavix tools/list (again)" "$port" "$pid" "$list"
kill -INT $pid; wait $pid || true

if [ -n "$modules" ]; then
  # Node resolves the SDK next to the script, so the script goes there.
  cp "$here/mcp_sdk_server.mjs" "$modules/../"
  sdk_port=$((port + 1))
  node "$modules/../mcp_sdk_server.mjs" $sdk_port 2> "$work/sdk.log" &
  sdk=$!
  for _ in $(seq 1 200); do grep -q listening "$work/sdk.log" 2>/dev/null && break; sleep 0.1; done
  run "sdk tools/list" "$sdk_port" "$sdk" "$list"
  run "sdk tools/call" "$sdk_port" "$sdk" "$call"
  kill $sdk
fi
