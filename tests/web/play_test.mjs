// The browser build played as a player plays it, in Debian's chromium: a fresh
// page boots through the start-up scene, the title and the opening, stage 1 is
// cleared by taps and a drag of the touchscreen, the page is reloaded and the
// progress is still there. Frames are compared at chosen pixels with the
// desktop's off-screen render of the same moment.
//   node play_test.mjs --desktop TROVIK --out DIR URL     (tests/web/serve.sh gives the URL)
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { launch, openGame, waitFor, sleep } from './browser.mjs';

const args = process.argv.slice(2);
const option = (name) => { const i = args.indexOf(name); return i >= 0 ? args.splice(i, 2)[1] : undefined; };
const desktop = option('--desktop'), outDir = option('--out') || 'web-test-output';
const url = args[0];
fs.mkdirSync(outDir, { recursive: true });
const query = '?lang=en&seed=7&step=fixed';
let passed = 0, failed = 0;
function check(ok, what, detail = '') {
  if (ok) { passed++; console.log(`ok - ${what}`); } else { failed++; console.log(`not ok - ${what} ${detail}`); }
}

const state = (page) => page.evaluate(() => window.trovik.state());
const nodeAt = (page, name) => page.evaluate((n) => window.trovik.node(n), name);
async function waitNode(page, name, timeout = 40000) {
  await waitFor(page, (n) => { try { return window.trovik.node(n) !== null; } catch (e) { return false; } }, name, timeout);
  return nodeAt(page, name);
}
async function waitScene(page, scene, timeout = 40000) {
  await waitFor(page, (s) => { try { return window.trovik.state().scene === s; } catch (e) { return false; } }, scene, timeout);
}
// Waits until the game's clock has run `seconds` further.
async function waitGame(page, seconds) {
  const t0 = (await state(page)).time;
  await waitFor(page, (t) => window.trovik.state().time >= t, t0 + seconds, 60000);
}
// The taps made, with the game's frame at each: the desktop render replays
// them at the same frames (a runner tap takes two frames).
const played = [];
function replayScript(frameNow) {
  let at = 0, script = '';
  for (const { line, frame, takes } of played) {
    script += `frames ${Math.max(0, frame - at)}\n${line}\n`;
    at = Math.max(at, frame) + takes;
  }
  return script + `frames ${Math.max(0, frameNow - at)}\n`;
}
// A finger on the glass for two frames, then lifted.
async function tap(page, name) {
  const p = await waitNode(page, name);
  played.push({ line: `tap ${name}`, frame: (await state(page)).frame, takes: 2 });
  await page.touchscreen.touchStart(p[0], p[1]);
  await waitGame(page, 2 / 60);
  await page.touchscreen.touchEnd();
  await waitGame(page, 2 / 60);
}
// Press, six moves a frame apart, release: the runner's drag.
async function drag(page, from, to, steps = 6) {
  const a = await waitNode(page, from), b = await waitNode(page, to);
  played.push({ line: `drag ${from} ${to}`, frame: (await state(page)).frame, takes: steps + 2 });
  await page.touchscreen.touchStart(a[0], a[1]);
  await waitGame(page, 1 / 60);
  for (let i = 1; i <= steps; i++) {
    await page.touchscreen.touchMove(a[0] + (b[0] - a[0]) * i / steps, a[1] + (b[1] - a[1]) * i / steps);
    await waitGame(page, 1 / 60);
  }
  await page.touchscreen.touchEnd();
  await waitGame(page, 2 / 60);
}

// The page's pixels and the desktop render's at a grid of points, both PNG
// files decoded by the browser. The phone viewport makes a page pixel a
// canvas pixel.
const grid = [];
for (let y = 20; y < 1280; y += 52) for (let x = 20; x < 720; x += 48) grid.push([x, y]);
async function pngPixels(page, file) {
  const uri = 'data:image/png;base64,' + fs.readFileSync(file).toString('base64');
  return page.evaluate(async (src, pts) => {
    const img = new Image(); img.src = src; await img.decode();
    const c = document.createElement('canvas'); c.width = img.width; c.height = img.height;
    const g = c.getContext('2d'); g.drawImage(img, 0, 0);
    const d = g.getImageData(0, 0, c.width, c.height).data;
    return pts.map(([x, y]) => { const i = (y * c.width + x) * 4; return [d[i], d[i + 1], d[i + 2]]; });
  }, uri, grid);
}
function desktopRender(name, script) {
  const file = path.join(outDir, `desktop-${name}.png`);
  fs.writeFileSync(path.join(outDir, `desktop-${name}.txt`), script);
  // A fresh data directory, as the fresh page has.
  const saveDir = fs.mkdtempSync(path.join(outDir, 'desktop-save-'));
  execFileSync(desktop, ['--screenshot', file, '--lang', 'en', '--seed', '7', '--save-dir', saveDir,
    // The page, like the window, has every ad format fill.
    '--ad-fill', 'banner=fill,mrec=fill,interstitial=fill,rewarded=fill', '--script', '-'],
               { input: script, stdio: ['pipe', 'ignore', 'pipe'] });
  return file;
}
async function compare(page, name) {
  const script = replayScript((await state(page)).frame);
  const shot = path.join(outDir, `web-${name}.png`);
  await page.screenshot({ path: shot });
  const web = await pngPixels(page, shot);
  const ref = await pngPixels(page, desktopRender(name, script));
  const same = web.filter((p, i) => p.every((v, c) => Math.abs(v - ref[i][c]) <= 24)).length;
  check(same >= 0.95 * grid.length, `the ${name} frame matches the desktop render (${same} of ${grid.length} points)`);
}

const { browser, close } = await launch();
try {
  const { page, log } = await openGame(browser, url + query);
  // Start-up scene, title, opening: the skip button shows at the opening's end.
  await waitScene(page, 'SdkLoad');
  check(true, 'the start-up scene loads');
  await tap(page, 'SkipButton');
  const afterSkip = await state(page);
  const audio = await page.evaluate(() => Module.trovikAudio && [Module.trovikAudio.bgmCtx.state, Module.trovikAudio.seCtx.state]);
  check(audio && audio[0] === 'running' && audio[1] === 'running', 'sound runs after the first touch', JSON.stringify(audio));
  const persistAsked = await page.evaluate(() => Module.trovikPersistAsked === true);
  check(persistAsked, 'the first touch asks the browser to keep the storage', String(persistAsked));
  await waitScene(page, 'Game');
  const scenes = (await page.evaluate(() => window.trovik.stats().scenes)).join(' ');
  check(scenes === 'SdkLoad Title Opening Load Game', 'boot goes through the start-up scene and the opening to stage 1', scenes);

  // Stage 1: the key is in the flower pot on the right; it opens the door.
  await tap(page, 'Tutorial1Canvas');
  await tap(page, 'RMoveButton');
  await waitGame(page, 0.5);
  // A second finger is ignored: the first rests on the wall, the second taps the pot.
  const pot = await waitNode(page, 'Pot');
  const cdp = await page.createCDPSession();
  const wall = { x: 180, y: 200, id: 1 }, second = { x: pot[0], y: pot[1], id: 2 };
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [wall] });
  await waitGame(page, 2 / 60);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [wall, second] });
  await waitGame(page, 2 / 60);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [wall] });
  await waitGame(page, 2 / 60);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await waitGame(page, 1);
  check(await nodeAt(page, 'GetItemWindow') === null, 'a second finger does not tap');
  await tap(page, 'Pot');
  await waitGame(page, 1);
  await compare(page, 'key-found');
  await tap(page, 'GetItemWindow/CloseButton');
  await waitGame(page, 0.5);
  await tap(page, 'LMoveButton');
  await waitGame(page, 0.5);
  await drag(page, 'Key', 'Door');
  await waitGame(page, 0.5);
  await compare(page, 'key-used');
  await tap(page, 'Door');
  await waitGame(page, 2);
  // The page hidden (another tab, the phone's home screen) pauses the game and its sound.
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { value: h, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await setHidden(true);
  const hiddenState = await state(page);
  await sleep(300);  // a context suspends asynchronously
  const suspended = await page.evaluate(() => Module.trovikAudio.bgmCtx.state);
  await setHidden(false);
  const shown = await state(page);
  check(hiddenState.audio.appPaused && !shown.audio.appPaused, 'hiding the page pauses the game and showing it resumes');
  check(suspended !== 'running', 'the sound stops while the page is hidden', suspended);
  // The browser going offline and back is the game's reachability.
  await page.setOfflineMode(true);
  await waitGame(page, 2 / 60);
  const offline = await state(page);
  await page.setOfflineMode(false);
  await waitGame(page, 2 / 60);
  check(offline.online === false && (await state(page)).online === true, 'navigator.onLine is the reachability');
  const cleared = await state(page);
  check(cleared.save && cleared.save._progress === 1, 'clearing stage 1 writes the progress file', JSON.stringify(cleared.save));
  await waitFor(page, () => window.trovik.state().flushes > 0 && !Module.trovikStorage.busy, null, 10000);
  const errors = log.filter((l) => l.startsWith('E ') || l.startsWith('PAGEERROR'));
  check(errors.length === 0, 'no error lines', errors.join(' | '));

  // A reload (a closed tab and a new visit alike) finds the progress kept.
  await page.reload({ waitUntil: 'load' });
  await waitFor(page, () => { try { return window.trovik.state().started; } catch (e) { return false; } }, null, 20000);
  const again = await state(page);
  check(again.save && again.save._progress === 1 && again.save._isOpeningWatch === true,
        'the progress is kept across a reload', JSON.stringify(again.save));

  // Another language fetches its own face: a Korean page boots with no font error.
  const korean = await openGame(browser, url + '?lang=ko&step=fixed');
  await waitFor(korean.page, () => { try { return window.trovik.stats().scenes.includes('Title'); } catch (e) { return false; } },
                null, 40000);
  const ko = await state(korean.page);
  const fontErrors = korean.log.filter((l) => l.startsWith('E ') || l.startsWith('PAGEERROR'));
  check(ko.language === 'Korean' && fontErrors.length === 0, 'a Korean page boots with its face', fontErrors.join(' | '));
} catch (e) {
  check(false, 'the run finished', String(e && e.stack || e));
} finally {
  await close();
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
