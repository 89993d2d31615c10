#!/usr/bin/env bash
# Bounded load test of `lavix mcp serve` on loopback with wrk, side by side
# with the official TypeScript SDK's server in stateless JSON mode serving
# equivalent tools (bench/mcp_sdk_server.mjs), in one run: tools/list and a
# tools/call of get_drawing_info, which reads the drawing, for each server,
# interleaved so that both see the same machine load.
#
# Reports requests per second, answers with a status of 400 or more, socket
# errors and each server's resident memory before and after, then the
# ratios. The tools/call load runs twice on lavix: the second run shows
# whether memory stays flat once the first has warmed the server up.
# Exits non-zero on any error answer, socket error, crash or memory growth
# of lavix.
#
# usage: bench/mcp_load.sh LAVIX [WORK_DIR]
#   WORK_DIR keeps the SDK's npm packages between runs (default: next to LAVIX).
#   MCP_LOAD_SECONDS (10) and MCP_LOAD_CONNECTIONS (16) change the load.
# Needs wrk, node and npm.
set -euo pipefail
lavix=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
work=${2:-$(dirname "$lavix")/mcp_load}
seconds=${MCP_LOAD_SECONDS:-10}
connections=${MCP_LOAD_CONNECTIONS:-16}
# Growth of the resident set over a second identical run that still counts
# as flat (allocator arenas and page rounding).
flat_kb=2048

mkdir -p "$work"
if ! cmp -s "$here/mcp_sdk/package-lock.json" "$work/package-lock.json" || [ ! -d "$work/node_modules" ]; then
  cp "$here/mcp_sdk/package.json" "$here/mcp_sdk/package-lock.json" "$work/"
  (cd "$work" && npm ci --no-audit --no-fund --loglevel=error)
fi
# Node resolves the SDK next to the script, so the script goes there.
cp "$here/mcp_sdk_server.mjs" "$work/"

logs=$(mktemp -d)
lavix_pid=""
sdk_pid=""
cleanup() {
  for pid in $lavix_pid $sdk_pid; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$logs"
}
trap cleanup EXIT

list='{"jsonrpc":"2.0","id":1,"method":"tools/list"}'
call='{"jsonrpc":"2.0","id":2,"method":"tools/call","params":{"name":"get_drawing_info","arguments":{}}}'

rss() { awk '/VmRSS/ {print $2}' "/proc/$1/status"; }
# CPU time (user + system, all threads) in clock ticks. The CPU a server
# spends per request depends little on what else the machine runs, unlike
# requests per second on a shared machine, so both are reported.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
tick_us=$((1000000 / $(getconf CLK_TCK)))

wait_for_port() {  # log pattern
  local port=""
  for _ in $(seq 1 300); do
    port=$(sed -n "s/.*$2 \([0-9]*\).*/\1/p" "$1" | head -n1)
    [ -n "$port" ] && break
    sleep 0.05
  done
  [ -n "$port" ] || { echo "server did not start:" >&2; cat "$1" >&2; exit 1; }
  echo "$port"
}

# One request first: a load of error answers or tool errors would prove nothing.
check() {  # port body expected-text
  node -e '
    const [url, body, expected] = process.argv.slice(1);
    fetch(url, { method: "POST", body, headers: { "Content-Type": "application/json",
      "Accept": "application/json, text/event-stream", "MCP-Protocol-Version": "2025-11-25" } })
      .then(async (r) => {
        const text = await r.text();
        if (r.status !== 200 || !text.includes(expected) || text.includes("\"isError\":true")) {
          console.error(`unexpected answer from ${url}: ${r.status} ${text.slice(0, 300)}`);
          process.exit(1);
        }
      });' "http://127.0.0.1:$1/mcp" "$2" "$3"
}

failed=0
declare -A rps
declare -A cpu
run() {  # key label port pid body
  local before after out ticks
  before=$(rss "$4")
  ticks=$(cpu_ticks "$4")
  out="$logs/$1.out"
  MCP_BODY=$5 wrk -t2 -c"$connections" -d"${seconds}s" -s "$here/mcp_load.lua" "http://127.0.0.1:$3/mcp" > "$out"
  kill -0 "$4" 2>/dev/null || { echo "$2: the server died" >&2; exit 1; }
  after=$(rss "$4")
  ticks=$(( $(cpu_ticks "$4") - ticks ))
  local r n bad sock p99
  r=$(awk '/^Requests\/sec/ {print $2}' "$out")
  n=$(awk '/^requests:/ {print $2}' "$out")
  cpu[$1]=$(awk -v t="$ticks" -v u="$tick_us" -v n="$n" 'BEGIN { printf "%.1f", (n > 0 ? t * u / n : 0) }')
  bad=$(awk '/^non-2xx:/ {print $2}' "$out")
  sock=$(awk '/^socket-errors:/ {print $2}' "$out")
  p99=$(awk '/^p99-ms:/ {print $2}' "$out")
  rps[$1]=$r
  printf "%-22s %9s req/s  %7s us CPU/req  p99 %7s ms  non-2xx %s  socket errors %s  rss %s -> %s kB\n" \
    "$2" "$r" "${cpu[$1]}" "$p99" "$bad" "$sock" "$before" "$after"
  # The rival's errors are reported but are not this server's failure.
  if [[ $1 == lavix* ]] && { [ "$bad" != 0 ] || [ "$sock" != 0 ]; }; then failed=1; fi
  last_rss=$after
}

"$lavix" mcp serve --port 0 2> "$logs/lavix.log" &
lavix_pid=$!
lavix_port=$(wait_for_port "$logs/lavix.log" "started on port")
node "$work/mcp_sdk_server.mjs" 0 2> "$logs/sdk.log" &
sdk_pid=$!
sdk_port=$(wait_for_port "$logs/sdk.log" "listening on")

for port in "$lavix_port" "$sdk_port"; do
  check "$port" "$list" get_drawing_info
  check "$port" "$call" items_count
done

echo "wrk: $connections connections, 2 threads, ${seconds} s per run, loopback; $(nproc) cores"
echo "lavix rss at start: $(rss $lavix_pid) kB"
run lavix_list "lavix tools/list" "$lavix_port" "$lavix_pid" "$list"
run sdk_list "sdk tools/list" "$sdk_port" "$sdk_pid" "$list"
run lavix_call "lavix tools/call" "$lavix_port" "$lavix_pid" "$call"
warm=$last_rss
run sdk_call "sdk tools/call" "$sdk_port" "$sdk_pid" "$call"
run lavix_call2 "lavix tools/call again" "$lavix_port" "$lavix_pid" "$call"
growth=$((last_rss - warm))
echo "lavix rss growth over the second tools/call run: $growth kB (flat if at most $flat_kb kB)"
[ "$growth" -le "$flat_kb" ] || failed=1

kill -INT "$lavix_pid"
if ! wait "$lavix_pid"; then echo "lavix did not stop cleanly" >&2; failed=1; fi
lavix_pid=""
grep -q "MCP server stopped" "$logs/lavix.log" || failed=1

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", a / b }'; }
list_ratio=$(ratio "${rps[lavix_list]}" "${rps[sdk_list]}")
call_ratio=$(ratio "${rps[lavix_call]}" "${rps[sdk_call]}")
echo "ratio lavix/sdk  tools/list: ${list_ratio}x  tools/call: ${call_ratio}x  (target: 20x)"
echo "ratio of CPU per request, sdk/lavix  tools/list: $(ratio "${cpu[sdk_list]}" "${cpu[lavix_list]}")x" \
     " tools/call: $(ratio "${cpu[sdk_call]}" "${cpu[lavix_call]}")x"
for r in "$list_ratio" "$call_ratio"; do
  awk -v r="$r" 'BEGIN { exit !(r >= 20) }' || echo "below the 20x target: $r"
done
[ "$failed" = 0 ] || { echo "load test FAILED" >&2; exit 1; }
echo "load test passed: no error answers, no socket errors, no crash, memory flat"
