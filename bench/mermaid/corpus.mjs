// The Mermaid library as an oracle for the Mermaid corpus: parses each FILE.mmd
// with Mermaid and prints what Mermaid's diagram database holds beside what
// our parser finds: the JSON of `LAVIX diagram parse FILE` when the tool is
// given, else FILE.expected (what our parser is tested to find). Flowcharts
// are compared node id by node id and edge by edge, sequence diagrams
// participant by participant and message by message (notes as "note",
// Mermaid's activations and blocks left out); for the other kinds Mermaid's
// counts are printed for a person to judge, since the two models differ.
//
// usage: node corpus.mjs DIR [LAVIX]    (DIR holds the .mmd and .expected files)
import { execFileSync } from "node:child_process";
import { readdirSync, readFileSync, existsSync } from "node:fs";
import { join } from "node:path";
import mermaid from "./dom.mjs";

const [dir, lavix] = process.argv.slice(2);
if (!dir) {
  console.error("usage: node corpus.mjs DIR [LAVIX]");
  process.exit(2);
}

// Mermaid's sequence message types that are arrows between participants, and notes.
const kSignals = new Set([0, 1, 3, 4, 5, 6, 24, 25, 33, 34]);
const kNote = 2;

function oursFromTool(file) {
  const model = JSON.parse(execFileSync(lavix, ["diagram", "parse", file], { encoding: "utf8" }));
  const counts = { nodes: model.nodes.length, edges: model.edges.length,
                   participants: model.participants.length, events: model.events.length };
  const sequence = model.kind === "dkSequence";
  return { kind: model.kind, counts: Object.fromEntries(Object.entries(counts).map(([k, v]) => [k, String(v)])),
           nodes: sequence ? model.participants.map((p) => p.id) : model.nodes.map((n) => n.id),
           edges: sequence ? model.events.map((e) => (e.type === "seNote" ? "note" : `${e.from}>${e.to}`))
                           : model.edges.map((e) => `${e.from}>${e.to}`) };
}

function ours(file) {
  if (lavix) return oursFromTool(file);
  const path = file.replace(/\.mmd$/, ".expected");
  if (!existsSync(path)) return null;
  const lines = readFileSync(path, "utf8").split("\n");
  const field = (name) => lines.find((l) => l.startsWith(name + " "))?.slice(name.length + 1) ?? "";
  const counts = Object.fromEntries(field("counts").split(" ").filter(Boolean).map((kv) => kv.split("=")));
  const list = (name) => field(name).split("; ").filter(Boolean);
  const first = (item) => item.match(/^[^[\s]+/)?.[0] ?? item;
  if (field("kind") === "dkSequence") {
    return { kind: field("kind"), counts, nodes: list("participants").map(first),
             edges: list("events").map((e) => (e.startsWith("note ") ? "note" : first(e).replace(/-+>/, ">"))) };
  }
  return { kind: field("kind"), counts, nodes: list("nodes").map(first), edges: list("edges").map(first) };
}

function count(tree) {
  return tree ? 1 + (tree.children ?? []).reduce((sum, child) => sum + count(child), 0) : 0;
}

function mermaidFacts(db, type) {
  const size = (x) => (x instanceof Map ? x.size : Array.isArray(x) ? x.length : Object.keys(x ?? {}).length);
  if (type.startsWith("flowchart")) {
    return { nodes: [...db.getVertices().keys()], edges: db.getEdges().map((e) => `${e.start}>${e.end}`) };
  }
  if (type === "sequence") {
    const messages = db.getMessages().filter((m) => kSignals.has(m.type) || m.type === kNote);
    return { nodes: [...db.getActors().keys()],
             edges: messages.map((m) => (m.type === kNote ? "note" : `${m.from}>${m.to}`)) };
  }
  if (type.startsWith("class")) return { counts: { classes: size(db.getClasses()), relations: size(db.getRelations()) } };
  if (type.startsWith("state")) return { counts: { states: size(db.getStates()), relations: size(db.getRelations()) } };
  if (type === "er") return { counts: { entities: size(db.getEntities()), relationships: size(db.getRelationships()) } };
  if (type === "mindmap") return { counts: { nodes: count(db.getMindmap()) } };
  return { counts: {} };
}

function difference(a, b) {  // multiset a - b
  const left = [...b];
  return a.filter((x) => {
    const i = left.indexOf(x);
    if (i < 0) return true;
    left.splice(i, 1);
    return false;
  });
}

let disagreements = 0;
for (const name of readdirSync(dir).filter((f) => f.endsWith(".mmd")).sort()) {
  const file = join(dir, name);
  const expected = ours(file);
  let type, facts;
  try {
    const diagram = await mermaid.mermaidAPI.getDiagramFromText(readFileSync(file, "utf8"));
    type = diagram.type;
    facts = mermaidFacts(diagram.db, type);
  } catch (e) {
    console.log(`${name}: Mermaid rejects it: ${String(e.message ?? e).split("\n")[0]}`);
    continue;
  }
  const oursCounts = expected ? Object.entries(expected.counts).filter(([, v]) => v !== "0").map(([k, v]) => `${k}=${v}`).join(" ") : "-";
  if (!facts.nodes) {
    const theirs = Object.entries(facts.counts).map(([k, v]) => `${k}=${v}`).join(" ");
    console.log(`${name}: mermaid ${type}: ${theirs || "(not read)"} | ours ${expected?.kind ?? "?"}: ${oursCounts}`);
    continue;
  }
  if (!expected) {
    console.log(`${name}: mermaid ${type}: nodes=${facts.nodes.length} edges=${facts.edges.length} | ours: -`);
    continue;
  }
  const problems = [];
  const missingNodes = difference(facts.nodes, expected.nodes);
  const extraNodes = difference(expected.nodes, facts.nodes);
  const missingEdges = difference(facts.edges, expected.edges);
  const extraEdges = difference(expected.edges, facts.edges);
  if (missingNodes.length) problems.push(`nodes only Mermaid has: ${missingNodes.join(", ")}`);
  if (extraNodes.length) problems.push(`nodes only ours has: ${extraNodes.join(", ")}`);
  if (missingEdges.length) problems.push(`edges only Mermaid has: ${missingEdges.join(", ")}`);
  if (extraEdges.length) problems.push(`edges only ours has: ${extraEdges.join(", ")}`);
  disagreements += problems.length ? 1 : 0;
  console.log(`${name}: mermaid ${type}: nodes=${facts.nodes.length} edges=${facts.edges.length} | ours: ${oursCounts}` +
              (problems.length ? `\n  DISAGREE: ${problems.join("; ")}` : " | same nodes and edges"));
}
console.log(`${disagreements} flowchart or sequence file(s) disagree`);
