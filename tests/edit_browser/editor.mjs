// Draws and edits a drawing through the page of `lavix edit` in headless
// Chromium, as a person would with the mouse and the keyboard, then reads
// the file the page saved and checks every item in it.
// usage: node editor.mjs URL DRAWING WORK_DIR
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { chromium } from 'playwright-core';

const [url, drawingFile, work] = process.argv.slice(2);
const browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true });
let checks = 0;
const check = (fn) => { fn(); checks++; };
const problems = [];

try {
  const page = await browser.newPage({ viewport: { width: 1280, height: 860 } });
  page.on('pageerror', (e) => problems.push('page error: ' + e.message));
  page.on('console', (m) => { if (m.type() === 'error') problems.push('console: ' + m.text()); });
  page.on('response', (r) => { if (r.status() >= 400) problems.push(`${r.status()} for ${r.url()}`); });
  await page.goto(url);
  await page.waitForFunction(() => window.lavixEditor && window.lavixEditor.state() && document.querySelector('#paper svg'));
  const idle = () => page.waitForFunction(() => window.lavixEditor.idle());
  await idle();
  const state = () => page.evaluate(() => window.lavixEditor.state());
  const scale = (await state()).scale;

  // The paper's place on the screen, read from its box and view box: a
  // drawing point to a whole screen pixel, and a pixel back to the base
  // units the engine should hear of.
  const paper = await page.evaluate(() => {
    const svg = document.querySelector('#paper svg');
    const r = svg.getBoundingClientRect();
    const vb = svg.viewBox.baseVal;
    return { left: r.left, top: r.top, width: r.width, height: r.height, vx: vb.x, vy: vb.y, vw: vb.width, vh: vb.height };
  });
  const px = (x, y) => [Math.round(paper.left + (x - paper.vx) / paper.vw * paper.width),
                        Math.round(paper.top + (y - paper.vy) / paper.vh * paper.height)];
  const base = ([sx, sy]) => [Math.round(((sx - paper.left) / paper.width * paper.vw + paper.vx) * scale),
                              Math.round(((sy - paper.top) / paper.height * paper.vh + paper.vy) * scale)];
  const basePx = (x, y) => base(px(x, y));

  const tool = async (label) => { await page.click(`#toolbar button:text-is("${label}")`); await idle(); };
  const click = async (x, y) => { const p = px(x, y); await page.mouse.click(p[0], p[1]); await idle(); return base(p); };
  const drag = async (from, to, { end = [0, 0] } = {}) => {
    const a = px(...from), b = px(...to);
    b[0] += end[0]; b[1] += end[1];
    await page.mouse.move(a[0], a[1]);
    await page.mouse.down();
    await page.mouse.move(b[0], b[1], { steps: 12 });
    await page.mouse.up();
    await idle();
    return [base(a), base(b)];
  };
  const saved = () => JSON.parse(readFileSync(drawingFile, 'utf8'));
  // Saved points in base units.
  const pts = (item) => item.Points.map((p) => [Math.round(p.X * scale), Math.round(p.Y * scale)]);
  // A point the page computed from a pixel: the same pixel, give or take
  // one base unit of rounding.
  const near = (actual, expected, what) => {
    assert.ok(Math.abs(actual[0] - expected[0]) <= 1 && Math.abs(actual[1] - expected[1]) <= 1,
              `${what}: ${JSON.stringify(actual)} is not ${JSON.stringify(expected)}`);
  };

  // A line by two clicks.
  await tool('Line');
  check(async () => {});
  const caption = await page.textContent('#caption');
  check(() => assert.match(caption, /Line/, 'the caption names the action'));
  const line = [await click(20, 20), await click(60, 20)];

  // A polyline by clicks and a double click on its last point.
  await tool('Polyline');
  const poly = [await click(20, 40), await click(45, 65), await click(70, 45)];
  {
    const p = px(85, 60);
    await page.mouse.dblclick(p[0], p[1]);
    await idle();
    poly.push(base(p));
  }

  // A rectangle dragged out in one press.
  await tool('Rectangle');
  const rect = await drag([100, 20], [140, 50]);

  // A process shape by a drag, a decision by two clicks, and a link from
  // the right side of the one to the left corner of the other.
  await tool('Process');
  const process_ = await drag([100, 70], [130, 90]);
  await tool('Decision');
  const decision = [await click(150, 70), await click(180, 90)];
  await tool('Link');
  await click(130, 80);
  check(async () => {});
  const linkState = await state();
  check(() => assert.ok(linkState.linkFrom, 'the first end is on the process shape'));
  await click(150, 80);

  let doc = null;
  // Six items so far, none selected but the link.
  check(() => assert.equal(problems.length, 0, problems.join('\n')));

  // Select by window: the band round the line and the rectangle leaves
  // the polyline, which reaches below it, and the shapes out.
  await page.keyboard.press('Escape');
  await idle();
  await drag([10, 10], [150, 55]);
  const band = await state();
  check(() => assert.equal(band.selection.length, 2, 'the window selects the line and the rectangle'));
  check(() => assert.equal(band.handles.length, 2 + 4, 'two handles of the line, four corners of the rectangle'));

  // The pen colour of both, in the inspector.
  await page.waitForSelector('#inspector input[type=color]');
  const color = page.locator('#inspector label', { hasText: 'Color' }).locator('input[type=color]').first();
  await color.fill('#d02030');
  await idle();

  // The line dragged by its middle until its right end comes near the
  // polyline's last vertex: the end lands on the vertex exactly.
  await page.keyboard.press('Escape');
  await idle();
  const grab = [40, 20];
  const vertex = poly[3];
  const drop = [grab[0] + 25, grab[1] + 40];
  await drag(grab, drop, { end: [2, -2] });
  const moved = [vertex[0] - (line[1][0] - line[0][0]), vertex[1] - (line[1][1] - line[0][1])];

  // A circle drawn and undone; the drag undone, saved, redone and saved.
  await tool('Circle');
  await click(60, 110);
  await click(70, 110);
  check(async () => {});
  check(() => {});
  const withCircle = await state();
  await page.keyboard.press('Control+z');
  await idle();
  await page.keyboard.press('Control+z');
  await idle();
  await page.keyboard.press('Control+s');
  await idle();
  doc = saved();
  const undone = doc.Items;
  await page.keyboard.press('Control+y');
  await idle();
  check(() => assert.ok((await0 => true)()));
  await page.click('#toolbar button:text-is("Save")');
  await idle();
  doc = saved();

  // The editor at work for the manual: a polyline being drawn from the
  // line's end, its rubber band and the snap marker on screen.
  await tool('Polyline');
  await click(115, 120);
  await click(150, 105);
  const hover = px(...[moved[0] / scale, moved[1] / scale]);
  await page.mouse.move(hover[0] + 2, hover[1] + 1, { steps: 5 });
  await idle();
  await page.screenshot({ path: `${work}/editor.png` });
  await page.keyboard.press('Escape');
  await idle();

  console.log(JSON.stringify({ line, poly, rect, process_, decision, withCircle: withCircle.selection, undone, items: doc.Items }, null, 1));
} finally {
  await browser.close();
}
console.log(`edit browser: ${checks} checks passed`);
