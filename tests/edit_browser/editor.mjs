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
    checks++;
    assert.ok(Math.abs(actual[0] - expected[0]) <= 1 && Math.abs(actual[1] - expected[1]) <= 1,
              `${what}: ${JSON.stringify(actual)} is not ${JSON.stringify(expected)}`);
  };

  // A line by two clicks; the caption names the action.
  await tool('Line');
  const caption = await page.textContent('#caption');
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
  const linking = await state();
  await click(150, 80);

  // Select by window: the band round the line and the rectangle leaves
  // out the polyline, which reaches below it, and the shapes.
  await page.keyboard.press('Escape');
  await idle();
  await drag([10, 10], [150, 55]);
  const band = await state();

  // The pen colour of both, in the inspector.
  await page.waitForSelector('#inspector input[type=color]');
  await page.locator('#inspector label', { hasText: 'Color' }).locator('input[type=color]').first().fill('#d02030');
  await idle();

  // The line dragged by its middle until its right end comes within two
  // pixels of the polyline's last vertex.
  await page.keyboard.press('Escape');
  await idle();
  await drag([40, 20], [65, 60], { end: [2, -2] });
  const dragged = await state();

  // A circle drawn and saved; then the circle and the drag undone and
  // saved; then the drag redone and saved.
  await tool('Circle');
  await click(60, 110);
  await click(70, 110);
  await page.keyboard.press('Control+s');
  await idle();
  const withCircle = saved();
  await page.keyboard.press('Control+z');
  await idle();
  await page.keyboard.press('Control+z');
  await idle();
  await page.keyboard.press('Control+s');
  await idle();
  const undone = saved();
  await page.keyboard.press('Control+y');
  await idle();
  await page.click('#toolbar button:text-is("Save")');
  await idle();
  const final = await state();
  const redone = saved();

  // The editor at work: a polyline being drawn towards the line's end,
  // its rubber band and the snap marker on screen.
  await tool('Polyline');
  await click(115, 120);
  await click(150, 105);
  const lineEnd = pts(redone.Items[0])[0];
  const hover = px(lineEnd[0] / scale, lineEnd[1] / scale);
  await page.mouse.move(hover[0] + 2, hover[1] + 1, { steps: 5 });
  await idle();
  const hovering = await state();
  await page.screenshot({ path: `${work}/editor.png` });
  await page.keyboard.press('Escape');
  await idle();
  const message = await page.textContent('#message');

  // What the page showed on the way.
  check(() => assert.match(caption, /Line/, 'the caption names the action'));
  check(() => assert.deepEqual(linking.linkFrom, [process_[1][0], Math.round((process_[0][1] + process_[1][1]) / 2)],
                               'the rubber link starts on the right side of the process shape'));
  check(() => assert.equal(band.selection.length, 2, 'the window selects the line and the rectangle'));
  check(() => assert.equal(band.handles.length, 2 + 4, 'the line\'s two ends and the rectangle\'s four corners'));
  check(() => assert.ok(dragged.snap, 'the drag shows where the end snapped'));
  check(() => assert.deepEqual(hovering.snap, lineEnd, 'the pointer near the line\'s end offers that end'));
  check(() => assert.equal(final.modified, false, 'saved'));
  check(() => assert.equal(final.redo, true, 'the circle can still be redone'));

  // The saved files, item by item.
  const kinds = (d) => d.Items.map((i) => i.TypeName + (i.FlowType !== undefined ? ':' + i.FlowType : ''));
  const drawn = ['Line', 'Polyline', 'Rectangle', 'FlowDiagram:1', 'FlowDiagram:4', 'Link'];
  check(() => assert.deepEqual(kinds(withCircle), [...drawn, 'Circle']));
  check(() => assert.deepEqual(kinds(undone), drawn, 'the circle undone'));
  check(() => assert.deepEqual(kinds(redone), drawn, 'the redo brings the drag back, not the circle'));
  const circle = pts(withCircle.Items[6]);
  const centre = basePx(60, 110), rim = basePx(70, 110), radius = rim[0] - centre[0];
  near(circle[0], [centre[0] - radius, centre[1] - radius], 'circle box');
  near(circle[1], [centre[0] + radius, centre[1] + radius], 'circle box');

  for (const [what, d] of [['undone', undone], ['redone', redone]]) {
    const [l, pl, r, flow1, flow2, link] = d.Items;
    const black = { R: 0, G: 0, B: 0, A: 255 }, red = { R: 0xd0, G: 0x20, B: 0x30, A: 255 };
    check(() => assert.deepEqual([l, pl, r, flow1, flow2, link].map((i) => i.Color), [red, black, red, black, black, black],
                                 `${what}: the pen colour of the window's two items`));
    check(() => assert.equal(pl.Points.length, 4, `${what}: the double click's two presses add one vertex`));
    pts(pl).forEach((p, i) => near(p, poly[i], `${what}: polyline vertex ${i + 1}`));
    near(pts(r)[0], rect[0], `${what}: rectangle corner`);
    near(pts(r)[1], rect[1], `${what}: rectangle corner`);
    near(pts(flow1)[0], process_[0], `${what}: process corner`);
    near(pts(flow1)[1], process_[1], `${what}: process corner`);
    near(pts(flow2)[0], decision[0], `${what}: decision corner`);
    near(pts(flow2)[1], decision[1], `${what}: decision corner`);
    // The link's ends on the shapes: the middle of the process shape's
    // right side and the decision's left corner, to the base unit.
    const [f1, f2] = [pts(flow1), pts(flow2)];
    check(() => assert.deepEqual([link.FromID, link.ToID], [flow1.InID, flow2.InID], `${what}: the link's shapes`));
    check(() => assert.deepEqual(pts(link), [[f1[1][0], Math.round((f1[0][1] + f1[1][1]) / 2)],
                                             [f2[0][0], Math.round((f2[0][1] + f2[1][1]) / 2)]], `${what}: the link's ends`));
  }
  // The line: where it was clicked once the drag is undone; redone, its
  // right end exactly on the polyline's last vertex, its length kept.
  const [u1, u2] = pts(undone.Items[0]);
  near(u1, line[0], 'line start');
  near(u2, line[1], 'line end');
  const vertex = pts(redone.Items[1])[3];
  const [r1, r2] = pts(redone.Items[0]);
  check(() => assert.deepEqual(r2, vertex, 'the dragged end snapped onto the vertex'));
  check(() => assert.deepEqual(r1, [vertex[0] - (u2[0] - u1[0]), vertex[1] - (u2[1] - u1[1])], 'the whole line moved with it'));
  check(() => assert.deepEqual(dragged.snap, vertex, 'the marker stood on the vertex'));

  check(() => assert.equal(message, '', 'no request refused'));
  check(() => assert.deepEqual(problems, [], 'no page errors, no failed requests'));
} finally {
  await browser.close();
}
console.log(`edit browser: ${checks} checks passed`);
