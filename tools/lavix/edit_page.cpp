// The editor's page: plain HTML, CSS and one JavaScript module, compiled
// into the tool so that no request ever names a file. They live under the
// session's token ("/t/<token>/"), so their own addresses are relative.
#include <cstring>

#include "edit_session.h"

namespace Kel::Tool {

namespace {

// The page's skeleton. app.js fills each element by its id: paper takes the drawing's SVG, overlay
// the rubber figure and handles, layers and inspector the side panel, and caption, prompt and
// message the footer. The stylesheet and script use relative addresses, so they resolve under
// "/t/<token>/" and pass the session's token check. The empty data icon keeps the browser from
// asking for a favicon at the site root, which the token check would refuse.
constexpr const char* kIndex = R"HTML(<!doctype html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>Lavix editor</title>
<link rel="icon" href="data:,">
<link rel="stylesheet" href="app.css">
<script type="module" src="app.js"></script>
</head>
<body>
<header id="toolbar"></header>
<main>
  <section id="view"><div id="paper"></div><svg id="overlay"></svg></section>
  <aside>
    <h2>Layers</h2><ul id="layers"></ul>
    <h2>Properties</h2><div id="inspector"></div>
  </aside>
</main>
<footer><span id="caption"></span> <span id="prompt"></span> <span id="message"></span></footer>
</body>
</html>
)HTML";

// The body is a full-height column, and main gets min-height 0 so the view can shrink instead of
// overflowing. #view has touch-action none, so pointer drags reach the script rather than panning
// the page. paper and overlay sit at the same corner with origin 0 0, so the single transform that
// place() writes to both keeps the handles over the drawing. The overlay ignores pointer events,
// so presses land on #view, and button.on marks the toolbar button whose action the engine reports
// as current.
constexpr const char* kCss = R"CSS(body { margin: 0; font: 13px sans-serif; display: flex; flex-direction: column; height: 100vh; }
header { display: flex; flex-wrap: wrap; gap: 2px; padding: 4px; background: #eee; border-bottom: 1px solid #ccc; }
header button { font: inherit; padding: 3px 6px; }
header button.on { background: #4a7; color: #fff; }
main { flex: 1; display: flex; min-height: 0; }
#view { flex: 1; position: relative; overflow: hidden; background: #888; touch-action: none; }
/* Layers of their own: the rubber figure and the handles repaint without
   the drawing under them. */
#paper, #overlay { position: absolute; left: 0; top: 0; transform-origin: 0 0; will-change: transform; }
#paper svg { background: #fff; display: block; }
#overlay { pointer-events: none; overflow: visible; }
aside { width: 260px; overflow: auto; padding: 4px 8px; border-left: 1px solid #ccc; }
aside h2 { font-size: 13px; margin: 8px 0 4px; }
#layers { list-style: none; padding: 0; margin: 0; }
#inspector label { display: block; margin: 2px 0; }
#inspector input { width: 110px; }
footer { padding: 4px; background: #eee; border-top: 1px solid #ccc; }
#caption { font-weight: bold; }
#message { color: #b00; }
)CSS";

// The script chains every request through one promise, so answers are shown in the order the
// events happened. Moves are sent only while the engine hears them (action 2 or above), one at a
// time, with pendingMove keeping just the newest. toBase maps screen points through the SVG's
// inverse screen matrix, then multiplies by state.scale. Wheel zoom keeps the point under the
// cursor fixed: with cx 100, panX 20 and factor 1.1, panX becomes 100 − 80·1.1 = 12. A flow button
// is tagged with action 29, a routed link with 31 and any other link with 30.
constexpr const char* kJs = R"JS(// The editor's page: draws what the engine answers, sends pointer events in
// base units. Moves are coalesced: one move in flight, the latest waits and
// replaces any older one still waiting.
// Every address lives under the token the page was opened with.
const base = location.pathname.replace(/[^/]*$/, '');
const $ = (id) => document.getElementById(id);
let state = null;
let zoom = 1, panX = 20, panY = 20;
let pointer = null;          // base-unit position of the pointer
let pendingMove = null;
let busy = false;
let working = 0;             // requests sent or about to be, not yet shown
// For scripts that drive the page (tests, benchmarks): the last answer,
// whether anything is still on its way, and a hook called once a move's
// answer is drawn, with the time stamp of the pointer event it answered.
const editor = { state: () => state, idle: () => working === 0 && !busy && !pendingMove, onMoveShown: null };
window.lavixEditor = editor;

// Requests go one after the other, in the order of the events that sent
// them: a release never overtakes its press.
let queue = Promise.resolve();
function call(name, body, method = 'POST') {
  working++;
  const run = queue.then(() => request(name, body, method)).finally(() => { working--; });
  queue = run.catch(() => {});
  return run;
}

async function request(name, body, method) {
  try {
    const response = await fetch(base + 'api/' + name, {
      method, headers: { 'Content-Type': 'application/json' },
      body: method === 'POST' ? JSON.stringify(body || {}) : undefined });
    const answer = await response.json();
    if (!response.ok) { $('message').textContent = answer.error || response.statusText; return null; }
    $('message').textContent = '';
    if (name !== 'inspector') show(answer);
    return answer;
  } catch (e) {
    $('message').textContent = String(e);
    return null;
  }
}

const tools = [
  ['Select', { action: 1 }], ['Line', { action: 4 }], ['Arrow', { action: 5 }], ['Rectangle', { action: 6 }],
  ['Polyline', { action: 7 }], ['Arc', { action: 8 }], ['Polygon', { action: 9 }], ['Bézier', { action: 10 }],
  ['Circle', { action: 11 }], ['Circle 2P', { action: 12 }], ['Circle 3P', { action: 13 }], ['Ellipse', { action: 14 }],
  ['Text', { action: 15 }], ['Paragraph', { action: 18 }], ['Barcode', { action: 24 }], ['QR', { action: 27 }],
  ['Process', { flow: 1 }], ['Decision', { flow: 4 }], ['Link', { link: 0 }], ['Routed link', { link: 6 }],
  ['Dimension', { action: 38 }], ['Trim', { action: 20 }], ['Extend', { action: 22 }], ['Join', { action: 21 }],
  ['Parallel', { action: 23 }],
];

function toolbar() {
  const bar = $('toolbar');
  for (const [label, body] of tools) {
    const b = document.createElement('button');
    b.textContent = label;
    b.dataset.action = body.action ?? (body.flow !== undefined ? 29 : (body.link === 6 ? 31 : 30));
    b.onclick = () => call('action', body);
    bar.appendChild(b);
  }
  for (const [label, name] of [['Undo', 'undo'], ['Redo', 'redo'], ['Save', 'save']]) {
    const b = document.createElement('button');
    b.textContent = label;
    b.onclick = () => call(name);
    bar.appendChild(b);
  }
}

function svgElement() { return $('paper').querySelector('svg'); }

function place() {
  const t = `translate(${panX}px, ${panY}px) scale(${zoom})`;
  $('paper').style.transform = t;
  $('overlay').style.transform = t;
}

function show(s) {
  state = s;
  if (s.svg !== undefined) {
    $('paper').innerHTML = s.svg.replace(/^<\?xml[^>]*>\s*/, '');
    const paper = svgElement();
    const overlay = $('overlay');
    for (const a of ['width', 'height', 'viewBox']) overlay.setAttribute(a, paper.getAttribute(a));
    layers(s.layers);
    inspector();
  }
  $('caption').textContent = s.caption;
  $('prompt').textContent = s.prompt;
  for (const b of $('toolbar').querySelectorAll('button'))
    b.classList.toggle('on', Number(b.dataset.action) === s.action);
  rubber();
}

// Base units to and from the drawing's user units (millimetres).
function toBase(event) {
  const svg = svgElement();
  const p = new DOMPoint(event.clientX, event.clientY).matrixTransform(svg.getScreenCTM().inverse());
  return { x: Math.round(p.x * state.scale), y: Math.round(p.y * state.scale) };
}
const user = (v) => v / state.scale;

// The rubber figure from the clicked points to the pointer, or to the point
// the engine snapped it to, and the snap marker.
function rubber() {
  const o = $('overlay');
  if (!state) return;
  const parts = [];
  const pts = state.points.map(([x, y]) => [user(x), user(y)]);
  if (state.linkFrom) pts.unshift([user(state.linkFrom[0]), user(state.linkFrom[1])]);
  const to = state.snap ? { x: state.snap[0], y: state.snap[1] } : pointer;
  const at = to ? [user(to.x), user(to.y)] : null;
  const last = pts.length ? pts[pts.length - 1] : null;
  const stroke = `stroke="#07c" stroke-width="${0.3 / zoom}" fill="none" stroke-dasharray="${1 / zoom} ${0.5 / zoom}"`;
  const draw = state.draw;
  const box = () => {
    const [x0, y0] = pts[0];
    return `<rect x="${Math.min(x0, at[0])}" y="${Math.min(y0, at[1])}" width="${Math.abs(at[0] - x0)}" height="${Math.abs(at[1] - y0)}" ${stroke}/>`;
  };
  if (last && at) {
    if (draw === 1 || draw === 5 || (draw >= 12 && draw <= 22 && draw !== 16 && draw !== 17)) { // band, boxes, flow outlines
      parts.push(box());
    } else if (draw === 6) { // circle about the first point
      parts.push(`<circle cx="${pts[0][0]}" cy="${pts[0][1]}" r="${Math.hypot(at[0] - pts[0][0], at[1] - pts[0][1])}" ${stroke}/>`);
    } else if (draw !== 0) {
      parts.push(`<polyline points="${pts.concat([at]).map((p) => p.join(',')).join(' ')}" ${stroke}/>`);
    }
  }
  const s = 0.8 / zoom;
  for (const [x, y] of state.handles)
    parts.push(`<rect x="${user(x) - s / 2}" y="${user(y) - s / 2}" width="${s}" height="${s}" fill="#fff" stroke="#07c" stroke-width="${0.15 / zoom}"/>`);
  if (state.snap) {
    const m = 1.6 / zoom;
    parts.push(`<rect class="snap" x="${user(state.snap[0]) - m / 2}" y="${user(state.snap[1]) - m / 2}" width="${m}" height="${m}" fill="none" stroke="#e60" stroke-width="${0.3 / zoom}"/>`);
  }
  o.innerHTML = parts.join('');
}

function layers(list) {
  const ul = $('layers');
  ul.innerHTML = '';
  list.forEach((layer, i) => {
    const li = document.createElement('li');
    const visible = document.createElement('input');
    visible.type = 'checkbox';
    visible.checked = layer.visible;
    visible.onchange = () => call('layer', { index: i + 1, visible: visible.checked });
    const active = document.createElement('input');
    active.type = 'radio';
    active.name = 'active';
    active.checked = layer.active;
    active.onchange = () => call('layer', { index: i + 1, active: true });
    li.append(visible, active, document.createTextNode(' ' + layer.name));
    ul.appendChild(li);
  });
}

// Rows of the inspector: each property as an input that sends its new value.
async function inspector() {
  const panel = $('inspector');
  panel.innerHTML = '';
  if (!state.selection.length) return;
  const rows = await call('inspector', undefined, 'GET');
  if (!rows) return;
  for (const row of rows) {
    for (let i = 1; i <= (row.N || 0); i++) {
      const prop = row['Prop' + i], value = row['Value' + i];
      if (value === undefined) continue;
      const label = document.createElement('label');
      label.textContent = (row['Name' + i] || '') + ' ';
      const input = document.createElement('input');
      const color = typeof value === 'object' && value !== null && 'R' in value;
      const hex = (n) => n.toString(16).padStart(2, '0');
      if (color) { input.type = 'color'; input.value = '#' + hex(value.R) + hex(value.G) + hex(value.B); }
      else if (typeof value === 'boolean') { input.type = 'checkbox'; input.checked = value; }
      else input.value = value;
      input.onchange = () => {
        let v = input.value;
        if (color) v = { R: parseInt(v.slice(1, 3), 16), G: parseInt(v.slice(3, 5), 16), B: parseInt(v.slice(5, 7), 16), A: value.A };
        else if (typeof value === 'boolean') v = input.checked;
        else if (typeof value === 'number') v = Number.isInteger(value) && !v.includes('.') ? parseInt(v, 10) : parseFloat(v);
        call('property', { prop, kind: row.Kind, type: row.Type, pos: row['P' + i], value: { Value: v } });
      };
      label.appendChild(input);
      panel.appendChild(label);
    }
  }
}

function gap() { return Math.round(4 * state.scale / (zoom * 3.78)); } // about four screen pixels

function sendMove() {
  if (busy || !pendingMove) return;
  const m = pendingMove;
  pendingMove = null;
  busy = true;
  call('pointer', { kind: 'move', x: m.x, y: m.y, gap: gap() }).then((answer) => {
    if (answer && editor.onMoveShown) requestAnimationFrame(() => editor.onMoveShown(m.time));
  }).finally(() => { busy = false; sendMove(); });
}

// Actions whose moves the engine hears of: drags, and drawing, where it
// answers with the point it would snap to.
const hears = () => state && state.action >= 2;

function events() {
  const view = $('view');
  view.addEventListener('contextmenu', (e) => e.preventDefault());
  view.addEventListener('pointerdown', (e) => {
    if (!svgElement() || !state) return;
    const p = toBase(e);
    pointer = p;
    pendingMove = null;
    view.setPointerCapture(e.pointerId);
    call('pointer', { kind: e.button === 2 ? 'right' : 'press', x: p.x, y: p.y, gap: gap(), shift: e.shiftKey, ctrl: e.ctrlKey });
  });
  view.addEventListener('pointermove', (e) => {
    if (!state || !svgElement()) return;
    pointer = toBase(e);
    // A snap point the pointer has left is no longer offered.
    if (state.snap && (Math.abs(state.snap[0] - pointer.x) > gap() || Math.abs(state.snap[1] - pointer.y) > gap()))
      delete state.snap;
    if (hears()) { pendingMove = { x: pointer.x, y: pointer.y, time: e.timeStamp }; sendMove(); }
    rubber();
  });
  view.addEventListener('pointerup', (e) => {
    if (!svgElement() || !state || e.button !== 0) return;
    const p = toBase(e);
    pendingMove = null;  // the release carries the last position
    call('pointer', { kind: 'release', x: p.x, y: p.y, gap: gap() });
  });
  view.addEventListener('dblclick', (e) => {
    if (!state) return;
    const p = toBase(e);
    call('pointer', { kind: 'dblclick', x: p.x, y: p.y, gap: gap() });
  });
  view.addEventListener('wheel', (e) => {
    e.preventDefault();
    const factor = e.deltaY < 0 ? 1.1 : 1 / 1.1;
    const r = view.getBoundingClientRect();
    const cx = e.clientX - r.left, cy = e.clientY - r.top;
    panX = cx - (cx - panX) * factor;
    panY = cy - (cy - panY) * factor;
    zoom *= factor;
    place();
    rubber();
  }, { passive: false });
  document.addEventListener('keydown', (e) => {
    if (e.target.tagName === 'INPUT') return;
    const ctrl = e.ctrlKey || e.metaKey;
    if (e.key === 'Escape') call('escape');
    else if (e.key === 'Delete') call('delete');
    else if (ctrl && e.key === 'z') { e.preventDefault(); call('undo'); }
    else if (ctrl && e.key === 'y') { e.preventDefault(); call('redo'); }
    else if (ctrl && e.key === 's') { e.preventDefault(); call('save'); }
  });
}

toolbar();
events();
place();
call('state', undefined, 'GET');
)JS";

// The paths are as they stand after the token's prefix is removed. Handle maps the bare "/" to
// "/index.html" before the lookup, and each type names UTF-8 so the browser decodes the non-ASCII
// toolbar labels correctly.
constexpr TEditAsset kAssets[] = {
    {"/index.html", "text/html; charset=utf-8", kIndex},
    {"/app.css", "text/css; charset=utf-8", kCss},
    {"/app.js", "text/javascript; charset=utf-8", kJs},
};

}  // namespace

// Looks a path up among the three compiled-in assets by exact string match. Nothing is normalised,
// so "/./app.js" or "/APP.JS" finds nothing, and no request ever reaches the file system.
const TEditAsset* FindEditAsset(const std::string& path) {
    // The table is small and fixed, so a linear scan is enough; the first equal path wins.
    for (const auto& asset : kAssets)
        if (path == asset.path) return &asset;
    // Any other path gives nullptr, which Handle answers with 404 "no such page".
    return nullptr;
}

}  // namespace Kel::Tool
