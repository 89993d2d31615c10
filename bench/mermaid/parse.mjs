// Times the Mermaid library's parser on one text file: parse only (no layout,
// no rendering), after warm-up parses that also load the diagram's module.
// Prints one JSON line: milliseconds a parse, on the clock and in CPU time
// (the process's, so the garbage collector's threads count too; on a busy
// machine the clock also counts the time others had the processor), median
// and fastest; the number of timed parses; and what Mermaid found, to show
// that the whole text was read.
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
const wall = [];
const cpu = [];
for (let i = 0; i < timed; ++i) {
  const start = process.hrtime.bigint();
  const startCpu = process.cpuUsage();
  await mermaid.parse(text);
  const used = process.cpuUsage(startCpu);
  wall.push(Number(process.hrtime.bigint() - start) / 1e6);
  cpu.push((used.user + used.system) / 1e3);
}
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor((values.length - 1) / 2)];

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
  median_ms: median(wall), min_ms: Math.min(...wall), median_cpu_ms: median(cpu), min_cpu_ms: Math.min(...cpu), found,
}));
