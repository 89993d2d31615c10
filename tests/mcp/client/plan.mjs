// Drives a running `lavix mcp serve` with the official SDK client to draw a
// room plan at 1:50 in metres: walls, a door swing, an arrow line and four
// dimensions in a style of its own, whose captions must show true sizes.
// usage: node plan.mjs URL TOKEN
import assert from "node:assert/strict";
import { Client } from "@modelcontextprotocol/sdk/client/index.js";
import { StreamableHTTPClientTransport } from "@modelcontextprotocol/sdk/client/streamableHttp.js";

const [url, token] = process.argv.slice(2);
const transport = new StreamableHTTPClientTransport(new URL(url), {
  requestInit: { headers: { Authorization: `Bearer ${token}` } },
});
const client = new Client({ name: "lavix-sdk-plan", version: "1.0.0" });
await client.connect(transport);

const { tools } = await client.listTools();
const tool = (name) => tools.find((t) => t.name === name);
for (const name of ["add_arc", "add_arrow_line", "add_dimension", "list_dim_styles", "set_dim_style"])
  assert.ok(tool(name), `tool ${name} listed`);
assert.equal(tool("list_dim_styles").annotations.readOnlyHint, true);
assert.ok(tool("add_dimension").inputSchema.properties.kind.enum.includes("angle"));

async function call(name, args = {}) {
  const result = await client.callTool({ name, arguments: args });
  return result;
}
async function ok(name, args) {
  const result = await call(name, args);
  assert.ok(!result.isError, `${name}: ${JSON.stringify(result)}`);
  return result;
}

await ok("setup_drawing", { mode: "drawing", units: "m", draw_scale: 50 });
await ok("set_dim_style", { name: "Plan", format: "0.00", suffix: " m", head_size: 2.5 });
const styles = (await ok("list_dim_styles")).structuredContent.styles;
assert.deepEqual(styles.map((s) => s.name).slice(-1), ["Plan"]);

// A 5 m by 4 m room with a 0.9 m door in the south wall.
await ok("add_polyline", { points: [[1.9, 1], [1, 1], [1, 5], [6, 5], [6, 1], [2.8, 1]] });
await ok("add_arc", { cx: 1.9, cy: 1, radius: 0.9, start_angle: 0, end_angle: 90 });
await ok("add_arrow_line", { x1: 3, x2: 4.5, y1: 3, y2: 3, text: "Table" });

const dimensions = [
  [{ kind: "horizontal", points: [[1, 5], [6, 5]], offset: 0.6 }, "5.00 m"],
  [{ kind: "vertical", points: [[6, 1], [6, 5]], offset: 0.6 }, "4.00 m"],
  [{ kind: "radius", points: [[1.9, 1], [2.8, 1]] }, "R0.90 m"],
  [{ kind: "angle", points: [[1.9, 1], [2.8, 1], [1.9, 1.9]], offset: 0.4 }, "90.00 m"],
];
for (const [args, caption] of dimensions) {
  const added = await ok("add_dimension", { ...args, style: "Plan" });
  assert.equal(added.structuredContent.caption, caption, JSON.stringify(args));
}

// Geometry that makes no dimension or arc is a tool error that adds nothing.
const before = (await ok("get_drawing_info")).structuredContent.items_count;
for (const [name, args] of [["add_dimension", { kind: "aligned", points: [[1, 1], [1, 1]] }],
                            ["add_dimension", { kind: "horizontal", points: [[0, 0], [1, 0]], style: "Missing" }],
                            ["add_arc", { x1: 0, y1: 0, x2: 1, y2: 1, x3: 2, y3: 2 }],
                            ["set_dim_style", { name: "Plan", head_size: 90 }]]) {
  const result = await call(name, args);
  assert.equal(result.isError, true, `${name} ${JSON.stringify(args)} refused`);
}
assert.equal((await ok("get_drawing_info")).structuredContent.items_count, before);
assert.equal(before, 7);

// Restyling redraws the dimensions already placed.
await ok("set_dim_style", { name: "Plan", format: "0.0", suffix: "" });
const svg = (await ok("render_preview", { format: "svg" })).content.map((c) => c.text ?? "").join("");
for (const text of [">5.0<", ">4.0<", ">R0.9<", ">Table<"]) assert.ok(svg.includes(text), `preview shows ${text}`);

await client.close();
console.log("sdk plan client: ok");
