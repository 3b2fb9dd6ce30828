// The page around the game: the loading bar, the options read from the address, and
// the page events the game hears (first touch, hidden and shown, closing, back).
'use strict';

(function () {
  const loading = document.getElementById('loading');
  const fill = loading.querySelector('.fill');
  const status = loading.querySelector('.status');
  const canvas = document.getElementById('canvas');
  let ready = false;
  let backCaught = false;  // our history entry is there to catch the back gesture

  // Options from the address: ?seed=N, ?tutorial=0, ?ads=none|house. Nothing else
  // reaches the game's command line.
  function argumentsFromAddress() {
    const q = new URLSearchParams(location.search);
    const args = [];
    const seed = q.get('seed');
    if (seed !== null && /^[0-9]{1,9}$/.test(seed)) args.push('--seed', seed);
    if (q.get('tutorial') === '0') args.push('--no-tutorial');
    const ads = q.get('ads');
    if (ads === 'none' || ads === 'house') args.push('--ads', ads);
    return args;
  }

  function showProgress(fraction, text) {
    fill.style.width = Math.round(Math.max(0, Math.min(1, fraction)) * 100) + '%';
    if (text !== undefined) status.textContent = text;
  }

  // The game's files: the code is fetched here so its download shows on the bar; the
  // font data reports its own progress through setStatus. The page's head asked for
  // both already (preload), so they come in parallel with chainmerge.js.
  const parts = { code: 0, data: 0 };
  function update(text) { showProgress(0.1 + 0.6 * parts.code + 0.3 * parts.data, text); }

  // About how much the code shrinks on the wire, for the bar (the length a compressed
  // response gives is that of its bytes on the wire).
  const PACKED = { br: 3.4, gzip: 2.6 };

  // Counts a copy of the response's bytes onto the bar as they come.
  function countDownload(response) {
    const total = (Number(response.headers.get('Content-Length')) || 0) *
                  (PACKED[response.headers.get('Content-Encoding')] || 1);
    if (!response.body || !total) return;
    const reader = response.body.getReader();
    let got = 0;
    function pump() {
      return reader.read().then(({ done, value }) => {
        if (done) return;
        got += value.length;
        parts.code = Math.min(1, got / total);
        update('Loading the game…');
        return pump();
      });
    }
    pump().catch(() => {});
  }

  // The code is compiled while it downloads where the browser can (it needs the type
  // application/wasm), else once it is all there.
  function instantiateCode(imports) {
    return fetch('chainmerge.wasm', { credentials: 'same-origin' }).then((response) => {
      if (!response.ok) throw new Error('chainmerge.wasm: ' + response.status);
      const streams = WebAssembly.instantiateStreaming &&
                      /^application\/wasm\b/.test(response.headers.get('Content-Type') || '');
      countDownload(response.clone());
      if (streams) return WebAssembly.instantiateStreaming(response, imports);
      return response.arrayBuffer().then((bytes) => WebAssembly.instantiate(bytes, imports));
    });
  }

  function fail(text) {
    loading.style.display = '';
    loading.classList.add('failed');
    status.textContent = text;
  }

  window.Module = {
    canvas: canvas,
    arguments: argumentsFromAddress(),
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    instantiateWasm: function (imports, receive) {
      instantiateCode(imports)
        .then((result) => receive(result.instance, result.module))
        .catch((e) => fail('The game could not be loaded: ' + e.message));
      return {};
    },
    setStatus: function (text) {
      const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m && Number(m[2]) > 0) { parts.data = Number(m[1]) / Number(m[2]); update(); }
    },
    onGameReady: function () {
      ready = true;
      Module.readInsets();
      showProgress(1, '');
      loading.style.display = 'none';
      keepOffline();
    },
    onAbort: function () { fail('The game stopped. Reload the page to play again.'); },
    onGameFailed: function (why) { fail(why); },
    // The player quit: the page shows it, back leaves it, a touch plays again.
    onGameQuit: function () {
      ready = false;
      backCaught = false;
      loading.style.display = '';
      loading.querySelector('.bar').style.display = 'none';
      status.textContent = 'Chain Merge is closed. Touch to play again.';
      const again = () => {
        // the last changes may still be on their way to storage
        if (Module._cm_saved() === 1) location.reload();
        else setTimeout(again, 100);
      };
      loading.addEventListener('click', again, { once: true });
    },
    // Another tab has the game open; this one starts when that one closes.
    onOtherTab: function (waiting) {
      status.textContent = waiting ? 'Chain Merge is open in another tab. It starts here once that one is closed.'
                                   : 'Loading the game…';
    },
  };
  update();

  // Calls into the game once it runs.
  function call(name, arg) {
    if (ready && typeof Module['_' + name] === 'function') Module['_' + name](arg || 0);
  }

  // Browsers let sound start only from a touch, click or key.
  function firstTouch() {
    if (!ready) return;
    call('cm_first_touch');
    catchBack();
    for (const type of ['touchend', 'mouseup', 'keydown']) window.removeEventListener(type, firstTouch, true);
  }
  for (const type of ['touchend', 'mouseup', 'keydown']) window.addEventListener(type, firstTouch, true);

  // The back gesture: one entry of our own in the history, put back after each use;
  // browsers honour it only after the player has touched the page.
  function catchBack() {
    if (backCaught) return;
    backCaught = true;
    history.pushState({ chainmerge: true }, '');
  }
  window.addEventListener('popstate', () => {
    if (!backCaught) return;
    call('cm_back');
    history.pushState({ chainmerge: true }, '');
  });

  // The safe area's insets from the page's edges (CSS pixels), for the game to keep its
  // bars clear of a notch and the gesture bar.
  const safe = document.getElementById('safe');
  let insets = '';
  function readInsets() {
    if (!ready) return;
    const r = safe.getBoundingClientRect();
    const now = [r.top, innerWidth - r.right, innerHeight - r.bottom, r.left].map((x) => Math.max(0, Math.round(x)));
    if (now.join() === insets) return;
    insets = now.join();
    Module._cm_safe_area(now[0], now[1], now[2], now[3]);
  }
  window.addEventListener('resize', readInsets);
  if (window.ResizeObserver) new ResizeObserver(readInsets).observe(safe);
  Module.readInsets = readInsets;
  if (navigator.maxTouchPoints > 0) document.documentElement.classList.add('touch');

  // A game at rest stops its animation frames until its next timed event; whatever
  // the player does wakes it (before SDL's own handlers see the event).
  for (const type of ['touchstart', 'touchmove', 'touchend', 'touchcancel', 'mousedown', 'mousemove', 'mouseup',
                      'wheel', 'keydown', 'keyup', 'resize', 'focus', 'blur']) {
    window.addEventListener(type, () => call('cm_wake'), { capture: true, passive: true });
  }

  // Hidden and shown are the game's pause and resume; leaving saves at once.
  document.addEventListener('visibilitychange', () => call('cm_page_hidden', document.hidden ? 1 : 0));
  window.addEventListener('pagehide', () => call('cm_page_closing'));

  // While a field of the game has the focus, a hidden input brings up the phone's
  // keyboard; what is typed goes to the game (a word being composed, once it is done).
  let entry = null, composing = false;
  function typed(text) { if (text) Module.ccall('cm_type', null, ['string'], [text]); }
  Module.setTextEntry = function (on) {
    if (!on) {
      if (entry) { entry.blur(); entry.remove(); entry = null; }
      canvas.focus();
      return;
    }
    if (entry) return;
    entry = document.createElement('input');
    entry.type = 'text';
    entry.autocomplete = 'off';
    entry.setAttribute('autocapitalize', 'off');
    entry.setAttribute('aria-label', 'Text for the game');
    entry.style.cssText = 'position:fixed;left:0;top:0;width:1px;height:1px;opacity:0;font-size:16px;border:0;padding:0';
    entry.addEventListener('compositionstart', () => { composing = true; });
    entry.addEventListener('compositionend', (e) => { composing = false; typed(e.data); entry.value = ''; });
    entry.addEventListener('input', (e) => {
      if (composing) return;
      if (e.inputType && e.inputType.startsWith('delete')) call('cm_backspace');
      else typed(entry.value);
      entry.value = '';
    });
    entry.addEventListener('keydown', (e) => {
      if (e.key === 'Backspace' && entry.value === '' && !composing) { call('cm_backspace'); e.preventDefault(); }
      else if (e.key === 'Enter') entry.blur();
      e.stopPropagation();
    });
    // Done, Enter or the keyboard put away: the game's field lets go of the focus too,
    // so that a tap on it brings the keyboard back.
    entry.addEventListener('blur', () => { if (entry) call('cm_end_typing'); });
    document.body.appendChild(entry);
    entry.focus();
  };

  // A touch the system takes away (a gesture from the screen's edge, a call) ends in a
  // touchcancel. SDL would report it as a plain lift (a merge) and try to cancel the
  // event, which the browser refuses with a console error: the game hears it from
  // here instead, and drops the chain under the finger.
  window.addEventListener('touchcancel', (e) => {
    e.stopImmediatePropagation();
    for (const t of e.changedTouches) call('cm_touch_cancel', t.identifier);
  }, true);

  // No long-press menu, no pinch or double-tap zoom, no scrolling the page.
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());
  document.addEventListener('gesturestart', (e) => e.preventDefault());
  document.addEventListener('touchmove', (e) => { if (e.touches.length > 1) e.preventDefault(); }, { passive: false });

  // The game's state as the command line's --dump writes it (for tests and the curious).
  window.chainmerge = {
    ready: () => ready,
    dump: () => (ready ? JSON.parse(Module.UTF8ToString(Module._cm_dump())) : null),
    writeBacks: () => (ready ? Module._cm_write_backs() : 0),
    saved: () => ready && Module._cm_saved() === 1,
  };

  // Once the player has progress, the browser is asked to keep the saved game (not to
  // clear it when space runs short). Asked once a page; the answer is the browser's.
  let storageAsked = false;
  Module.askToKeepStorage = function () {
    if (storageAsked || !navigator.storage || !navigator.storage.persist) return;
    storageAsked = true;
    navigator.storage.persisted().then((kept) => kept || navigator.storage.persist()).catch(() => {});
  };

  // A new version of the page installed beside the one running: on the menu a notice
  // offers the restart (never while a board is in play); a tap saves and restarts.
  const notice = document.getElementById('update');
  let newVersion = null, restarting = false, noticeTimer = 0;
  function showNotice() {
    const onMenu = ready && Module._cm_on_menu() === 1;
    notice.style.display = newVersion && onMenu && !restarting ? 'block' : 'none';
  }
  function offerUpdate(worker) {
    newVersion = worker;
    if (!noticeTimer) noticeTimer = setInterval(showNotice, 500);
    showNotice();
  }
  notice.addEventListener('click', (e) => {
    e.stopPropagation();
    if (!newVersion || restarting) return;
    restarting = true;
    showNotice();
    call('cm_page_closing');
    const go = () => {
      if (ready && Module._cm_saved() !== 1) return setTimeout(go, 100);
      newVersion.postMessage('update');
    };
    go();
  });

  // The offline copy: the service worker is registered once the menu shows, so that
  // its copy of the files (from the browser's cache, revalidated) never competes with
  // the first visit's download.
  let offlineAsked = false;
  function keepOffline() {
    if (offlineAsked || !('serviceWorker' in navigator) || !window.isSecureContext) return;
    offlineAsked = true;
    navigator.serviceWorker.addEventListener('controllerchange', () => { if (restarting) location.reload(); });
    navigator.serviceWorker.register('sw.js').then((reg) => {
      const watch = (worker) => {
        if (!worker) return;
        const check = () => {
          if (worker.state === 'installed' && navigator.serviceWorker.controller) offerUpdate(worker);
        };
        worker.addEventListener('statechange', check);
        check();
      };
      watch(reg.waiting);
      reg.addEventListener('updatefound', () => watch(reg.installing));
      // a page left open for days looks for a new version when shown again
      document.addEventListener('visibilitychange', () => { if (!document.hidden) reg.update().catch(() => {}); });
    }).catch((e) => console.warn('No offline copy:', e.message));
  }
})();
