-- wrk script: one JSON-RPC request posted over and over; the body comes
-- from the MCP_BODY environment variable. No response callback: parsing
-- every answer in Lua would take CPU from the server being measured.
-- wrk itself counts answers with a status of 400 or more (summary.errors.status);
-- the benchmark's requests have no 3xx answer, so that is every non-2xx.
wrk.method = "POST"
wrk.body = os.getenv("MCP_BODY")
wrk.headers["Content-Type"] = "application/json"
wrk.headers["Accept"] = "application/json, text/event-stream"
wrk.headers["MCP-Protocol-Version"] = "2025-11-25"
local token = os.getenv("MCP_TOKEN")
if token and token ~= "" then wrk.headers["Authorization"] = "Bearer " .. token end

done = function(summary, latency, requests)
  local e = summary.errors
  io.write(string.format("requests: %d\n", summary.requests))
  io.write(string.format("non-2xx: %d\n", e.status))
  io.write(string.format("socket-errors: %d\n", e.connect + e.read + e.write + e.timeout))
  io.write(string.format("p99-ms: %.2f\n", latency:percentile(99) / 1000))
end
