// Installable and playable offline: the manifest names the game and its
// icons, and once the service worker has kept the site, the game starts
// with the server gone.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { launchProfile, removeDir, startServer, tempDir, watchErrors } from './lib.mjs';
import { LiveGame } from './live.mjs';

test('after the first visit the game starts offline', { timeout: 120000 }, async () => {
  const profile = tempDir('kuri-profile-');
  const server = await startServer();
  try {
    const context = await launchProfile(profile);
    const page = context.pages()[0] || await context.newPage();
    const errors = watchErrors(page);
    let game = new LiveGame(page, context);
    const help = game.waitForScene('HelpScene');
    await game.open(server.url, { store: 'offline' });
    await help;

    const manifest = await page.evaluate(async () => {
      const link = document.querySelector('link[rel=manifest]');
      return (await fetch(link.href)).json();
    });
    assert.equal(manifest.display, 'fullscreen');
    assert.equal(manifest.orientation, 'portrait');
    assert.deepEqual(manifest.icons.map((i) => i.sizes), ['192x192', '512x512']);

    // The worker has kept every file once it is active.
    await page.evaluate(() => navigator.serviceWorker.ready);
    const kept = await page.evaluate(async () => {
      const keys = await caches.keys();
      const cache = await caches.open(keys.find((k) => k.startsWith('kuri-')));
      return (await cache.keys()).map((r) => new URL(r.url).pathname);
    });
    for (const file of ['/index.html', '/kuri.js', '/kuri.wasm', '/kuri.worker.js', '/kuri.data', '/web/applist/android.html'])
      assert.ok(kept.includes(file), `${file} is kept (${kept.length} files)`);

    server.close();
    await new Promise((r) => setTimeout(r, 300));
    // Offline, the stored progress is there too: straight to the title.
    game = new LiveGame(page, context);
    const scenes = [];
    game.onEvent((e) => e.ev === 'scene' && scenes.push(e.name));
    const title = game.waitForScene('TopScene');
    await game.open(server.url, { store: 'offline' });
    await title;
    assert.ok(!scenes.includes('HelpScene'), String(scenes));
    assert.ok(await page.evaluate(() => window.crossOriginIsolated), 'isolated from the cache too');
    assert.deepEqual(errors, []);
    await context.close();
  } finally {
    server.close();
    removeDir(profile);
  }
});
