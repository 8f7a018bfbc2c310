// A live game in a page, driven as a player's fingers would: touches through
// the browser's own input, what to touch found in the game's scene graph
// (the page's tree hook), what happened read from the live trace.
import { DESIGN, sleep } from './util.mjs';

export class LiveGame {
  constructor(page, context) {
    this.page = page;
    this.context = context;
    this.trace = [];
    this.waiters = [];
    page.on('console', (m) => {
      const text = m.text();
      if (!text.startsWith('kuri-trace ')) return;
      const event = JSON.parse(text.slice('kuri-trace '.length));
      this.trace.push(event);
      this.waiters = this.waiters.filter((w) => !w(event));
    });
  }

  // Opens the page with `query` (trace on) and waits for its first frame.
  async open(url, query) {
    const q = new URLSearchParams(query);
    q.set('trace', 'console');
    const first = this.page.waitForEvent('console', { predicate: (m) => m.text().startsWith('kuri-first-frame '), timeout: 30000 });
    await this.page.goto(url + '?' + q.toString());
    this.firstFrameMs = Number((await first).text().split(' ')[1]);
    this.cdp = await this.context.newCDPSession(this.page);
  }

  // Hears every event from now on.
  onEvent(listener) {
    this.waiters.push((e) => {
      listener(e);
      return false;
    });
  }

  // Resolves with the first event (from now on) that `match` accepts.
  waitFor(match, timeoutMs = 30000, what = 'an event') {
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error(`no ${what} within ${timeoutMs} ms`)), timeoutMs);
      this.waiters.push((e) => {
        if (!match(e)) return false;
        clearTimeout(timer);
        resolve(e);
        return true;
      });
    });
  }

  async waitForScene(name, timeoutMs = 30000) {
    const e = await this.waitFor((e) => e.ev === 'scene' && e.name === name, timeoutMs, `scene ${name}`);
    await sleep(800); // its entry transition
    return e;
  }

  // The running screen's scene graph.
  async tree() {
    const next = this.waitFor((e) => e.ev === 'tree', 5000, 'tree');
    await this.page.evaluate(() => window.Module._kuri_web_tree());
    return (await next).root;
  }

  // Every node under `root` that `match` accepts.
  static nodes(root, match, out = []) {
    if (!root) return out;
    if (match(root)) out.push(root);
    for (const c of root.children || []) LiveGame.nodes(c, match, out);
    return out;
  }

  // A design point (origin bottom-left) in the page's CSS pixels.
  async toPage(point) {
    const r = await this.page.evaluate(() => {
      const b = document.getElementById('canvas').getBoundingClientRect();
      return { left: b.left, top: b.top, width: b.width, height: b.height };
    });
    return {
      x: r.left + point[0] / DESIGN.width * r.width,
      y: r.top + (1 - point[1] / DESIGN.height) * r.height,
    };
  }

  async touch(type, points) {
    const touchPoints = [];
    for (const p of points) touchPoints.push({ ...(await this.toPage(p.at)), id: p.id ?? 0 });
    await this.cdp.send('Input.dispatchTouchEvent', { type, touchPoints });
  }

  // A finger down and up a few frames later at a design point.
  async tap(point) {
    await this.touch('touchStart', [{ at: point }]);
    await sleep(60);
    await this.touch('touchEnd', []);
    await sleep(60);
  }

  async drag(from, to) {
    await this.touch('touchStart', [{ at: from }]);
    await sleep(50);
    for (let i = 1; i <= 4; i++) {
      const t = i / 4;
      await this.touch('touchMove', [{ at: [from[0] + (to[0] - from[0]) * t, from[1] + (to[1] - from[1]) * t] }]);
      await sleep(20);
    }
    await this.touch('touchEnd', []);
    await sleep(50);
  }

  // Taps the visible button whose name or picture contains `name`.
  async press(name) {
    const root = await this.tree();
    const hit = LiveGame.nodes(root, (n) => n.visible !== false &&
      (n.name === name || (n.children || []).some((c) => (c.texture || '').includes(name))) &&
      /Button|MenuItem/.test(n.type));
    if (!hit.length) throw new Error(`no button ${name} on the screen`);
    await this.tap(hit[hit.length - 1].world);
  }
}
