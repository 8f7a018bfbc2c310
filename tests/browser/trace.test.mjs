// The same game, provably: each script run in the page gives kuri-sim's
// scene, sound, store and host events and tree dumps, frame by frame.
import assert from 'node:assert/strict';
import { cpSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import { before, test } from 'node:test';
import { compared, servedSite, runInPage, runKuriSim, scriptOptions, scriptsDir, site, watchErrors } from './lib.mjs';

const served = servedSite();
before(() => cpSync(scriptsDir, join(site, 'tests/scripts'), { recursive: true }));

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
    // Both fetch the shipped pages from the same server (@SITE@ in a
    // script's options is its address).
    const own = scriptOptions(name).map((o) => o.replace('@SITE@', served.server.url));
    const options = own.includes('--web-base') ? own : [...own, '--web-base', served.server.url + 'web'];
    const sim = runKuriSim(join(scriptsDir, name), options);
    assert.equal(sim.status, 0, `kuri-sim failed: ${sim.stderr}`);

    const context = await served.browser.newContext();
    const page = await context.newPage();
    const errors = watchErrors(page);
    // A store of its own: a fresh install, as kuri-sim's temporary one.
    const web = await runInPage(page, served.server.url, 'tests/scripts/' + name,
      [...options, '--store', 'trace-' + name.replace(/\W/g, '_')]);
    await context.close();
    assert.equal(web.status, 0, 'the page run failed: ' + web.other.slice(-5).join(' | '));
    assert.deepEqual(errors, []);
    const simEvents = compared(sim.trace);
    assert.ok(simEvents.some((l) => l.includes('"ev":"tree"')), 'the script dumps the tree');
    assertSameLines(compared(web.trace), simEvents, name);
  });
}

// Options the page refuses end a script run with status 2 before the game
// starts, as kuri-sim's usage errors do.
for (const [what, query] of [
  ['a store name that is a path', { store: '../settings' }],
  ['a script of another site', { script: 'http://192.0.2.1/x.txt' }],
  ['a web base that is not http', { 'web-base': 'javascript:alert(1)' }],
  ['a stored setting that is not KEY=VALUE', { set: 'nothing' }],
]) {
  test(`${what} is a usage error`, { timeout: 60000 }, async () => {
    const page = await served.browser.newPage();
    const q = new URLSearchParams({ script: 'tests/scripts/title.txt', ...query });
    const exit = page.waitForEvent('console', { predicate: (m) => m.text().startsWith('kuri-exit '), timeout: 30000 });
    const traced = [];
    page.on('console', (m) => m.text().startsWith('kuri-trace ') && traced.push(m.text()));
    await page.goto(served.server.url + '?' + q.toString());
    assert.equal((await exit).text(), 'kuri-exit 2');
    assert.deepEqual(traced, [], 'the game did not start');
    await page.close();
  });
}
