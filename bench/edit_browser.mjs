// The editor's pointer round trip in Chromium on a drawing of many items:
// for each pointer move while a polyline is drawn, the time from the move
// event to the frame that shows the engine's answer (the rubber figure to
// the snapped point and the snap marker), one move at a time; and the
// server's CPU time per move, from /proc.
// usage: node edit_browser.mjs URL WORK_DIR   (SERVER_PID, CHROMIUM, MOVES)
import { readFileSync } from 'node:fs';
import { chromium } from 'playwright-core';

const [url] = process.argv.slice(2);
const moves = Number(process.env.MOVES || 1000);
const pid = process.env.SERVER_PID;
const cpu = () => {
  // utime and stime, in clock ticks, after the command name's parenthesis.
  const fields = readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
  return Number(fields[11]) + Number(fields[12]);
};
const ticksPerSecond = 100;

const browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true });
try {
  const page = await browser.newPage({ viewport: { width: 1280, height: 860 } });
  const loadStart = Date.now();
  await page.goto(url);
  await page.waitForFunction(() => window.lavixEditor && window.lavixEditor.state() && document.querySelector('#paper svg'),
                             null, { timeout: 120000 });
  await page.waitForFunction(() => window.lavixEditor.idle());
  const loadMs = Date.now() - loadStart;
  const box = await page.evaluate(() => {
    const r = document.querySelector('#paper svg').getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };
  });
  await page.click('#toolbar button:text-is("Polyline")');
  await page.waitForFunction(() => window.lavixEditor.idle());
  await page.mouse.click(box.left + 10, box.top + 10);
  await page.waitForFunction(() => window.lavixEditor.idle());
  // Shown: the frame after the answer was drawn has been painted when a
  // task posted from its animation frame callback runs.
  await page.evaluate(() => {
    window.shown = [];
    window.snapped = 0;
    window.lavixEditor.onMoveShown = (time) => {
      const channel = new MessageChannel();
      channel.port1.onmessage = () => {
        window.shown.push(performance.now() - time);
        if (window.lavixEditor.state().snap) window.snapped++;
      };
      channel.port2.postMessage(0);
    };
  });
  const before = cpu();
  const started = Date.now();
  for (let i = 0; i < moves; i++) {
    // A slow spiral over the paper, through items and their ends.
    const a = i * 0.05, r = 0.45 * (0.2 + 0.8 * (i % 500) / 500);
    const x = box.left + box.width * (0.5 + r * Math.cos(a)), y = box.top + box.height * (0.5 + r * Math.sin(a));
    await page.mouse.move(Math.round(x * 10) / 10, Math.round(y * 10) / 10);
    await page.waitForFunction((n) => window.shown.length >= n, i + 1, { polling: 'raf' });
  }
  const wall = Date.now() - started;
  const after = cpu();
  const { shown, snapped } = await page.evaluate(() => ({ shown: window.shown, snapped: window.snapped }));
  const sorted = [...shown].sort((p, q) => p - q);
  const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
  const items = await page.evaluate(() => document.querySelectorAll('#paper svg *').length);
  console.log(JSON.stringify({
    moves: shown.length, snapped, svgElements: items, pageLoadMs: loadMs,
    moveToFrameMs: { p50: +at(0.5).toFixed(2), p95: +at(0.95).toFixed(2), max: +sorted[sorted.length - 1].toFixed(2) },
    serverCpuMsPerMove: +(((after - before) / ticksPerSecond) * 1000 / shown.length).toFixed(3),
    wallMsPerMove: +(wall / shown.length).toFixed(2),
  }, null, 1));
} finally {
  await browser.close();
}
