// Budgets of the browser build, measured in Debian's headless chromium:
// navigation to the first drawn frame (median of fresh browsers with fresh
// profiles) and the game's work per frame in stage 1 (the engine's step, the
// drawing and putting the frame on the canvas).
//   node measure.mjs [RUNS] URL      (tests/web/serve.sh gives the URL)
import { launch, openGame, waitFor, sleep } from './browser.mjs';

const args = process.argv.slice(2);
const url = args[args.length - 1];
const runs = args.length > 1 ? Number(args[0]) : 5;
// More of the address, e.g. present=2d to measure the 2D canvas path.
const extra = process.env.TROVIK_WEB_QUERY ? '&' + process.env.TROVIK_WEB_QUERY : '';
const median = (a) => { const s = [...a].sort((x, y) => x - y); return s[Math.floor(s.length / 2)]; };
const pct = (a, p) => { const s = [...a].sort((x, y) => x - y); return s[Math.min(s.length - 1, Math.floor(s.length * p))]; };

const firsts = [];
for (let i = 0; i < runs; i++) {
  const b = await launch();
  try {
    const { page } = await openGame(b.browser, url + '?lang=en' + extra);
    await waitFor(page, () => { const s = window.trovik.stats(); return s && s.firstFrameAt; }, null, 20000);
    firsts.push(await page.evaluate(() => window.trovik.stats().firstFrameAt));
  } finally {
    await b.close();
  }
}

const b = await launch();
let stage = [], parts = [];
try {
  const { page } = await openGame(b.browser, url + '?lang=en&seed=7' + extra);
  const nodeAt = (n) => page.evaluate((m) => window.trovik.node(m), n);
  const waitNode = async (n) => { await waitFor(page, (m) => window.trovik.node(m) !== null, n, 40000); return nodeAt(n); };
  const tap = async (n) => { const p = await waitNode(n); await page.touchscreen.tap(p[0], p[1]); await sleep(100); };
  await tap('SkipButton');
  await waitFor(page, () => window.trovik.state().scene === 'Game', null, 40000);
  await tap('Tutorial1Canvas');
  await sleep(500);
  const before = await page.evaluate(() => window.trovik.stats().frames);
  // Panning both ways and back, then standing: the frames of a player looking round.
  for (let i = 0; i < 3; i++) { await tap('RMoveButton'); await sleep(700); await tap('LMoveButton'); await sleep(700); }
  await sleep(1000);
  [stage, parts] = await page.evaluate((n) => {
    const s = window.trovik.stats();
    return [s.work.slice(-(s.frames - n)), s.parts.slice(-(s.frames - n))];
  }, before);
} finally {
  await b.close();
}
const result = {
  firstFrameMs: { median: median(firsts), runs: firsts.map((v) => Math.round(v)) },
  stage1FrameMs: { frames: stage.length, median: median(stage), p95: pct(stage, 0.95), max: Math.max(...stage),
                   medianStep: median(parts.map((p) => p[0])), medianDraw: median(parts.map((p) => p[1])),
                   medianPresent: median(parts.map((p) => p[2])) },
};
console.log(JSON.stringify(result));
