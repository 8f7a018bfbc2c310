// The host in the browser: the review prompt is a dialog drawn in the game
// (answered by a tap, a mouse click, Escape as its last button or Enter as its
// first), sharing copies the
// text and says so, a followed link opens a new tab, and advertisement and
// analytics calls are only recorded.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { servedSite, watchErrors } from './lib.mjs';
import { LiveGame } from './live.mjs';
import { litShare, sleep } from './util.mjs';

const served = servedSite();

async function summary(extra = {}) {
  const context = await served.browser.newContext({ viewport: { width: 400, height: 600 }, hasTouch: true });
  await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: served.server.url });
  const page = await context.newPage();
  const errors = watchErrors(page);
  const game = new LiveGame(page, context);
  const shown = game.waitForScene('Result2Scene');
  await game.open(served.server.url, { start: 'Result2Scene', set: 'init=true', store: 'host-' + Date.now(), ...extra });
  await shown;
  return { context, page, errors, game };
}

const answerLog = (game) => game.waitFor((e) => e.ev === 'log' && /^on Result: \d/.test(e.text), 5000, 'the answer');

for (const { how, expected } of [
  { how: 'tap', expected: 0 },
  { how: 'mouse', expected: 1 },
  { how: 'Escape', expected: 2 },
  { how: 'Enter', expected: 0 },
]) {
  test(`the review prompt is drawn in the game and answered by ${how}`, { timeout: 60000 }, async () => {
    const { context, page, errors, game } = await summary();
    await game.waitFor((e) => e.ev === 'host' && e.method === 'alertShow', 15000, 'the review prompt');
    await sleep(300);
    const root = await game.tree();
    const dialog = LiveGame.nodes(root, (n) => n.name === 'dialog');
    assert.equal(dialog.length, 1, 'one dialog over the summary');
    const buttons = LiveGame.nodes(dialog[0], (n) => n.name === 'dialog-button');
    assert.equal(buttons.length, 3);
    assert.ok(LiveGame.nodes(dialog[0], (n) => n.type === 'Label' && n.quads > 0).length >= 4, 'its texts are drawn');
    assert.ok(litShare(await page.locator('#canvas').screenshot()) > 0.5);
    const answer = answerLog(game);
    if (how === 'tap') await game.tap(buttons[0].world);
    else if (how === 'mouse') {
      const at = await game.toPage(buttons[1].world);
      await page.mouse.click(at.x, at.y, { delay: 50 });
    } else await page.keyboard.press(how);
    assert.equal((await answer).text, 'on Result: ' + expected);
    await sleep(200);
    assert.equal(LiveGame.nodes(await game.tree(), (n) => n.name === 'dialog').length, 0, 'and goes');
    assert.deepEqual(errors, []);
    await context.close();
  });
}

test('share copies the text and says so; ads and analytics send nothing', { timeout: 60000 }, async () => {
  const { context, page, errors, game } = await summary({ set: 'review_count=3' });
  await sleep(1500);
  const requests = [];
  page.on('request', (r) => requests.push(r.url()));
  const shared = game.waitFor((e) => e.ev === 'host' && e.method === 'wcShareImage', 5000, 'the share');
  await game.press('btn_line');
  const text = (await shared).args[0];
  await sleep(300);
  const notice = await page.evaluate(() => document.getElementById('notice').textContent);
  assert.match(notice, /已复制到剪贴板/);
  assert.equal(await page.evaluate(() => navigator.clipboard.readText()), text);
  const analytics = game.trace.filter((e) => e.ev === 'host' && /Domob|setup/.test(e.method));
  assert.ok(analytics.length > 0, 'the summary calls the ad and analytics host methods');
  assert.deepEqual(requests.filter((u) => !u.startsWith(served.server.url)), [], 'and nothing leaves the site');
  assert.deepEqual(errors, []);
  await context.close();
});

test('a followed link of the app list opens in a new tab', { timeout: 60000 }, async () => {
  const { context, page, errors, game } = await summary({ set: 'review_count=3' });
  await sleep(1500);
  await game.press('result/btn_appli');
  await sleep(700);
  await game.press('appli/btn_appli');
  await sleep(1500);
  // The libraries' links are further down the laid-out page.
  const box = await page.locator('#canvas').boundingBox();
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  await page.mouse.wheel(0, 800);
  await sleep(300);
  const rows = LiveGame.nodes(await game.tree(), (n) => n.type === 'Label' && /Box2D/.test(n.text || '') && n.quads > 0);
  assert.ok(rows.length > 0, 'the shipped page shows its links');
  // The machine has no network: the tab gets a stand-in page.
  await context.route('https://box2d.org/**', (route) => route.fulfill({ body: 'box2d' }));
  const tab = context.waitForEvent('page', { timeout: 10000 });
  await game.tap(rows[0].world);
  const opened = await tab;
  await opened.waitForLoadState();
  assert.equal(opened.url(), 'https://box2d.org/');
  assert.deepEqual(errors, []);
  await context.close();
});

test('the wheel scrolls the app list\'s page', { timeout: 60000 }, async () => {
  const { context, page, errors, game } = await summary({ set: 'review_count=3' });
  await sleep(1500);
  await game.press('result/btn_appli');
  await sleep(700);
  await game.press('appli/btn_appli');
  await sleep(1500);
  const heading = async () => LiveGame.nodes(await game.tree(), (n) => n.type === 'Label' && n.text === '程序库')[0];
  const before = await heading();
  assert.ok(before, 'the page shows its section heading');
  const box = await page.locator('#canvas').boundingBox();
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  await page.mouse.wheel(0, 200); // two notches toward the user: what is further down
  await sleep(300);
  const after = await heading();
  assert.ok(after.world[1] > before.world[1] + 50, `the page moved up: ${before.world[1]} to ${after.world[1]}`);
  assert.deepEqual(errors, []);
  await context.close();
});

// A hidden page is the game in the background; shown again, the
// foreground (which asks the host for its interstitial).
test('a hidden page is the background and a shown one the foreground', { timeout: 60000 }, async () => {
  const { context, page, errors, game } = await summary({ set: 'review_count=3' });
  const visibility = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { get: () => h, configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  const background = game.waitFor((e) => e.ev === 'log' && e.text === 'background', 5000, 'background');
  await visibility(true);
  await background;
  const foreground = game.waitFor((e) => e.ev === 'log' && e.text === 'foreground', 5000, 'foreground');
  const interstitial = game.waitFor((e) => e.ev === 'host' && e.method === 'showDomobInterstitial', 5000, 'the interstitial');
  await visibility(false);
  await foreground;
  await interstitial;
  assert.deepEqual(errors, []);
  await context.close();
});
