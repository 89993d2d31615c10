// Drives a running `lavix mcp serve` with the official SDK client to lay out
// a shelf label as a user arranges items with the mouse: select by a
// window, space and line up, give equal sizes, then take steps back; then
// give it a counter and a data source.
// usage: node arrange.mjs URL TOKEN
import assert from "node:assert/strict";
import { Client } from "@modelcontextprotocol/sdk/client/index.js";
import { StreamableHTTPClientTransport } from "@modelcontextprotocol/sdk/client/streamableHttp.js";

const [url, token] = process.argv.slice(2);
const transport = new StreamableHTTPClientTransport(new URL(url), {
  requestInit: { headers: { Authorization: `Bearer ${token}` } },
});
const client = new Client({ name: "lavix-sdk-arrange", version: "1.0.0" });
await client.connect(transport);

const { tools } = await client.listTools();
const names = ["select_items", "move_items", "align_items", "distribute_items", "same_size", "undo", "redo"];
for (const name of names) {
  const tool = tools.find((t) => t.name === name);
  assert.ok(tool, `tool ${name} listed`);
  assert.equal(tool.annotations.readOnlyHint, false, `${name} changes the drawing or its selection`);
}

async function ok(name, args = {}) {
  const result = await client.callTool({ name, arguments: args });
  assert.ok(!result.isError, `${name}: ${JSON.stringify(result)}`);
  return result.structuredContent;
}
const bounds = async (id) => (await ok("get_item", { id })).bounds;

await ok("setup_drawing", { units: "mm", label_width: 100, label_height: 40 });
const ids = [];
for (const [x, y, width, height] of [[4, 5, 20, 8], [37, 9, 12, 6], [71, 3, 25, 10]])
  ids.push((await ok("add_rectangle", { x, y, width, height })).id);
const price = (await ok("add_text", { x: 5, y: 30, text: "3.99" })).id;

// The window takes the three boxes, not the price below them.
const selected = await ok("select_items", { window: { left: 0, top: 0, right: 100, bottom: 20 } });
assert.equal(selected.count, 3);
assert.ok(!selected.items.some((item) => item.id === price));

// A window lists the topmost item first: the others line up on the last box added.
assert.equal(selected.items[0].id, ids[2]);
await ok("align_items", { to: "top" });
const tops = await Promise.all(ids.map(async (id) => (await bounds(id)).top));
assert.deepEqual(tops, [3, 3, 3]);

await ok("distribute_items", { direction: "horizontal", gap: 4 });
const [first, second, third] = await Promise.all(ids.map(bounds));
assert.equal(second.left, first.right + 4);
assert.equal(third.left, second.right + 4);

await ok("same_size", { dimension: "height" });
for (const id of ids) {
  const b = await bounds(id);
  assert.equal(b.bottom - b.top, 10, `${id} takes the first selected box's height`);
}

// Each arrangement was one step: three undos bring the tops back apart.
for (let i = 0; i < 3; ++i) assert.equal((await ok("undo")).done, true);
assert.equal((await bounds(ids[1])).top, 9);
assert.equal((await ok("redo")).can_redo, true);
assert.equal((await bounds(ids[1])).top, 3);

const refused = await client.callTool({ name: "align_items", arguments: { to: "left", ids: [price] } });
assert.equal(refused.isError, true, "edges need two items");

// The shelf label prints from data: a serial counter and three products.
const counter = await ok("add_counter", { name: "serial", from: 1, to: 30, format: "000", before: "S-" });
assert.equal(counter.labels, 30);
const source = await ok("set_data_source", { kind: "csv", text: "name,price\nTea,3.99\nCoffee,5.49\nCocoa,4.25\n" });
assert.equal(source.records, 3);
const badSource = await client.callTool({ name: "set_data_source", arguments: { kind: "csv", path: "../outside.csv" } });
assert.equal(badSource.isError, true, "a data file outside the files folder is refused");

await client.close();
console.log("sdk arrange client: ok");
