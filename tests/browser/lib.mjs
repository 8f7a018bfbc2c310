// What the browser tests share: the site served on loopback, the system's
// chromium driven headless, script runs in the page, and kuri-sim's trace
// of the same script.
import { spawn, spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { delimiter, dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before } from 'node:test';
import { chromium } from 'playwright-core';

const here = dirname(fileURLToPath(import.meta.url));
export const root = resolve(here, '../..');
export const site = process.env.KURI_SITE || join(root, 'build-web/site');
export const kuriSim = process.env.KURI_SIM || join(root, 'build/apps/kuri-sim/kuri-sim');
export const scriptsDir = join(here, 'scripts');

// The events both builds must agree on, frame by frame.
export const comparedEvents = new Set(['scene', 'sound', 'store', 'host', 'tree']);

// chromium from KURI_CHROMIUM or PATH: users' browsers are not always where
// Debian puts its own.
export function findChromium() {
  if (process.env.KURI_CHROMIUM) return process.env.KURI_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const path = join(dir, name);
      if (existsSync(path)) return path;
    }
  }
  throw new Error('no chromium on PATH (scripts/install-deps web installs it), or set KURI_CHROMIUM');
}

// No background traffic: the machine has no network beyond loopback.
const chromiumArgs = ['--disable-background-networking', '--disable-component-update',
  '--disable-sync', '--no-first-run', '--disable-quic', '--enable-unsafe-swiftshader',
  '--autoplay-policy=user-gesture-required'];

// Sound as a phone's browser allows it: only after a touch (the driver's
// own default lets every page play at once).
const ignoreDefaultArgs = ['--autoplay-policy=no-user-gesture-required'];

export async function launchBrowser() {
  return chromium.launch({ executablePath: findChromium(), headless: true, args: chromiumArgs, ignoreDefaultArgs });
}

// A browser whose profile (IndexedDB, service workers) lives in `dir`, so a
// later launch on the same folder is the same browser restarted.
export async function launchProfile(dir, options = {}) {
  return chromium.launchPersistentContext(dir, {
    executablePath: findChromium(), headless: true, args: chromiumArgs, ignoreDefaultArgs, ...options,
  });
}

export function tempDir(prefix) {
  return mkdtempSync(join(tmpdir(), prefix));
}
export function removeDir(dir) {
  rmSync(dir, { recursive: true, force: true });
}

// Serves the site (scripts/serve-web) on a free port until close().
export async function startServer() {
  const server = spawn(join(root, 'scripts/serve-web'), [site, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
  const url = await new Promise((resolveUrl, reject) => {
    let out = '';
    server.stdout.on('data', (chunk) => {
      out += chunk;
      const m = out.match(/at (http:\/\/127\.0\.0\.1:\d+\/)/);
      if (m) resolveUrl(m[1]);
    });
    server.on('exit', (code) => reject(new Error('serve-web ended with ' + code)));
  });
  return { url, close: () => server.kill() };
}

// Every page error and console error, for the tests to hold at none.
export function watchErrors(page) {
  const errors = [];
  page.on('pageerror', (e) => errors.push('page error: ' + e.message));
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push('console error: ' + m.text());
  });
  return errors;
}

// Options of a script, from its first "# options:" line.
export function scriptOptions(name) {
  const text = readFileSync(join(scriptsDir, name), 'utf8');
  const m = text.match(/^# options: (.*)$/m);
  return m ? m[1].trim().split(/\s+/) : [];
}

// kuri-sim's options as the page's query.
export function queryOf(options) {
  const q = new URLSearchParams();
  for (let i = 0; i < options.length; i += 2) q.append(options[i].replace(/^--/, ''), options[i + 1]);
  return q;
}

// Runs `script` (a path under the site) in the page and collects what it
// logs: the trace lines, screenshots and the exit status.
export async function runInPage(page, baseUrl, script, options, { timeoutMs = 240000 } = {}) {
  const trace = [], screenshots = {}, other = [];
  let firstFrame = null;
  const exit = new Promise((resolveExit) => {
    page.on('console', (m) => {
      const text = m.text();
      if (text.startsWith('kuri-trace ')) trace.push(text.slice('kuri-trace '.length));
      else if (text.startsWith('kuri-screenshot ')) {
        const [, name, data] = text.match(/^kuri-screenshot (\S+) (.*)$/s);
        screenshots[name] = data;
      } else if (text.startsWith('kuri-first-frame ')) firstFrame = Number(text.split(' ')[1]);
      else if (text.startsWith('kuri-exit ')) resolveExit(Number(text.split(' ')[1]));
      else other.push(text);
    });
  });
  const q = queryOf(options);
  q.set('script', script);
  await page.goto(baseUrl + '?' + q.toString());
  let timer;
  const status = await Promise.race([exit, new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`no kuri-exit within ${timeoutMs} ms; logged: ${other.slice(-5).join(' | ')}`)), timeoutMs);
  })]);
  clearTimeout(timer);
  return { status, trace, screenshots, firstFrame, other };
}

// kuri-sim's trace of the same script and options.
export function runKuriSim(scriptPath, options) {
  const dir = tempDir('kuri-sim-run-');
  try {
    const r = spawnSync(kuriSim, [...options, '--trace', '-', scriptPath], { cwd: dir, encoding: 'utf8', maxBuffer: 1 << 30 });
    if (r.error) throw r.error;
    return { status: r.status, trace: r.stdout.split('\n').filter((l) => l), stderr: r.stderr };
  } finally {
    removeDir(dir);
  }
}

// The lines of the compared events.
export function compared(lines) {
  return lines.filter((line) => comparedEvents.has(JSON.parse(line).ev));
}

// The site served and a browser launched for the tests of one file:
// `site.server` and `site.browser` once its tests run.
export function servedSite() {
  const served = {};
  before(async () => {
    served.server = await startServer();
    served.browser = await launchBrowser();
  });
  after(async () => {
    await served.browser?.close();
    served.server?.close();
  });
  return served;
}
