// The browser's keys and wheel: the arrow keys, Page Up/Down and the wheel
// turn the help pages, and Escape leaves the help for the title as its close
// button does.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { servedSite, watchErrors } from './lib.mjs';
import { LiveGame } from './live.mjs';
import { sleep } from './util.mjs';

const served = servedSite();

test('keys and the wheel turn the help pages, Escape leaves them', { timeout: 60000 }, async () => {
  const context = await served.browser.newContext({ viewport: { width: 400, height: 600 } });
  const page = await context.newPage();
  const errors = watchErrors(page);
  const game = new LiveGame(page, context);
  const shown = game.waitForScene('HelpScene');
  await game.open(served.server.url, { start: 'HelpScene', set: 'init=true', store: 'paging-' + Date.now() });
  await shown;
  await sleep(300);
  const heard = (text) => game.waitFor((e) => e.ev === 'log' && e.tag === 'input' && e.text === text, 5000, text);

  let line = heard('key turned');
  await page.keyboard.press('ArrowRight');
  await line;
  await sleep(400);
  line = heard('wheel turned');
  const box = await page.locator('#canvas').boundingBox();
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  await page.mouse.wheel(0, 100);
  await line;
  await sleep(400);
  line = heard('key ignored');
  await page.keyboard.press('PageDown');
  await line;
  line = heard('key turned');
  await page.keyboard.press('PageUp');
  await line;

  const title = game.waitForScene('TopScene');
  await page.keyboard.press('Escape');
  await title;
  assert.deepEqual(errors, []);
  await context.close();
});
