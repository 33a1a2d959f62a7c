// A picture of the page in a phone-sized viewport (390 x 844 CSS pixels), in
// stage 1, for the README: tools/web_screenshot.sh runs it.
//   node phone_shot.mjs FILE URL
import { launch, openGame, waitFor, sleep } from './browser.mjs';

const [file, url] = process.argv.slice(2);
const b = await launch();
try {
  const { page } = await openGame(b.browser, url + '?lang=en&seed=7',
                                  { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  const tap = async (n) => {
    await waitFor(page, (m) => window.trovik.node(m) !== null, n, 40000);
    const p = await page.evaluate((m) => window.trovik.node(m), n);
    await page.touchscreen.tap(p[0], p[1]);
    await sleep(150);
  };
  await tap('SkipButton');
  await waitFor(page, () => window.trovik.state().scene === 'Game', null, 40000);
  await tap('Tutorial1Canvas');
  await sleep(1500);
  await page.screenshot({ path: file });
} finally {
  await b.close();
}
