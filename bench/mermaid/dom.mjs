// The Mermaid library expects a browser: jsdom provides the DOM, and the few
// browser globals jsdom leaves out get stand-ins. Import this before mermaid.
import { JSDOM } from "jsdom";

const dom = new JSDOM("<!doctype html><html><body></body></html>", { pretendToBeVisual: true });
globalThis.window = dom.window;
globalThis.document = dom.window.document;
globalThis.Option ??= dom.window.Option;
// Colour checks in styles ask the browser's CSS engine; jsdom has none, and
// parsing never needs a colour to be rejected.
globalThis.CSS ??= { supports: () => true, escape: (s) => String(s) };
dom.window.CSS ??= globalThis.CSS;

const { default: mermaid } = await import("mermaid");
// The flowchart benchmark has 2 edges a node, far above the default limit of
// 500 edges; the texts are also longer than the default size limit.
mermaid.initialize({ startOnLoad: false, maxEdges: 10_000_000, maxTextSize: 1_000_000_000 });

export default mermaid;
