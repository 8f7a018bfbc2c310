// The browser build's figures, each beside its bound: the whole site's size
// gzipped, the first frame after navigation, the steady play frame in the
// browser against the same program built natively (run one after the
// other), and a minute of live autoplay presenting every frame on time.
// Run by `make bench-web` (headless chromium on loopback).
import { spawn, spawnSync } from 'node:child_process';
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { launchBrowser, root, site, startServer } from '../../tests/browser/lib.mjs';

const benchSite = join(root, 'build-web/bench');
const nativeTiming = join(root, 'build/bench/web/play_frame_timing');
const webResources = join(root, 'build-web/game/web-resources');
const autoplaySeconds = Number(process.env.KURI_AUTOPLAY_SECONDS || 60);

function report(name, value, bound, unit, pass) {
  console.log(`${name.padEnd(22)} ${String(value).padStart(10)} ${unit.padEnd(4)} bound ${bound} ${unit}  ${pass ? 'met' : 'NOT MET'}`);
  return pass;
}

function files(dir) {
  return readdirSync(dir).flatMap((name) => {
    const path = join(dir, name);
    return statSync(path).isDirectory() ? files(path) : [path];
  });
}

function siteGzipBytes() {
  return files(site).filter((f) => !f.startsWith(join(site, 'tests')))
    .reduce((sum, f) => sum + gzipSync(readFileSync(f), { level: 9 }).length, 0);
}

async function firstFrames(browser, url, runs) {
  const times = [];
  for (let i = 0; i < runs; i++) {
    const context = await browser.newContext({ viewport: { width: 390, height: 844 } });
    const page = await context.newPage();
    const first = page.waitForEvent('console', { predicate: (m) => m.text().startsWith('kuri-first-frame '), timeout: 30000 });
    await page.goto(`${url}?no-sw&store=first-${Date.now()}`);
    times.push(Number((await first).text().split(' ')[1]));
    await context.close();
  }
  return times.sort((a, b) => a - b)[Math.floor(times.length / 2)];
}

function nativeFrameNs() {
  const r = spawnSync(nativeTiming, [webResources], { encoding: 'utf8' });
  const m = (r.stdout || '').match(/game_ns ([\d.]+)/);
  if (!m) throw new Error('native play_frame_timing: ' + r.stderr);
  return Number(m[1]);
}

async function browserFrameNs(browser) {
  const server = spawn(join(root, 'scripts/serve-web'), [benchSite, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
  try {
    const url = await new Promise((resolve) => server.stdout.on('data', (d) => {
      const m = String(d).match(/at (http\S+)/);
      if (m) resolve(m[1]);
    }));
    const page = await browser.newPage();
    const line = page.waitForEvent('console', { predicate: (m) => m.text().startsWith('game_ns '), timeout: 180000 });
    await page.goto(url);
    const value = Number((await line).text().split(' ')[1]);
    await page.close();
    return value;
  } finally {
    server.kill();
  }
}

async function liveAutoplay(browser, url) {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 } });
  const page = await context.newPage();
  const first = page.waitForEvent('console', { predicate: (m) => m.text().startsWith('kuri-first-frame '), timeout: 30000 });
  await page.goto(`${url}?no-sw&autoplay&frame-times&store=autoplay-${Date.now()}`);
  await first;
  await page.waitForTimeout(autoplaySeconds * 1000 + 500);
  const times = await page.evaluate(() => window.Module.kuri.frameTimes.slice());
  await context.close();
  // The minute after the first frame: every frame stepped should be shown
  // (one step per animation frame), none long after it fell due.
  const start = times[0][0], last = start + autoplaySeconds * 60;
  const inMinute = times.filter(([frame]) => frame <= last);
  const worst = Math.max(...inMinute.map(([, , late]) => late));
  const gapFrames = inMinute.reduce((n, [frame], i) => n + (i > 0 ? frame - inMinute[i - 1][0] - 1 : 0), 0);
  return { presented: inMinute.length, expected: last - start + 1, unshown: gapFrames, worst };
}

const browser = await launchBrowser();
const server = await startServer();
let ok = true;
try {
  const bytes = siteGzipBytes();
  ok &= report('site_gzip_mb', (bytes / 1e6).toFixed(2), 4, 'MB', bytes <= 4e6);
  const first = await firstFrames(browser, server.url, 5);
  ok &= report('first_frame_ms', first.toFixed(0), 1000, 'ms', first <= 1000);
  const nativeNs = nativeFrameNs();
  const webNs = await browserFrameNs(browser);
  console.log(`play_frame_native_ns  ${nativeNs.toFixed(0).padStart(10)}`);
  console.log(`play_frame_browser_ns ${webNs.toFixed(0).padStart(10)}`);
  ok &= report('play_frame_ratio', (webNs / nativeNs).toFixed(2), 1.5, '', webNs / nativeNs <= 1.5);
  const live = await liveAutoplay(browser, server.url);
  console.log(`autoplay_presented    ${String(live.presented).padStart(10)}      of ${live.expected} frames in ${autoplaySeconds} s`);
  ok &= report('autoplay_unshown', live.unshown, 0, '', live.unshown === 0);
  ok &= report('autoplay_worst_late_ms', live.worst.toFixed(1), 20, 'ms', live.worst <= 20);
} finally {
  await browser.close();
  server.close();
}
process.exitCode = ok ? 0 : 1;
