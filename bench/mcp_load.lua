-- wrk script: one JSON-RPC request posted over and over; the body comes
-- from the MCP_BODY environment variable. Any status but 200 is counted.
wrk.method = "POST"
wrk.body = os.getenv("MCP_BODY")
wrk.headers["Content-Type"] = "application/json"
wrk.headers["Accept"] = "application/json, text/event-stream"
wrk.headers["MCP-Protocol-Version"] = "2025-11-25"
local token = os.getenv("MCP_TOKEN")
if token and token ~= "" then wrk.headers["Authorization"] = "Bearer " .. token end

local bad = 0
response = function(status, headers, body)
  if status ~= 200 then bad = bad + 1 end
end

done = function(summary, latency, requests)
  io.write(string.format("non-200: %d\n", summary.errors.status))
end
