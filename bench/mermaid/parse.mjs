// Times the Mermaid library's parser on one text file: parse only (no layout,
// no rendering), after warm-up parses that also load the diagram's module.
// Prints one JSON line: milliseconds a parse (median and fastest), the number
// of timed parses, and what Mermaid found, to show the whole text was read.
//
// usage: node parse.mjs FILE [TIMED_PARSES] [WARMUP_PARSES]
import { readFileSync } from "node:fs";
import mermaid from "./dom.mjs";

const [file, timedArg = "3", warmupArg = "1"] = process.argv.slice(2);
if (!file) {
  console.error("usage: node parse.mjs FILE [TIMED_PARSES] [WARMUP_PARSES]");
  process.exit(2);
}
const text = readFileSync(file, "utf8");
const timed = Math.max(1, Number(timedArg));
const warmup = Math.max(0, Number(warmupArg));

for (let i = 0; i < warmup; ++i) await mermaid.parse(text);
const times = [];
for (let i = 0; i < timed; ++i) {
  const start = process.hrtime.bigint();
  await mermaid.parse(text);
  times.push(Number(process.hrtime.bigint() - start) / 1e6);
}
times.sort((a, b) => a - b);

// Counted outside the timed parses.
const diagram = await mermaid.mermaidAPI.getDiagramFromText(text);
const db = diagram.db;
const found = {};
if (db.getVertices) found.nodes = db.getVertices().size;
if (db.getEdges) found.edges = db.getEdges().length;
if (db.getActors) found.participants = db.getActors().size;
if (db.getMessages) found.messages = db.getMessages().length;

console.log(JSON.stringify({
  file, type: diagram.type, timed, warmup,
  median_ms: times[Math.floor((times.length - 1) / 2)], min_ms: times[0], found,
}));
