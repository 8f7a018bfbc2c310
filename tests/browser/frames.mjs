// The page's requests for animation frames, from every caller on it: an
// init script counts them from before the page's own scripts run.
export async function countAnimationFrames(context) {
  await context.addInitScript(() => {
    const request = window.requestAnimationFrame.bind(window);
    window.kuriAnimationFrames = 0;
    window.requestAnimationFrame = (callback) => {
      window.kuriAnimationFrames++;
      return request(callback);
    };
  });
}

export function animationFrames(page) {
  return page.evaluate(() => window.kuriAnimationFrames);
}

// The frames the game presented and slept through so far (a page opened
// with frame-times).
export function frameRecord(page) {
  return page.evaluate(() => ({
    presented: window.Module.kuri.frameTimes.slice(),
    skipped: window.Module.kuri.skippedFrames.slice(),
  }));
}
