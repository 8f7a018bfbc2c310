// A touch session on a phone-sized screen: close the help, start a play,
// fling a chestnut into the basket, pause and go on, reach the results.
// Every screen on the way is looked at, and the page logs no error.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { flingsFor, hangOf } from './fling.mjs';
import { servedSite, watchErrors } from './lib.mjs';
import { LiveGame } from './live.mjs';
import { litShare, sleep } from './util.mjs';

const served = servedSite();

const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// The share of the canvas's pixels that are not black, from a screenshot:
// a screen drawn fully transparent, or not at all, is nearly all black.
async function canvasLit(page) {
  return litShare(await page.locator('#canvas').screenshot());
}

test('a touch session plays from the help to the results', { timeout: 180000 }, async () => {
  const context = await served.browser.newContext(phone);
  const page = await context.newPage();
  const errors = watchErrors(page);
  const game = new LiveGame(page, context);
  const help = game.waitForScene('HelpScene');
  await game.open(served.server.url, { store: 'touch-' + Date.now() });
  await help;

  // The canvas fills the width in portrait at 2:3, at the device's pixels.
  const canvas = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    const r = c.getBoundingClientRect();
    return { w: r.width, h: r.height, pw: c.width, ph: c.height, scrollY: window.scrollY };
  });
  assert.equal(canvas.w, 390);
  assert.equal(canvas.h, 585);
  assert.equal(canvas.pw, 1170);
  assert.equal(canvas.ph, 1755);
  assert.ok(await canvasLit(page) > 0.5, 'the help is drawn');

  // The sound device is open and plays after the first touch (headless
  // chromium lets it run before one, so that part is not seen here).
  const audio = () => page.evaluate(() => window.Module.SDL2 && window.Module.SDL2.audioContext &&
    window.Module.SDL2.audioContext.state);
  const title = game.waitForScene('TopScene');
  await game.press('closeButton');
  assert.equal(await audio(), 'running');
  await title;
  await sleep(3500); // the title's buttons come in
  const play = game.waitForScene('FallLayer');
  await game.press('normalPlayButton');
  await play;
  // A first play shows how to play first.
  await sleep(600);
  await game.press('howtoButton');
  await sleep(4500); // the opening, then chestnuts ripen

  // Fling ripe chestnuts until one lands in the basket.
  let caught = null;
  for (let attempt = 0; attempt < 12 && !caught; attempt++) {
    const root = await game.tree();
    const ripe = LiveGame.nodes(root, (n) => n.name === 'kuri' && n.visible !== false &&
      /kuri\/(2|3)/.test(n.texture || '') && n.world[1] > 200);
    if (!ripe.length) {
      await sleep(500);
      continue;
    }
    const chestnut = ripe[attempt % ripe.length];
    const fling = flingsFor(hangOf(chestnut))[Math.floor(attempt / ripe.length) % 3];
    const price = game.waitFor((e) => e.ev === 'log' && /^price: [1-9]/.test(e.text), 3000, 'a catch');
    await game.drag(fling.from, fling.to);
    caught = await price.catch(() => null);
  }
  assert.ok(caught, 'a flung chestnut landed in the basket');

  // Pause: the popup shows its buttons; its close button plays on.
  await game.press('pauseButton');
  await sleep(700);
  const paused = await game.tree();
  const popupButtons = LiveGame.nodes(paused, (n) => (n.children || []).some((c) => /popup\/btn_(retry|title|close)/.test(c.texture || '')));
  assert.equal(popupButtons.length, 3, 'the pause popup has its three buttons');
  assert.ok(popupButtons.every((b) => b.quads > 0 || (b.children || []).some((c) => c.quads > 0)), 'and draws them');
  await page.screenshot({ path: '/tmp/kuri-touch-pause.png' });
  await game.press('btn_close');

  // The month runs out below its quota: the results follow.
  await game.waitForScene('Result0Scene', 60000);
  assert.ok(await canvasLit(page) > 0.5, 'the results are drawn');
  // Nothing under the finger scrolled or zoomed the page.
  assert.equal(await page.evaluate(() => window.scrollY + window.scrollX), 0);
  // Several fingers at once: each keeps a small id of its own while down.
  await page.evaluate(() => {
    window.touchCalls = [];
    const deliver = window.Module._kuri_web_touch;
    window.Module._kuri_web_touch = (...a) => { window.touchCalls.push(a.slice(0, 2)); deliver(...a); };
  });
  await game.touch('touchStart', [{ at: [100, 100], id: 7 }]);
  await game.touch('touchStart', [{ at: [100, 100], id: 7 }, { at: [200, 100], id: 9 }]);
  await game.touch('touchMove', [{ at: [110, 100], id: 7 }, { at: [210, 100], id: 9 }]);
  await game.touch('touchEnd', [{ at: [210, 100], id: 9 }]);
  await game.touch('touchEnd', []);
  const calls = await page.evaluate(() => window.touchCalls);
  // [phase, finger]: down 0, down 1, moves of both, up of the second, up of the first.
  assert.deepEqual(calls.filter(([phase]) => phase !== 1), [[0, 0], [0, 1], [2, 1], [2, 0]]);
  assert.deepEqual([...new Set(calls.filter(([phase]) => phase === 1).map(([, f]) => f))].sort(), [0, 1]);
  assert.deepEqual(errors, []);
  await context.close();
});
