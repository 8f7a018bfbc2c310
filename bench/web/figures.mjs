// The browser build's figures, each beside its bound: the whole site's size
// gzipped, the first frame after navigation, the steady play frame in the
// browser against the same program built natively (run one after the
// other), a minute of live autoplay presenting every frame on time, and
// what a still screen costs (animation frames asked for and the browser's
// CPU over 10 s, beside a bare page) against a play's 60 frames a second.
// Run by `make bench-web` (headless chromium on loopback);
// KURI_BENCH_WEB=size,first,frame,autoplay,still picks some of them.
import { spawn, spawnSync } from 'node:child_process';
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { animationFrames, countAnimationFrames, frameRecord } from '../../tests/browser/frames.mjs';
import { launchBrowser, root, site, startServer } from '../../tests/browser/lib.mjs';
import { LiveGame } from '../../tests/browser/live.mjs';
import { sleep } from '../../tests/browser/util.mjs';

const benchSite = join(root, 'build-web/bench');
const nativeTiming = join(root, 'build/bench/web/play_frame_timing');
const webResources = join(root, 'build-web/game/web-resources');
const autoplaySeconds = Number(process.env.KURI_AUTOPLAY_SECONDS || 60);
const parts = new Set((process.env.KURI_BENCH_WEB || 'size,first,frame,autoplay,still').split(','));
const phone = { viewport: { width: 390, height: 844 }, hasTouch: true };
// A still screen: left to settle, then measured for this long.
const settleMs = 3000, stillMs = 10000;

function report(name, value, bound, unit, pass) {
  console.log(`${name.padEnd(24)} ${String(value).padStart(10)} ${unit.padEnd(4)} bound ${bound} ${unit}  ${pass ? 'met' : 'NOT MET'}`);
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
  const { presented: times, skipped } = await frameRecord(page);
  await context.close();
  // The minute after the first frame: every frame stepped should be shown
  // (one step per animation frame), none long after it fell due. A frame
  // between two presented ones was stepped and never shown, unless the
  // game slept through it (it would have changed nothing, and was never
  // run); the player never lets the game sleep, so none should be.
  const start = times[0][0], last = start + autoplaySeconds * 60;
  const inMinute = times.filter(([frame]) => frame <= last);
  const worst = Math.max(...inMinute.map(([, , late]) => late));
  const gapFrames = inMinute.reduce((n, [frame], i) => n + (i > 0 ? frame - inMinute[i - 1][0] - 1 : 0), 0);
  const slept = skipped.filter(([first]) => first > start && first <= last)
    .reduce((n, [first, count]) => n + Math.min(count, last - first + 1), 0);
  // For the reader: the worst after the first second, past the page's start-up.
  const settled = Math.max(0, ...inMinute.filter(([frame]) => frame > start + 60).map(([, , late]) => late));
  return { presented: inMinute.length, expected: last - start + 1, unshown: gapFrames - slept, slept, worst, settled };
}

// CPU ticks (1/100 s) used so far by `pid` and every process under it.
function treeTicks(pid) {
  const procs = [];
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = readFileSync(`/proc/${name}/stat`, 'utf8');
      const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      procs.push({ pid: Number(name), ppid: Number(f[1]), ticks: Number(f[11]) + Number(f[12]) });
    } catch { /* gone meanwhile */ }
  }
  let total = 0;
  const under = new Set([pid]);
  // Parents come before their children often, not always: go until none is added.
  for (let added = true; added;) {
    added = false;
    for (const p of procs) {
      if (!under.has(p.pid) && under.has(p.ppid)) {
        under.add(p.pid);
        added = true;
      }
    }
  }
  for (const p of procs) if (under.has(p.pid)) total += p.ticks;
  return total;
}

// The browsers this program has started (its children named chrom...).
function browserPids() {
  const pids = new Set();
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = readFileSync(`/proc/${name}/stat`, 'utf8');
      const comm = stat.slice(stat.indexOf('(') + 1, stat.lastIndexOf(')'));
      const ppid = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      if (ppid === process.pid && /chrom/i.test(comm)) pids.add(Number(name));
    } catch { /* gone meanwhile */ }
  }
  return pids;
}

// Over stillMs on an open page: animation frames asked for, frames the game
// presented and the whole browser's CPU (percent of one core).
async function measureStill(page, pid) {
  const before = { frames: await animationFrames(page), ticks: treeTicks(pid), at: Date.now() };
  const shown = await page.evaluate(() => (window.Module?.kuri?.frameTimes || []).length);
  await sleep(stillMs);
  const frames = (await animationFrames(page)) - before.frames;
  const presented = (await page.evaluate(() => (window.Module?.kuri?.frameTimes || []).length)) - shown;
  const seconds = (Date.now() - before.at) / 1000;
  return { frames, presented, cpuPct: (treeTicks(pid) - before.ticks) / seconds, seconds };
}

// A still screen (`start`), then a tap on its close button when it has one:
// how long from the finger's lift to the frame that shows the next screen.
async function stillScreen(browser, pid, url, start, query = {}) {
  const context = await browser.newContext(phone);
  await countAnimationFrames(context);
  const page = await context.newPage();
  const game = new LiveGame(page, context);
  await game.open(url, { 'no-sw': '', 'frame-times': '', start, store: 'still-' + Date.now(), ...query });
  await sleep(settleMs);
  const still = await measureStill(page, pid);
  if (start === 'HelpScene') {
    // The finger's lift as the page hears it, before the game does.
    await page.evaluate(() => window.addEventListener('pointerup', () => {
      window.kuriLiftedAt = performance.now();
    }, true));
    const next = game.waitFor((e) => e.ev === 'scene' && e.name === 'TopScene', 5000, 'the title');
    await game.press('closeButton');
    const scene = await next;
    const { presented } = await frameRecord(page);
    const lifted = await page.evaluate(() => window.kuriLiftedAt);
    const shown = presented.find(([frame]) => frame >= scene.f);
    still.tapMs = shown ? shown[1] - lifted : NaN;
  }
  await context.close();
  return still;
}

// The same measure on a page with nothing on it but a canvas.
async function barePage(browser, pid) {
  const context = await browser.newContext(phone);
  await countAnimationFrames(context);
  const page = await context.newPage();
  await page.setContent('<canvas width="390" height="585"></canvas>');
  await sleep(settleMs);
  const still = await measureStill(page, pid);
  await context.close();
  return still;
}

async function stillFigures(url) {
  // A browser of its own, so that its processes are the ones measured.
  const others = browserPids();
  const browser = await launchBrowser();
  let ok = true;
  try {
    const pid = [...browserPids()].find((p) => !others.has(p));
    if (!pid) throw new Error('the browser process was not found');
    const bare = await barePage(browser, pid);
    console.log(`bare_page_cpu_pct      ${bare.cpuPct.toFixed(1).padStart(10)} %    ${bare.frames} animation frames in ${bare.seconds.toFixed(0)} s`);
    // Almost none: at most 1 % of the frames a moving screen asks for.
    const most = Math.floor(stillMs / 1000 * 60 / 100);
    for (const [name, start] of [['help', 'HelpScene'], ['title', 'TopScene'], ['collection', 'CollectionScene']]) {
      const still = await stillScreen(browser, pid, url, start);
      ok &= report(`still_${name}_frames`, still.frames, most, '', still.frames <= most);
      // The whole browser's: at most 1 % of a core above the bare page's.
      const bound = bare.cpuPct + 1;
      ok &= report(`still_${name}_cpu_pct`, still.cpuPct.toFixed(1), bound.toFixed(1), '%', still.cpuPct <= bound);
      console.log(`  beside the bare page's ${bare.cpuPct.toFixed(1)} %; ${still.presented} frames presented`);
      if (still.tapMs !== undefined) ok &= report('still_help_tap_ms', still.tapMs.toFixed(1), 50, 'ms', still.tapMs <= 50);
    }
    // A play (the how-to panel already seen) moves every frame.
    const play = await stillScreen(browser, pid, url, 'FallLayer', { set: 'init_play=true' });
    const perSecond = play.presented / play.seconds;
    ok &= report('play_presents_per_s', perSecond.toFixed(1), '>= 59', '', perSecond >= 59);
    console.log(`play_cpu_pct           ${play.cpuPct.toFixed(1).padStart(10)} %    ${play.frames} animation frames in ${play.seconds.toFixed(0)} s`);
  } finally {
    await browser.close();
  }
  return ok;
}

const browser = await launchBrowser();
const server = await startServer();
let ok = true;
try {
  if (parts.has('size')) {
    const bytes = siteGzipBytes();
    ok &= report('site_gzip_mb', (bytes / 1e6).toFixed(2), 4, 'MB', bytes <= 4e6);
  }
  if (parts.has('first')) {
    const first = await firstFrames(browser, server.url, 5);
    ok &= report('first_frame_ms', first.toFixed(0), 1000, 'ms', first <= 1000);
  }
  if (parts.has('frame')) {
    const nativeNs = nativeFrameNs();
    const webNs = await browserFrameNs(browser);
    console.log(`play_frame_native_ns  ${nativeNs.toFixed(0).padStart(10)}`);
    console.log(`play_frame_browser_ns ${webNs.toFixed(0).padStart(10)}`);
    ok &= report('play_frame_ratio', (webNs / nativeNs).toFixed(2), 1.5, '', webNs / nativeNs <= 1.5);
  }
  if (parts.has('autoplay')) {
    const live = await liveAutoplay(browser, server.url);
    console.log(`autoplay_presented    ${String(live.presented).padStart(10)}      of ${live.expected} frames in ${autoplaySeconds} s (${live.slept} slept through)`);
    ok &= report('autoplay_unshown', live.unshown, 0, '', live.unshown === 0);
    ok &= report('autoplay_worst_late_ms', live.worst.toFixed(1), 20, 'ms', live.worst <= 20);
    console.log(`  after its first second: worst ${live.settled.toFixed(1)} ms`);
  }
  if (parts.has('still')) ok &= await stillFigures(server.url);
} finally {
  await browser.close();
  server.close();
}
process.exitCode = ok ? 0 : 1;
