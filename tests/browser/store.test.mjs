// The settings store in the browser: kept in IndexedDB across a browser
// restart and made durable right after a write; a second tab on the same
// store is told so and writes nothing; a browser that keeps nothing gets a
// notice and the game plays on.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { launchBrowser, launchProfile, removeDir, startServer, tempDir, watchErrors } from './lib.mjs';
import { LiveGame } from './live.mjs';
import { sleep } from './util.mjs';

let server;
before(async () => {
  server = await startServer();
});
after(() => server?.close());

const notice = (page) => page.evaluate(() => {
  const n = document.getElementById('notice');
  return n.style.display === 'block' ? n.textContent : '';
});

test('saves survive a browser restart, synced right after each write', { timeout: 120000 }, async () => {
  const profile = tempDir('kuri-profile-');
  try {
    let context = await launchProfile(profile);
    let page = context.pages()[0] || await context.newPage();
    let errors = watchErrors(page);
    let game = new LiveGame(page, context);
    // A fresh install shows the help first and stores that it did.
    const help = game.waitForScene('HelpScene');
    const written = game.waitFor((e) => e.ev === 'store' && e.key === 'init', 20000, 'the first write');
    const durable = game.waitFor((e) => e.ev === 'durable' && e.key === 'init', 20000, 'the write made durable');
    await game.open(server.url, { store: 'saves' });
    await written;
    // By the next frame a sync of the write is under way or done...
    const atNextFrame = await page.evaluate(() => new Promise((resolve) =>
      requestAnimationFrame(() => resolve({ ...window.kuriStorage }))));
    assert.equal(atNextFrame.state, 'ready');
    assert.ok(atNextFrame.syncing || atNextFrame.synced >= 1, JSON.stringify(atNextFrame));
    // ...and the game hears the browser kept it, with nothing left to write.
    const kept = await durable;
    assert.ok(kept.f >= (await written).f);
    await page.waitForFunction(() => window.kuriStorage.synced >= 1 && !window.kuriStorage.dirty &&
      !window.kuriStorage.syncing);
    await help;
    assert.deepEqual(errors, []);
    await context.close();

    // The same browser started again: the stored values are there, so the
    // game goes straight to the title.
    context = await launchProfile(profile);
    page = context.pages()[0] || await context.newPage();
    errors = watchErrors(page);
    game = new LiveGame(page, context);
    const scenes = [];
    game.onEvent((e) => e.ev === 'scene' && scenes.push(e.name));
    await game.open(server.url, { store: 'saves' });
    await game.waitForScene('TopScene');
    await sleep(500);
    assert.ok(!scenes.includes('HelpScene'), `no help the second time: ${scenes}`);
    assert.equal(await page.evaluate(() => window.kuriStorage.state), 'ready');
    assert.deepEqual(errors, []);
    await context.close();
  } finally {
    removeDir(profile);
  }
});

test('a second tab on the same store says so and writes nothing', { timeout: 120000 }, async () => {
  const profile = tempDir('kuri-profile-');
  try {
    const context = await launchProfile(profile);
    const first = new LiveGame(context.pages()[0] || await context.newPage(), context);
    await first.open(server.url, { store: 'shared' });
    await first.waitForScene('HelpScene');

    const page = await context.newPage();
    const errors = watchErrors(page);
    const second = new LiveGame(page, context);
    await second.open(server.url, { store: 'shared', set: 'review_count=5' });
    await second.waitForScene('TopScene'); // it read the first tab's values
    assert.match(await notice(page), /另一个标签页/);
    const storage = await page.evaluate(() => ({ ...window.kuriStorage }));
    assert.equal(storage.state, 'elsewhere');
    assert.equal(storage.synced, 0, 'nothing of the second tab reached the store');
    assert.deepEqual(errors, []);
    await context.close();
  } finally {
    removeDir(profile);
  }
});

test('a browser that keeps nothing gets a notice and the game plays on', { timeout: 60000 }, async () => {
  const browser = await launchBrowser();
  try {
    const context = await browser.newContext();
    // As in a private window that refuses storage.
    await context.addInitScript(() => {
      Object.defineProperty(window, 'indexedDB', { get() { throw new DOMException('refused', 'SecurityError'); } });
    });
    const page = await context.newPage();
    const errors = watchErrors(page);
    const game = new LiveGame(page, context);
    const help = game.waitForScene('HelpScene');
    await game.open(server.url, { store: 'refused' });
    await help;
    assert.match(await notice(page), /不会保存/);
    assert.equal(await page.evaluate(() => window.kuriStorage.state), 'refused');
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
  }
});
