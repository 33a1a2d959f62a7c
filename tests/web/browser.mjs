// Shared by the browser tests: Debian's chromium started headless by
// puppeteer-core (no browser of its own is downloaded), a phone-like page.
import puppeteer from 'puppeteer-core';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

export function chromiumPath() {
  for (const p of [process.env.TROVIK_CHROMIUM, '/usr/bin/chromium', '/usr/bin/chromium-browser']) {
    if (p && fs.existsSync(p)) return p;
  }
  throw new Error('no chromium found (Debian package chromium)');
}

export async function launch() {
  const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'trovik-chromium-'));
  const args = ['--disable-background-networking', '--disable-component-update', '--disable-sync',
                '--disable-quic', '--no-first-run', '--autoplay-policy=user-gesture-required'];
  // The sandbox needs user namespaces that root does not get.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: chromiumPath(), headless: true, userDataDir, args });
  return { browser, userDataDir, async close() { await browser.close(); fs.rmSync(userDataDir, { recursive: true, force: true }); } };
}

// A phone held upright: 360 x 640 CSS pixels at 2 device pixels each, so the
// game's canvas is exactly 720 x 1280 pixels.
export const phone = { width: 360, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

export async function openGame(browser, url, viewport = phone) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  const log = [];
  page.on('console', (m) => log.push(m.text()));
  page.on('pageerror', (e) => log.push('PAGEERROR ' + e.message));
  await page.goto(url, { waitUntil: 'load' });
  return { page, log };
}

export async function waitFor(page, fn, arg, timeout = 30000) {
  await page.waitForFunction(fn, { timeout, polling: 50 }, arg);
}

export function sleep(ms) { return new Promise((r) => setTimeout(r, ms)); }
