// The official TypeScript SDK's server in stateless JSON mode, serving tools
// equivalent to `lavix mcp serve`'s, as the rival of the load benchmark.
// usage: node mcp_sdk_server.mjs PORT   (run next to the node_modules of bench/mcp_sdk;
// PORT 0 takes a free port, which the "listening" line names)
import express from "express";
import { McpServer } from "@modelcontextprotocol/sdk/server/mcp.js";
import { StreamableHTTPServerTransport } from "@modelcontextprotocol/sdk/server/streamableHttp.js";
import { z } from "zod";

const port = Number(process.argv[2] ?? 0);
const drawing = { units: "mm", editor_mode: "labelling", items: [] };

function info() {
  return { units: drawing.units, editor_mode: drawing.editor_mode, items_count: drawing.items.length,
           layers_count: 1, selection_count: 0,
           paper: { label_width_mm: 60, label_height_mm: 35, paper_width_mm: 210, paper_height_mm: 297, draw_scale: 1 } };
}

function build() {
  const server = new McpServer({ name: "sdk-rival", version: "1.0.0" });
  const text = (value) => ({ content: [{ type: "text", text: JSON.stringify(value) }], structuredContent: value });
  server.registerTool("get_drawing_info", { description: "The drawing's mode, units, counts and paper.",
    outputSchema: { units: z.string(), editor_mode: z.string(), items_count: z.number().int(),
                    layers_count: z.number().int(), selection_count: z.number().int(), paper: z.object({}).passthrough() } },
    async () => text(info()));
  server.registerTool("setup_drawing", { description: "Sets mode, units and scale.",
    inputSchema: { mode: z.enum(["labelling", "flowchart", "drawing", "interactive"]).optional(),
                   units: z.enum(["mm", "inch", "cm", "dm", "m", "ft", "yd"]).optional(),
                   draw_scale: z.number().int().min(1).optional() } }, async () => text(info()));
  server.registerTool("list_items", { description: "Every item." }, async () => text({ items: drawing.items }));
  server.registerTool("begin_update", { description: "Starts a batch." }, async () => text({}));
  server.registerTool("end_update", { description: "Ends a batch." }, async () => text({}));
  const xy = { x1: z.number(), y1: z.number(), x2: z.number(), y2: z.number() };
  server.registerTool("add_line", { description: "Adds a line.", inputSchema: xy }, async () => text({}));
  server.registerTool("add_polyline", { description: "Adds a polyline.",
    inputSchema: { points: z.array(z.array(z.number()).length(2)).min(2) } }, async () => text({}));
  server.registerTool("delete_item", { description: "Deletes an item.", inputSchema: { index: z.number().int().min(0) } },
    async () => text({}));
  server.registerTool("clear_drawing", { description: "Clears." }, async () => text({}));
  server.registerTool("render_preview", { description: "SVG." }, async () => text({}));
  server.registerTool("save_drawing", { description: "Saves.", inputSchema: { path: z.string() } }, async () => text({}));
  server.registerTool("load_drawing", { description: "Loads.", inputSchema: { path: z.string() } }, async () => text({}));
  return server;
}

const app = express();
app.use(express.json({ limit: "8mb" }));
app.post("/mcp", async (req, res) => {
  const server = build();
  const transport = new StreamableHTTPServerTransport({ sessionIdGenerator: undefined, enableJsonResponse: true });
  res.on("close", () => { transport.close(); server.close(); });
  await server.connect(transport);
  await transport.handleRequest(req, res, req.body);
});
const listener = app.listen(port, "127.0.0.1", () =>
  console.error(`sdk rival listening on ${listener.address().port}`));
