// A still screen asks the browser for (almost) no animation frames, and
// keeps its picture; a tap, a new page size or a timer falling due wakes the
// game at once; a play asks for every frame and shows each one.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { animationFrames, countAnimationFrames, frameRecord } from './frames.mjs';
import { servedSite, watchErrors } from './lib.mjs';
import { LiveGame } from './live.mjs';
import { litShare, sleep } from './util.mjs';

const served = servedSite();

// A still screen's entry (transition, buttons coming in) is over by then.
const settleMs = 2500;
// At most this many animation frames on a still screen over `stillMs`
// (a moving one asks for 60 a second).
const stillMs = 3000, mostStillFrames = 3;

async function open(start, query = {}) {
  const context = await served.browser.newContext({ viewport: { width: 390, height: 844 }, hasTouch: true });
  await countAnimationFrames(context);
  const page = await context.newPage();
  const errors = watchErrors(page);
  const game = new LiveGame(page, context);
  const shown = game.waitForScene(start);
  await game.open(served.server.url, { start, 'frame-times': '', store: 'sleep-' + Date.now(), ...query });
  await shown;
  return { context, page, errors, game };
}

// Animation frames asked for over `ms`.
async function framesOver(page, ms) {
  const before = await animationFrames(page);
  await sleep(ms);
  return (await animationFrames(page)) - before;
}

for (const start of ['HelpScene', 'TopScene', 'CollectionScene']) {
  test(`the still ${start} asks for no animation frames and keeps its picture`, { timeout: 60000 }, async () => {
    const { context, page, errors } = await open(start);
    await sleep(settleMs);
    const frames = await framesOver(page, stillMs);
    assert.ok(frames <= mostStillFrames, `${frames} animation frames in ${stillMs} ms`);
    assert.ok(litShare(await page.locator('#canvas').screenshot()) > 0.3, 'the screen is still drawn');
    assert.deepEqual(errors, []);
    await context.close();
  });
}

test('a tap on a sleeping screen is answered at once', { timeout: 60000 }, async () => {
  const { context, page, errors, game } = await open('HelpScene');
  await sleep(settleMs);
  assert.ok(await framesOver(page, 1000) <= 1, 'asleep before the tap');
  const title = game.waitFor((e) => e.ev === 'scene' && e.name === 'TopScene', 2000, 'the title after the tap');
  await game.press('closeButton');
  const scene = await title;
  // The frames slept through are counted: the frame numbers go on with
  // the clock, so the tap lands about a second and a half of frames on.
  const { skipped } = await frameRecord(page);
  assert.ok(skipped.length > 0, 'frames were slept through');
  const idle = skipped.reduce((n, [, count]) => n + count, 0);
  assert.ok(idle >= 60, `${idle} frames slept through before frame ${scene.f}`);
  await sleep(300);
  assert.ok(await framesOver(page, 300) >= 10, 'the flip to the title asks for frames');
  // No burst of steps for the time asleep: between two frames shown, the
  // frames not shown were slept through (a loaded machine may run two steps
  // in one animation frame now and then, never a burst).
  const record = await frameRecord(page);
  const slept = new Set(record.skipped.flatMap(([first, count]) => Array.from({ length: count }, (_, i) => first + i)));
  // From the first sleep on: the page's start-up may catch up after a slow
  // first frame, which is not what this asks.
  const firstSlept = Math.min(...record.skipped.map(([first]) => first));
  const shownFrames = record.presented.map(([f]) => f).filter((f) => f >= firstSlept - 1);
  for (let i = 1; i < shownFrames.length; i++) {
    let unshown = 0;
    for (let f = shownFrames[i - 1] + 1; f < shownFrames[i]; f++) if (!slept.has(f)) unshown++;
    assert.ok(unshown <= 1, `${unshown} steps run and not shown before frame ${shownFrames[i]}`);
  }
  assert.deepEqual(errors, []);
  await context.close();
});

test('a sleeping screen draws again at a new page size', { timeout: 60000 }, async () => {
  const { context, page, errors } = await open('TopScene');
  await sleep(settleMs);
  const before = (await frameRecord(page)).presented.length;
  await page.setViewportSize({ width: 600, height: 700 });
  await sleep(300);
  const canvas = await page.evaluate(() => ({ w: document.getElementById('canvas').width, css: document.getElementById('canvas').getBoundingClientRect().width }));
  assert.equal(canvas.css, Math.floor(700 * 320 / 480));
  assert.ok((await frameRecord(page)).presented.length > before, 'a frame was presented after the resize');
  assert.ok(litShare(await page.locator('#canvas').screenshot()) > 0.3, 'the title is drawn at the new size');
  assert.ok(await framesOver(page, stillMs) <= mostStillFrames, 'and sleeps again');
  assert.deepEqual(errors, []);
  await context.close();
});

// The summary's timers (the badge blinks every 0.7 s, the old man's jiggle
// every 0.1 s) wake the game in their own frames: the frames shown are 6
// apart, and the frame numbers keep time with the clock.
test('timers fire in their own frames while the game sleeps between them', { timeout: 60000 }, async () => {
  const { context, page, errors } = await open('Result2Scene', { set: 'init=true' });
  await sleep(settleMs + 2000); // its plates and buttons come in
  const from = (await frameRecord(page)).presented.length;
  const frames = await framesOver(page, stillMs);
  const shown = (await frameRecord(page)).presented.slice(from);
  assert.ok(frames < stillMs / 1000 * 60 / 3, `${frames} animation frames in ${stillMs} ms: sleeping between the timers`);
  assert.ok(shown.length >= 10, `${shown.length} frames shown`);
  const steps = new Set(shown.slice(1).map(([f], i) => f - shown[i][0]));
  assert.deepEqual([...steps], [6], 'a frame every 0.1 s, nothing between');
  // Loose: a loaded machine wakes late now and then, but never runs fast.
  const msPerFrame = (shown.at(-1)[1] - shown[0][1]) / (shown.at(-1)[0] - shown[0][0]);
  assert.ok(msPerFrame > 15 && msPerFrame < 25, `${msPerFrame.toFixed(1)} ms a frame`);
  assert.deepEqual(errors, []);
  await context.close();
});

test('a play asks for every animation frame and shows every step', { timeout: 60000 }, async () => {
  const { context, page, errors } = await open('FallLayer', { set: 'init_play=true' });
  await sleep(1000);
  const from = (await frameRecord(page)).presented.length;
  const frames = await framesOver(page, 2000);
  const { presented, skipped } = await frameRecord(page);
  const shown = presented.slice(from);
  assert.ok(frames >= 100, `${frames} animation frames in 2 s`);
  assert.deepEqual(skipped, [], 'no frame of a play is slept through');
  assert.ok(shown.length >= 100, `${shown.length} frames shown in 2 s`);
  assert.deepEqual(errors, []);
  await context.close();
});
