// Drives a running `lavix mcp serve` with the official SDK client over
// Streamable HTTP and checks that the drawing changed.
// usage: node client.mjs URL TOKEN JOBS_JSON
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { Client } from "@modelcontextprotocol/sdk/client/index.js";
import { StreamableHTTPClientTransport } from "@modelcontextprotocol/sdk/client/streamableHttp.js";

const [url, token, jobsFile] = process.argv.slice(2);

async function connect(withToken) {
  const headers = withToken ? { Authorization: `Bearer ${token}` } : {};
  const transport = new StreamableHTTPClientTransport(new URL(url), { requestInit: { headers } });
  const client = new Client({ name: "lavix-sdk-test", version: "1.0.0" });
  await client.connect(transport);
  return client;
}

// Without the token the handshake must be refused.
await assert.rejects(connect(false), /401|Unauthorized/);

const client = await connect(true);
assert.equal(client.getServerVersion().name, "Lavix-mcp");
assert.match(client.getInstructions() ?? "", /^Lavix drawing server\./);

const { tools } = await client.listTools();
const names = tools.map((t) => t.name);
for (const expected of ["get_drawing_info", "setup_drawing", "list_items", "begin_update", "end_update", "add_line",
                        "add_polyline", "delete_item", "clear_drawing", "render_preview", "save_drawing",
                        "load_drawing"]) {
  assert.ok(names.includes(expected), `tool ${expected} listed`);
}
const info = tools.find((t) => t.name === "get_drawing_info");
assert.equal(info.title, "Get Drawing Info");
assert.equal(info.annotations.readOnlyHint, true);

async function call(name, args = {}) {
  return client.callTool({ name, arguments: args });
}

let result = await call("get_drawing_info");
assert.equal(result.structuredContent.items_count, 0);

result = await call("setup_drawing", { mode: "drawing", units: "cm", draw_scale: 20 });
assert.ok(!result.isError, JSON.stringify(result));
result = await call("add_line", { x1: 1, y1: 1, x2: 5, y2: 3 });
assert.ok(!result.isError, JSON.stringify(result));
result = await call("add_polyline", { points: [[0, 0], [2, 0], [2, 2]] });
assert.ok(!result.isError, JSON.stringify(result));

// A bad argument is a tool error the model can read, not a protocol failure.
result = await call("add_line", { x1: "left", y1: 1, x2: 5, y2: 3 });
assert.equal(result.isError, true);
assert.match(result.content[0].text, /x1/);
for (const [name, args] of [["save_drawing", { path: "../outside.json" }], ["load_drawing", { path: "/etc/hostname" }],
                            ["save_drawing", { path: "sub/../../x.json" }], ["save_drawing", { path: "a.txt" }],
                            ["delete_item", { index: 99 }], ["add_polyline", { points: [[0, 0]] }],
                            ["setup_drawing", { mode: "labelling", units: "yd" }], ["add_line", { x1: 1e300, y1: 0, x2: 0, y2: 0 }],
                            ["list_items", { extra: 1 }]]) {
  result = await call(name, args);
  assert.equal(result.isError, true, `${name} ${JSON.stringify(args)} refused`);
}

result = await call("list_items");
assert.equal(result.structuredContent.items.length, 2);
assert.equal(result.structuredContent.items[0].bounds.right, 5);

result = await call("render_preview", { format: "svg" });
assert.match(result.content[0].text, /<svg/);
assert.equal(result.structuredContent.item_count, 2);
// By default the preview is a picture the model can look at, with words beside it.
result = await call("render_preview", { size: 300 });
assert.equal(result.content[0].type, "image");
assert.equal(result.content[0].mimeType, "image/png");
assert.equal(Buffer.from(result.content[0].data, "base64").subarray(1, 4).toString(), "PNG");
assert.match(result.content[1].text, /2 items/);

result = await call("save_drawing", { path: "sdk.json" });
assert.ok(!result.isError, JSON.stringify(result));
result = await call("delete_item", { index: 0 });
assert.ok(!result.isError, JSON.stringify(result));
result = await call("get_drawing_info");
assert.equal(result.structuredContent.items_count, 1);
assert.equal(result.structuredContent.units, "cm");
result = await call("load_drawing", { path: "sdk.json" });
assert.ok(!result.isError, JSON.stringify(result));
result = await call("get_drawing_info");
assert.equal(result.structuredContent.items_count, 2);

// Flowcharts: two shapes joined by a link, then whole diagrams from text.
const flowTool = (name) => tools.find((t) => t.name === name);
for (const name of ["add_flow", "add_link", "load_diagram"]) assert.ok(flowTool(name), `tool ${name} listed`);
assert.equal(flowTool("load_diagram").annotations.destructiveHint, true);
assert.deepEqual(flowTool("load_diagram").outputSchema.required, ["loaded", "items_created", "diagnostics"]);

result = await call("clear_drawing");
result = await call("setup_drawing", { mode: "flowchart", units: "mm" });
assert.ok(!result.isError, JSON.stringify(result));
const start = await call("add_flow", { x: 10, y: 10, width: 40, height: 20, text: "Start", shape: "terminator" });
const check = await call("add_flow", { x: 10, y: 60, width: 40, height: 20, text: "Check\nagain", shape: "decision",
                                       fill_color: "#FFEEAA" });
assert.ok(!start.isError && !check.isError, JSON.stringify([start, check]));
result = await call("add_link", { from: start.structuredContent.id, to: check.structuredContent.id, dashed: true });
assert.ok(!result.isError, JSON.stringify(result));
result = await call("list_items");
assert.deepEqual(result.structuredContent.items.map((i) => i.kind), ["FlowDiagram", "FlowDiagram", "Link"]);
for (const [name, args] of [["add_link", { from: "nothing", to: check.structuredContent.id }],
                            ["add_link", { from: 0, to: 0 }], ["add_link", { from: 0, to: 1, from_position: 17 }],
                            ["add_flow", { x: 0, y: 0, width: 10, height: 10, shape: "blob" }],
                            ["add_flow", { x: 0, y: 0, width: 0, height: 10 }],
                            ["add_flow", { x: 0, y: 0, width: 10, height: 10, fill_color: "yellowish" }],
                            ["load_diagram", { text: "  " }], ["load_diagram", { text: "graph TD; A-->B", format: "dot" }]]) {
  result = await call(name, args);
  assert.equal(result.isError, true, `${name} ${JSON.stringify(args)} refused`);
}

const diagram = "flowchart LR\n  A[Order received] --> B{In stock?}\n  B -->|yes| C[Ship]\n  B -.->|no| D[Reorder]\n";
result = await call("load_diagram", { text: diagram });
assert.ok(!result.isError, JSON.stringify(result));
assert.equal(result.structuredContent.loaded, true);
const created = result.structuredContent.items_created;
assert.ok(created >= 7, `four shapes and three links at least, got ${created}`);
result = await call("get_drawing_info");
assert.equal(result.structuredContent.items_count, created, "the diagram replaced the drawing");
assert.equal(result.structuredContent.editor_mode, "flowchart");
result = await call("load_diagram", { text: diagram, format: "mermaid", append: true });
assert.equal(result.structuredContent.items_created, created);
result = await call("get_drawing_info");
assert.equal(result.structuredContent.items_count, 2 * created);
result = await call("render_preview", { format: "svg" });
for (const text of ["Order received", "In stock?", "Reorder"]) assert.ok(result.content[0].text.includes(text), text);

// Every tool the registry knows by name, and one add_ tool per item kind.
for (const name of ["get_drawing_info", "list_items", "get_item", "list_layers", "render_preview", "clear_drawing",
                    "delete_item", "load_drawing", "load_diagram", "modify_item", "modify_layer", "begin_update",
                    "end_update", "add_image", "save_drawing", "export_document", "load_symbol_library",
                    "save_symbol_library", "create_symbol_library_from_image", "setup_drawing", "set_image_folder",
                    "add_text", "add_paragraph", "add_rich_text", "add_barcode", "add_qrcode", "add_pdf417",
                    "add_datamatrix", "add_rectangle", "add_polygon", "add_circle", "add_ellipse", "add_sector",
                    "add_bezier", "add_arc", "add_arrow_line", "add_dimension", "add_symbol", "add_line",
                    "add_polyline", "add_flow", "add_link", "add_layer", "load_gantt"]) {
  const tool = tools.find((t) => t.name === name);
  assert.ok(tool, `tool ${name} listed`);
  assert.equal(tool.inputSchema.type, "object", name);
  if (name.startsWith("add_")) assert.equal(tool.inputSchema.additionalProperties, false, name);
}
assert.equal(tools.find((t) => t.name === "get_item").annotations.readOnlyHint, true);
assert.equal(tools.find((t) => t.name === "export_document").annotations.openWorldHint, true);
assert.deepEqual(tools.find((t) => t.name === "list_layers").outputSchema.required, ["layers"]);

// The three jobs, as a model would do them: every call succeeds, every add_
// tool answers with an id, and the results are what was asked for.
const jobs = JSON.parse(readFileSync(jobsFile, "utf8"));
for (const job of ["label", "flowchart", "plan"]) {
  await call("clear_drawing");
  let listed = null;
  const captions = [];
  for (const [name, args] of jobs[job].calls) {
    result = await call(name, args);
    assert.ok(!result.isError, `${job}: ${name} ${JSON.stringify(args)}: ${JSON.stringify(result).slice(0, 300)}`);
    if (name.startsWith("add_")) assert.equal(typeof result.structuredContent?.id, "string", `${name} returns an id`);
    if (name === "add_dimension") captions.push(result.structuredContent.caption);
    if (name === "list_items") listed = result.structuredContent.items;
  }
  const expect = jobs.expect[job];
  const kinds = {};
  for (const item of listed) kinds[item.kind] = (kinds[item.kind] ?? 0) + 1;
  for (const [kind, count] of Object.entries(expect.kinds)) assert.equal(kinds[kind], count, `${job}: ${kind}`);
  if (expect.inside) {
    for (const item of listed) {
      const b = item.bounds;
      assert.ok(b.left >= 0 && b.top >= 0 && b.right <= expect.inside[0] && b.bottom <= expect.inside[1],
                `${job}: ${item.id} inside the label: ${JSON.stringify(b)}`);
    }
  }
  if (expect.captions) assert.deepEqual(captions, expect.captions);
  // The item the model names by id reads back whole.
  const first = await call("get_item", { id: listed[listed.length - 1].id });
  assert.equal(first.structuredContent.kind, listed[listed.length - 1].kind);
}

await client.close();
console.log("sdk client: ok");
