// The page around the game: its options from the query, the settings store
// kept in IndexedDB, the canvas letterboxed at 2:3 and sharp at the device's
// pixel ratio, touch and mouse as fingers, the page's visibility as
// background and foreground, short notices, and the trace on the console.
'use strict';

(function () {
  const params = new URLSearchParams(location.search);
  const scriptMode = params.has('script');
  const traceOn = scriptMode || params.get('trace') === 'console';
  const canvas = document.getElementById('canvas');
  const noticeBox = document.getElementById('notice');
  const storeFolder = '/kuri-store';
  const designWidth = 320, designHeight = 480;

  // --- notices -------------------------------------------------------------
  let noticeTimer = 0;
  let lastingNotice = '';
  function showNotice(text, lasting) {
    clearTimeout(noticeTimer);
    if (lasting) lastingNotice = text;
    noticeBox.textContent = text;
    noticeBox.className = lasting ? 'lasting' : '';
    noticeBox.style.display = 'block';
    if (!lasting) {
      noticeTimer = setTimeout(() => {
        if (lastingNotice) showNotice(lastingNotice, true);
        else noticeBox.style.display = 'none';
      }, 2600);
    }
  }

  // --- options -------------------------------------------------------------
  // A script run ends with its status on the console; a live page says
  // what is wrong on the page.
  let finished = false;
  function finish(status) {
    if (finished) return;
    finished = true;
    console.log('kuri-exit ' + status);
  }
  // A bad option stops the page here: the game is not started at all.
  class UsageError extends Error {}
  function usageError(message) {
    console.warn('kuri: ' + message);
    if (scriptMode) finish(2);
    else showNotice(message, true);
    throw new UsageError(message);
  }

  const args = [];
  let scriptUrl = null;
  let storeName = 'settings';
  try {
    storeName = params.has('store') ? params.get('store') : 'settings';
    // The name becomes a file name: letters, digits, '-' and '_' only.
    if (!/^[A-Za-z0-9_-]{1,64}$/.test(storeName))
      usageError('store: a name of 1 to 64 letters, digits, "-" or "_" is expected');

    const mode = scriptMode ? 'script' : params.has('autoplay') ? 'live-autoplay' : 'live';
    args.push(mode, '--resources', '/res');
    for (const name of ['seed', 'date', 'start']) {
      if (params.has(name)) args.push('--' + name, params.get(name));
    }
    for (const setting of params.getAll('set')) args.push('--set', setting);
    // The shipped pages are part of the site: fetched like any other page.
    const webBase = params.has('web-base') ? params.get('web-base') : new URL('web', location.href).href;
    if (!/^https?:\/\/[^/]/i.test(webBase)) usageError('web-base: an http or https URL is expected');
    args.push('--web-base', webBase);
    if (traceOn) args.push('--trace', '-');

    if (scriptMode) {
      try {
        scriptUrl = new URL(params.get('script'), location.href);
      } catch (e) {
        usageError('script: not a URL');
      }
      // Only the site's own scripts run.
      if (scriptUrl.origin !== location.origin) usageError('script: only a path of this site is accepted');
    }
  } catch (e) {
    if (!(e instanceof UsageError)) throw e;
    window.Module = { noInitialRun: true, preRun: [], canvas: canvas, print: () => {}, printErr: () => {} };
    return;
  }

  // --- the store in IndexedDB ----------------------------------------------
  // 'ready': the store lives in IndexedDB; 'elsewhere': another tab holds
  // it, so this one plays on a copy it never writes back; 'refused': the
  // browser keeps nothing (private mode, no room), values live in memory.
  const storage = { state: 'ready', dirty: false, syncing: false, failedOnce: false, synced: 0 };
  window.kuriStorage = storage;

  function holdStoreLock() {
    if (!navigator.locks) return Promise.resolve(true);
    return new Promise((resolve) => {
      navigator.locks.request('kuri-store:' + storeName, { ifAvailable: true }, (lock) => {
        resolve(lock !== null);
        // Held for as long as the page lives.
        return lock ? new Promise(() => {}) : undefined;
      }).catch(() => resolve(true));
    });
  }

  // Writes the store's folder back to IndexedDB; `done(ok)` hears how it
  // went (the game counts a value durable only then). A request while one
  // runs is done once it ends.
  const waiting = [];
  function syncStore(done) {
    if (done) waiting.push(done);
    if (storage.state !== 'ready') {
      waiting.splice(0).forEach((d) => d(false));
      return;
    }
    if (storage.syncing) {
      storage.dirty = true;
      return;
    }
    storage.dirty = false;
    storage.syncing = true;
    const answering = waiting.splice(0);
    const write = (callback) => {
      try {
        FS.syncfs(false, callback);
      } catch (e) {
        callback(e);
      }
    };
    write((err) => {
      storage.syncing = false;
      if (err) {
        // Kept dirty: the next write tries again. The game tells the player.
        storage.dirty = true;
        if (!storage.failedOnce) {
          storage.failedOnce = true;
          console.warn('kuri: the store could not be saved: ' + err);
        }
      } else {
        storage.synced++;
        storage.failedOnce = false;
      }
      answering.forEach((d) => d(!err));
      // After a failure the game asks again when it retries; no loop here.
      if (err) waiting.splice(0).forEach((d) => d(false));
      else if (storage.dirty || waiting.length) syncStore();
    });
  }
  storage.syncNow = syncStore;
  // Resolves once nothing written is left unsynced.
  storage.flush = function () {
    return new Promise((resolve) => {
      const poll = () => {
        if (storage.state !== 'ready' || (!storage.dirty && !storage.syncing)) resolve();
        else {
          if (!storage.syncing) syncStore();
          setTimeout(poll, 5);
        }
      };
      poll();
    });
  };

  // Every write to the store's folder asks for a sync right after the code
  // that wrote it returns, before the next frame.
  function watchStoreWrites() {
    const write = FS.write;
    FS.write = function (stream) {
      const result = write.apply(this, arguments);
      // The game asks for the write-back itself (live); a script run's
      // writes are written back when it ends.
      if (stream && stream.path && stream.path.startsWith(storeFolder + '/')) storage.dirty = true;
      return result;
    };
  }

  function copyFile(from, to) {
    try {
      FS.writeFile(to, FS.readFile(from));
    } catch (e) { /* nothing stored yet */ }
  }

  function openStorage(done) {
    let mounted = false;
    try {
      FS.mkdir(storeFolder);
      FS.mount(IDBFS, {}, storeFolder);
      mounted = true;
    } catch (e) {
      console.warn('kuri: no IndexedDB file system: ' + e);
    }
    const path = storeFolder + '/' + storeName + '.sqlite';
    const useMemory = (state, message) => {
      storage.state = state;
      FS.mkdirTree('/tmp/kuri-store');
      const copy = '/tmp/kuri-store/' + storeName + '.sqlite';
      if (state === 'elsewhere') copyFile(path, copy);
      args.push('--store', copy);
      console.warn('kuri: ' + message);
      showNotice(message, true);
      done();
    };
    let available = false;
    try {
      available = !!window.indexedDB;
    } catch (e) { /* a private window may refuse even the look */ }
    if (!mounted || !available) {
      useMemory('refused', '浏览器不允许保存进度（例如隐私模式）：本次游戏的进度不会保存。');
      return;
    }
    holdStoreLock().then((owned) => {
      const read = (callback) => {
        try {
          FS.syncfs(true, callback);
        } catch (e) {
          callback(e);
        }
      };
      read((err) => {
        if (err) {
          useMemory('refused', '浏览器不允许保存进度（例如隐私模式）：本次游戏的进度不会保存。');
          return;
        }
        if (!owned) {
          useMemory('elsewhere', '游戏已在另一个标签页中打开：这里的进度不会保存，以免覆盖那边的进度。');
          return;
        }
        args.push('--store', path);
        watchStoreWrites();
        done();
      });
    });
  }

  // --- the canvas ----------------------------------------------------------
  // The 2:3 design as large as the window allows, centred; the drawing
  // buffer follows at the device's pixel ratio (SDL sizes it from the CSS
  // size, which is what is set here).
  function layout() {
    const w = window.innerWidth, h = window.innerHeight;
    let cw = w, ch = Math.floor(w * designHeight / designWidth);
    if (ch > h) {
      ch = h;
      cw = Math.floor(h * designWidth / designHeight);
    }
    canvas.style.width = cw + 'px';
    canvas.style.height = ch + 'px';
    canvas.style.left = Math.floor((w - cw) / 2) + 'px';
    canvas.style.top = Math.floor((h - ch) / 2) + 'px';
  }
  layout();
  window.addEventListener('resize', () => {
    layout();
    // A sleeping game draws again at the new size.
    if (live) Module._kuri_web_wake();
  });

  // --- input ---------------------------------------------------------------
  // Pointer events: every finger and the mouse, each with a small stable id
  // while it is down. Points are design units, origin bottom-left.
  const fingers = new Map();
  function fingerId(pointerId) {
    if (fingers.has(pointerId)) return fingers.get(pointerId);
    const used = new Set(fingers.values());
    let id = 0;
    while (used.has(id)) id++;
    fingers.set(pointerId, id);
    return id;
  }
  function designPoint(e) {
    const r = canvas.getBoundingClientRect();
    return [(e.clientX - r.left) / r.width * designWidth,
            (1 - (e.clientY - r.top) / r.height) * designHeight];
  }
  let live = false;
  let audioResumed = false;
  function pointer(phase, e) {
    e.preventDefault();
    if (!live) return;
    if (phase !== 0 && !fingers.has(e.pointerId)) return;
    const id = fingerId(e.pointerId);
    const [x, y] = designPoint(e);
    if (phase >= 2) fingers.delete(e.pointerId);
    Module._kuri_web_touch(phase, id, x, y);
  }
  canvas.addEventListener('pointerdown', (e) => {
    canvas.setPointerCapture(e.pointerId);
    if (!audioResumed) resumeAudio();
    pointer(0, e);
  });
  canvas.addEventListener('pointermove', (e) => pointer(1, e));
  canvas.addEventListener('pointerup', (e) => pointer(2, e));
  canvas.addEventListener('pointercancel', (e) => pointer(3, e));
  // No scrolling, zooming, text selection or pull-to-refresh under a finger.
  for (const type of ['touchstart', 'touchmove', 'touchend', 'gesturestart', 'dblclick'])
    document.addEventListener(type, (e) => e.preventDefault(), { passive: false });
  // Paging keys: [source, steps] (1 Page Up/Down, 2 Left/Right).
  const pagingKeys = { PageUp: [1, -1], PageDown: [1, 1], ArrowLeft: [2, -1], ArrowRight: [2, 1] };
  window.addEventListener('keydown', (e) => {
    if (!live) return;
    if (e.key === 'Escape' || e.key === 'Backspace') {
      e.preventDefault();
      Module._kuri_web_back();
    } else if (e.key === 'Enter' && !e.altKey) {
      // An open dialog's first button; the game has no other use for it.
      Module._kuri_web_accept();
    } else if (pagingKeys[e.key] && !e.altKey && !e.ctrlKey && !e.metaKey) {
      e.preventDefault();
      Module._kuri_web_page(pagingKeys[e.key][0], pagingKeys[e.key][1], 0, 0);
    }
  });
  // The wheel, a step per notch: a touchpad's small deltas add up to notches.
  let wheelPixels = 0;
  canvas.addEventListener('wheel', (e) => {
    e.preventDefault();
    if (!live) return;
    const scale = e.deltaMode === 1 ? 40 : e.deltaMode === 2 ? 800 : 1;
    wheelPixels += e.deltaY * scale;
    const [x, y] = designPoint(e);
    while (Math.abs(wheelPixels) >= 100) {
      const step = Math.sign(wheelPixels);
      wheelPixels -= step * 100;
      Module._kuri_web_page(0, step, x, y);
    }
  }, { passive: false });

  // Browsers start sound only after a touch; SDL's audio context resumes
  // on it.
  function resumeAudio() {
    audioResumed = true;
    const ctx = (Module.SDL2 && Module.SDL2.audioContext) || null;
    if (ctx && ctx.state === 'suspended') ctx.resume();
  }

  // The game stops the audio while it sleeps with nothing playing (it
  // would mix silence all the while) and starts it before its next sound;
  // before the first touch only the touch starts it.
  function gameAudio(on) {
    const ctx = (Module.SDL2 && Module.SDL2.audioContext) || null;
    if (!ctx) return;
    if (!on && ctx.state === 'running') ctx.suspend();
    else if (on && audioResumed && ctx.state === 'suspended') ctx.resume();
  }

  // A hidden page is the game in the background.
  document.addEventListener('visibilitychange', () => {
    if (!live) return;
    Module._kuri_web_lifecycle(document.hidden ? 1 : 0);
    if (document.hidden && storage.dirty) syncStore();
  });
  window.addEventListener('pagehide', () => storage.dirty && syncStore());

  // --- the module ----------------------------------------------------------
  window.Module = {
    arguments: args,
    canvas: canvas,
    print: (line) => console.log(traceOn ? 'kuri-trace ' + line : line),
    printErr: (line) => console.warn(line),
    preRun: [
      () => {
        addRunDependency('kuri-storage');
        openStorage(() => removeRunDependency('kuri-storage'));
        if (scriptUrl) {
          addRunDependency('kuri-script');
          fetch(scriptUrl).then((r) => {
            if (!r.ok) throw new Error('HTTP ' + r.status);
            return r.text();
          }).then((text) => {
            FS.writeFile('/kuri-script.txt', text);
            args.push('/kuri-script.txt');
            removeRunDependency('kuri-script');
          }).catch((e) => {
            console.warn('kuri: script ' + scriptUrl.pathname + ': ' + e.message);
            finish(2);
          });
        }
      },
    ],
    kuri: {
      scriptMode: scriptMode,
      // The game runs frames from here on (live mode).
      started: () => { live = true; },
      // With frame-times, every presented frame: [its number, when, how
      // late after it fell due] (benchmarks).
      frameTimes: params.has('frame-times') ? [] : null,
      presented: (frame, lateMs) => {
        const times = window.Module.kuri.frameTimes;
        if (times) times.push([frame, performance.now(), lateMs]);
      },
      // With frame-times, the frames slept through (nothing would have
      // changed in them): [first, count].
      skippedFrames: params.has('frame-times') ? [] : null,
      skipped: (first, count) => {
        const skipped = window.Module.kuri.skippedFrames;
        if (skipped) skipped.push([first, count]);
      },
      firstFrame: () => console.log('kuri-first-frame ' + performance.now().toFixed(1)),
      // A script run's end: what it wrote is made durable first.
      finished: (status) => { storage.flush().then(() => finish(status)); },
      notice: showNotice,
      audio: gameAudio,
      screenshot: (name, path) => {
        const bytes = FS.readFile(path);
        let binary = '';
        for (let i = 0; i < bytes.length; i += 0x8000)
          binary += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
        console.log('kuri-screenshot ' + name + ' data:image/png;base64,' + btoa(binary));
      },
      openUrl: (url) => {
        window.open(url, '_blank', 'noopener');
        showNotice('已在新标签页中打开链接。', false);
      },
      share: (text) => {
        if (navigator.share) {
          navigator.share({ text: text }).catch(() => {});
          return;
        }
        const copied = () => showNotice('已复制到剪贴板：' + text.slice(0, 60), false);
        if (navigator.clipboard && navigator.clipboard.writeText) {
          navigator.clipboard.writeText(text).then(copied, () => showNotice('无法复制：' + text.slice(0, 60), false));
        } else {
          showNotice('无法分享：浏览器没有分享和剪贴板功能。', false);
        }
      },
    },
    onAbort: (what) => {
      console.warn('kuri: the game stopped: ' + what);
      if (scriptMode) finish(1);
      else showNotice('游戏出错停止了，请刷新页面。', true);
    },
  };

  // The game's threads need a cross-origin isolated page. A server that
  // does not say so gets the service worker's isolated copy after one
  // reload.
  if (!window.crossOriginIsolated) {
    if ('serviceWorker' in navigator && !sessionStorage.getItem('kuri-reloaded')) {
      sessionStorage.setItem('kuri-reloaded', '1');
      navigator.serviceWorker.register('sw.js').then(() => navigator.serviceWorker.ready)
        .then(() => location.reload());
    } else {
      showNotice('此页面缺少跨源隔离，游戏无法启动。', true);
    }
    window.Module = { noInitialRun: true, preRun: [], canvas: canvas, print: () => {}, printErr: () => {} };
    return;
  }

  // Offline after the first visit, and installable.
  if ('serviceWorker' in navigator && !params.has('no-sw')) {
    window.addEventListener('load', () => {
      navigator.serviceWorker.register('sw.js').catch((e) => console.warn('kuri: no offline copy: ' + e));
    });
  }
})();
