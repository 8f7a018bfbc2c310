// The same game, provably: each script run in the page gives kuri-sim's
// scene, sound, store and host events and tree dumps, frame by frame.
import assert from 'node:assert/strict';
import { cpSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { compared, launchBrowser, runInPage, runKuriSim, scriptOptions, scriptsDir, site, startServer, watchErrors } from './lib.mjs';

let server, browser;
before(async () => {
  cpSync(scriptsDir, join(site, 'tests/scripts'), { recursive: true });
  server = await startServer();
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  server?.close();
});

// The first difference, with a little context, instead of two long lists.
function assertSameLines(web, sim, name) {
  const n = Math.min(web.length, sim.length);
  for (let i = 0; i < n; i++) {
    if (web[i] !== sim[i])
      assert.fail(`${name}: event ${i} differs\n  browser:  ${web[i].slice(0, 400)}\n  kuri-sim: ${sim[i].slice(0, 400)}`);
  }
  assert.equal(web.length, sim.length, `${name}: ${web.length} events in the browser, ${sim.length} in kuri-sim`);
}

for (const name of readdirSync(scriptsDir).filter((f) => f.endsWith('.txt')).sort()) {
  test(`${name} gives kuri-sim's trace`, { timeout: 300000 }, async () => {
    // Both fetch the shipped pages from the same server.
    const options = [...scriptOptions(name), '--web-base', server.url + 'web'];
    const sim = runKuriSim(join(scriptsDir, name), options);
    assert.equal(sim.status, 0, `kuri-sim failed: ${sim.stderr}`);

    const context = await browser.newContext();
    const page = await context.newPage();
    const errors = watchErrors(page);
    // A store of its own: a fresh install, as kuri-sim's temporary one.
    const web = await runInPage(page, server.url, 'tests/scripts/' + name,
      [...options, '--store', 'trace-' + name.replace(/\W/g, '_')]);
    await context.close();
    assert.equal(web.status, 0, 'the page run failed: ' + web.other.slice(-5).join(' | '));
    assert.deepEqual(errors, []);
    const simEvents = compared(sim.trace);
    assert.ok(simEvents.some((l) => l.includes('"ev":"tree"')), 'the script dumps the tree');
    assertSameLines(compared(web.trace), simEvents, name);
  });
}
