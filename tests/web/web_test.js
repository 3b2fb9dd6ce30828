// The web version in a real browser: Debian's chromium, headless, driven by
// puppeteer-core, as a phone (412 x 915 points at pixel ratio 2.6, touch only).
//
//   node web_test.js --site build-web/site --exe build/app/chainmerge --out DIR
//
// One player's first visit and the next ones, in one browser profile:
//   1. the page loads with no console error, its drawing buffer is at device pixels;
//   2. the menu shows and looks like the desktop build's capture of the same menu; at
//      rest it steps the game in only some of the animation frames;
//   3. Play by a touch tap, which starts the sound; the first minute by touch drags:
//      the tutorial's lessons (each merges), a new best block's panel, Claim through
//      the house advert;
//   4. hidden and shown is pause and resume; the browser's back is the game's back;
//   5. once saved, a reload keeps the score, the gems, the best block and the board;
//   6. with the network cut, a reload still starts the game from the offline copy;
//   7. the phone's keyboard types into the profile's name field;
//   8. a second tab waits until the first is closed, then starts with its progress;
//   9. back on the menu asks to quit, and yes closes the game in the page;
//  10. in a profile of its own, the browser killed 50 ms after a merge, ten times,
//      loses none of them.
// Before that, in fresh profiles, the page at each shape of phone and tablet (and a
// phone held sideways) with emulated safe-area insets: the picture reaches every edge,
// the buttons keep inside the safe area, and the board keeps its size. And in between,
// a new build served over the installed one: offered on the menu, never under a board.
// Captures and the page's log go to --out for a person to look at.
'use strict';

const { spawn, execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { PNG } = require('pngjs');
const puppeteer = require('puppeteer-core');

// The phones' own pixels: the test's chromium draws WebGL on the CPU, where the page
// would otherwise draw one pixel per CSS pixel (the second tab below checks that).
const DEVICE_PIXELS = '?pixels=device';
const PHONE = { width: 412, height: 915, deviceScaleFactor: 2.6, isMobile: true, hasTouch: true };
const SEED = 5;
const PLAY = 'Canvas/menuPanel/PlayButton';
const NEIGHBOUR = 0.18;  // world units: blocks closer than this may follow each other in a chain
const STEP_TIMEOUT = 90000;
const HOUSE_COUNTDOWN = 5;     // seconds before a rewarded house advert pays
const NO_ADVERTS_BEFORE = 61;  // seconds of game clock without full-screen adverts
const NAME_ABOVE_SAVE = 510;   // canvas units from the Save button up to the name field
const TYPED_NAME = 'Ana Łódź';
const REST_FRAMES = 120;       // animation frames watched on the menu at rest
const KILLS = 10;              // browser kills right after a merge
const KILL_AFTER_MS = 50;      // how long after the merge's commit
const FIRST_VISIT_MOST = 2.2e6;  // bytes over the network before the menu shows (1.8 MB with brotli)
const CHINESE_NAME = '安娜';
const CJK_FONT = 'wqy-microhei.ttc';
// The shapes the page fills: 20:9, 20:9 small, 19.5:9, a 4:3 tablet, a phone held
// sideways; each with the insets a notch and a gesture bar would give.
const SHAPES = [
  { name: '412x915', viewport: PHONE, insets: [24, 0, 16, 0] },
  { name: '360x800', viewport: { ...PHONE, width: 360, height: 800, deviceScaleFactor: 3 }, insets: [28, 0, 20, 0] },
  { name: '390x844', viewport: { ...PHONE, width: 390, height: 844, deviceScaleFactor: 3 }, insets: [47, 0, 34, 0] },
  { name: '768x1024', viewport: { ...PHONE, width: 768, height: 1024, deviceScaleFactor: 2 }, insets: [24, 0, 20, 0] },
  { name: '915x412', viewport: { ...PHONE, width: 915, height: 412 }, insets: [0, 32, 16, 32], landscape: true },
];
// Today's board on a 412 x 915 page: neighbouring blocks' centres this many CSS pixels
// apart (the 9:16 play area fills the width: 412 * 16 / 9 px for 1.28 world units
// high, a slot every 0.115 units).
const BLOCK_STEP_AT_412 = 412 * 16 / 9 / 1.28 * 0.115;
const LETTERBOX = [0x07, 0x08, 0x0d];  // the flat band the page once had around the game

function options() {
  const o = { site: 'build-web/site', exe: 'build/app/chainmerge', out: 'build-web/test',
              chromium: process.env.CHROMIUM || '/usr/bin/chromium' };
  const a = process.argv.slice(2);
  for (let i = 0; i < a.length; i += 2) {
    const key = a[i].replace(/^--/, '');
    if (!(key in o) || a[i + 1] === undefined) throw new Error('unknown option ' + a[i]);
    o[key] = path.resolve(a[i + 1]);
  }
  return o;
}

function log(text) { process.stdout.write(text + '\n'); }
function fail(text) { throw new Error(text); }
function check(ok, text) { if (!ok) fail(text); }

// The page's static server on a free loopback port.
function serve(site) {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', [path.join(__dirname, '../../tools/serve-web.py'), site, '--port', '0'],
                         { stdio: ['ignore', 'pipe', 'inherit'] });
    let text = '';
    server.stdout.on('data', (chunk) => {
      text += chunk;
      const m = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(text);
      if (m) resolve({ server, url: m[0] });
    });
    server.on('exit', (code) => reject(new Error('the server stopped (' + code + ')')));
  });
}

function readPng(file) { return PNG.sync.read(fs.readFileSync(file)); }

// Share of pixels whose colour differs by more than `tolerance` in any channel, over
// the area both pictures cover.
function differentShare(a, b, tolerance) {
  const w = Math.min(a.width, b.width), h = Math.min(a.height, b.height);
  let off = 0;
  for (let y = 0; y < h; ++y) {
    for (let x = 0; x < w; ++x) {
      const i = (y * a.width + x) * 4, j = (y * b.width + x) * 4;
      if (Math.abs(a.data[i] - b.data[j]) > tolerance || Math.abs(a.data[i + 1] - b.data[j + 1]) > tolerance ||
          Math.abs(a.data[i + 2] - b.data[j + 2]) > tolerance) ++off;
    }
  }
  return off / (w * h);
}

// The longest legal chain on the board (ties: the biggest result): the first two show
// the same number, each next one the same as the previous or twice it, each one a
// neighbour of the previous.
function bestChain(blocks) {
  let best = null;
  const near = (a, b) => Math.hypot(a.world[0] - b.world[0], a.world[1] - b.world[1]) < NEIGHBOUR;
  function grow(chain) {
    const head = chain[chain.length - 1];
    if (chain.length >= 2) {
      const score = chain.length * 100 + chain[chain.length - 1].baseId;
      if (!best || score > best.score) best = { score, chain: chain.slice() };
    }
    if (chain.length >= 8) return;
    for (const b of blocks) {
      if (chain.includes(b) || !near(head, b)) continue;
      const ok = chain.length === 1 ? b.baseId === head.baseId : b.baseId === head.baseId || b.baseId === head.baseId + 1;
      if (ok) { chain.push(b); grow(chain); chain.pop(); }
    }
  }
  for (const b of blocks) grow([b]);
  return best && best.chain;
}

// Every live button of the page at least 48 CSS px each way; returns how many.
async function checkTouchTargets(page, where) {
  const r = await page.evaluate(() => canvas.width / canvas.clientWidth);
  const live = (await page.evaluate(() => window.chainmerge.dump())).buttons.filter((x) => x.active && x.interactable);
  for (const b of live) {
    const w = b.screen[2] / r, h = b.screen[3] / r;
    check(w >= 47.5 && h >= 47.5, where + ': ' + b.path + ' is ' + w.toFixed(1) + ' x ' + h.toFixed(1) + ' CSS px');
  }
  return live.length;
}

// On the smallest phone: the menu, each panel the menu opens, the board and the pause
// panel, every live button a fingertip's size.
async function checkTouchTargetsEverywhere(page, name) {
  const c = controls(page);
  let n = await checkTouchTargets(page, name + ' menu');
  for (const [button, panel] of [['SettingsButton', 'settingsPanel'], ['DailyRewardButton', 'dailyRewardPanel'],
                                 ['ShopButton', 'shopPanel'], ['LeaderBoardButton', 'leaderBoardPanel'],
                                 ['ProfileButton', 'mainprofilePanel']]) {
    await c.tapButton('menuPanel/' + button);
    await c.until((p) => window.chainmerge.dump().buttons.some((x) => x.active && x.interactable && !x.guarded &&
                                                                      x.path.includes(p + '/Dialog/CloseButton')),
                  panel, panel + ' to open');
    n += await checkTouchTargets(page, name + ' ' + panel);
    await c.tapButton(panel + '/Dialog/CloseButton');
    await c.until((p) => !window.chainmerge.dump().buttons.some((x) => x.active && x.path.includes(p + '/')), panel,
                  panel + ' to close');
  }
  return n;
}

// The page at one shape, in a fresh profile, with its safe-area insets emulated (the
// page reads them from CSS variables that default to env(safe-area-inset-*)): the
// board in play, its capture's edges show the backdrop, every button lies inside the
// safe area, the blocks are today's size at 412 px wide; sideways, the page says to
// turn the phone. Returns a line for the log.
async function checkShape(browser, url, shape, out) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.emulate({ viewport: shape.viewport, userAgent: (await browser.userAgent()).replace('Headless', '') +
                         ' Mobile' });
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    await page.goto(url + DEVICE_PIXELS + '&seed=' + SEED + '&tutorial=0', { waitUntil: 'load' });
    await page.waitForFunction(() => window.chainmerge && window.chainmerge.ready(), { timeout: STEP_TIMEOUT });
    await page.evaluate((i) => {
      const names = ['top', 'right', 'bottom', 'left'];
      names.forEach((n, k) => document.documentElement.style.setProperty('--safe-' + n, i[k] + 'px'));
      Module.readInsets();
    }, shape.insets);
    const dump = () => page.evaluate(() => window.chainmerge.dump());
    const smallest = shape.viewport.width === 360;
    const targets = smallest ? await checkTouchTargetsEverywhere(page, shape.name) : 0;
    let d = await dump();
    const play = d.buttons.find((b) => b.active && b.path.endsWith('menuPanel/PlayButton'));
    check(play, shape.name + ': no Play button');
    const r = await page.evaluate(() => canvas.width / canvas.clientWidth);
    await page.touchscreen.tap((play.screen[0] + play.screen[2] / 2) / r, (play.screen[1] + play.screen[3] / 2) / r);
    await page.waitForFunction(() => window.chainmerge.dump().gameState === 'Running' &&
                                     !window.chainmerge.dump().panels.menuPanel, { timeout: STEP_TIMEOUT });
    await page.evaluate(() => new Promise((done) => setTimeout(done, 1500)));  // the blocks drop in
    d = await dump();
    const shot = path.join(out, 'shape-' + shape.name + '.png');
    await page.screenshot({ path: shot });

    // The edges: the backdrop, not a flat band of the old letterbox colour.
    const png = readPng(shot);
    let flat = 0, edge = 0;
    const at = (x, y) => { const i = (y * png.width + x) * 4; return [png.data[i], png.data[i + 1], png.data[i + 2]]; };
    const isBand = (c) => c.every((v, k) => Math.abs(v - LETTERBOX[k]) <= 4);
    for (let x = 0; x < png.width; x += 3) for (const y of [0, png.height - 1]) { ++edge; if (isBand(at(x, y))) ++flat; }
    for (let y = 0; y < png.height; y += 3) for (const x of [0, png.width - 1]) { ++edge; if (isBand(at(x, y))) ++flat; }
    check(flat <= edge * 0.01, shape.name + ': ' + flat + ' of ' + edge + ' edge pixels are a flat band');

    // Every live button inside the safe area (window pixels: CSS pixels times the ratio).
    const [top, right, bottom, left] = shape.insets.map((v) => v * r);
    const [ww, wh] = d.window;
    for (const b of d.buttons.filter((x) => x.active && x.interactable)) {
      const [x, y, w, h] = b.screen;
      check(x >= left - 1 && y >= top - 1 && x + w <= ww - right + 1 && y + h <= wh - bottom + 1,
            shape.name + ': ' + b.path + ' ' + b.screen + ' crosses the safe area');
    }

    // The board's blocks: neighbours in a row are one slot apart.
    const row = [].concat(...d.columns.map((c) => c.blocks)).filter((b) => b.active)
      .sort((a, b) => a.world[1] - b.world[1] || a.world[0] - b.world[0]);
    const steps = [];
    for (let i = 1; i < row.length; ++i)
      if (Math.abs(row[i].world[1] - row[i - 1].world[1]) < 0.01) steps.push((row[i].screen[0] - row[i - 1].screen[0]) / r);
    check(steps.length > 0, shape.name + ': no two blocks side by side');
    const step = steps.reduce((a, b) => a + b) / steps.length;
    if (shape.viewport.width === 412 && !shape.landscape)
      check(Math.abs(step - BLOCK_STEP_AT_412) < 0.5, shape.name + ': blocks ' + step.toFixed(2) + ' px apart, ' +
            'today ' + BLOCK_STEP_AT_412.toFixed(2));

    let boardTargets = 0;
    if (smallest) {
      const c = controls(page);
      boardTargets = await checkTouchTargets(page, shape.name + ' board');
      await c.tapButton('mainUiPanel/PauseButton');
      await c.until(() => window.chainmerge.dump().buttons.some((x) => x.active && x.interactable && !x.guarded &&
                                                                       x.path.includes('pausePanel/Dialog/')),
                    null, 'the pause panel');
      boardTargets += await checkTouchTargets(page, shape.name + ' pausePanel');
    }

    const hint = await page.evaluate(() => getComputedStyle(document.getElementById('turn')).display !== 'none');
    check(hint === !!shape.landscape, shape.name + ': the "turn your phone" hint ' + (hint ? 'shows' : 'is missing'));
    check(errors.length === 0, shape.name + ': ' + errors.join('; '));
    return 'edges show the backdrop, ' + d.buttons.filter((x) => x.active).length + ' buttons inside the safe area, ' +
           'blocks ' + step.toFixed(1) + ' px apart' + (hint ? ', the hint to turn the phone shows' : '') +
           (smallest ? ', ' + (targets + boardTargets) + ' live buttons on the menu, its panels, the board and ' +
                       'pause at least 48 CSS px' : '');
  } finally {
    await context.close();
  }
}

// The blocks of the tutorial's lesson, and all the blocks on the board.
const lessonBlocks = (x) => [].concat(...x.tutorial.batches.filter((b) => b.active).map((b) => b.blocks));
const boardBlocks = (x) => [].concat(...x.columns.map((c) => c.blocks)).filter((b) => b.active);

function launch(o, profile) {
  return puppeteer.launch({
    executablePath: o.chromium, headless: true, userDataDir: profile,
    // as root chromium needs --no-sandbox; WebGL runs on the software rasteriser
    args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--no-first-run',
           '--disable-background-networking'],
  });
}

// 10. The browser killed (SIGKILL) 50 ms after a merge, ten times: each start has the
// score that the merge before the kill stored.
async function killsAfterMerges(o, url) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'chainmerge-kill-'));
  let stored = null;
  try {
    for (let round = 0; round <= KILLS; ++round) {
      const browser = await launch(o, profile);
      const page = await browser.newPage();
      await page.emulate({ viewport: PHONE, userAgent: (await browser.userAgent()).replace('Headless', '') + ' Mobile' });
      const { dump, until, tapButton, drag, settled, load } = controls(page);
      await page.goto(url + DEVICE_PIXELS + '&seed=' + (SEED + round), { waitUntil: 'load' });
      await load('start ' + round + ' after a kill');
      let d = await dump();
      check(stored === null || d.store.score === stored,
            'killed 50 ms after a merge: the score is ' + d.store.score + ', the merge stored ' + stored);
      if (round === KILLS) {
        await browser.close();
        break;
      }
      await tapButton(PLAY);
      await until(() => window.chainmerge.dump().gameState === 'Running', null, 'play ' + round);
      d = await settled((x) => (x.isToturial ? lessonBlocks(x) : boardBlocks(x)));
      const chain = bestChain(d.isToturial ? lessonBlocks(d) : boardBlocks(d));
      check(chain, 'no chain on the board: ' + JSON.stringify(d.columns));
      const before = d.store.score;
      await drag(chain);
      await until((x) => window.chainmerge.dump().store.score !== x, before, 'the merge of round ' + round);
      const merged = Date.now();
      stored = (await dump()).store.score;
      await new Promise((done) => setTimeout(done, Math.max(0, KILL_AFTER_MS - (Date.now() - merged))));
      browser.process().kill('SIGKILL');
      await new Promise((done) => browser.process().once('exit', done));
    }
    log('killed ' + KILLS + ' times ' + KILL_AFTER_MS + ' ms after a merge: every merge was kept');
  } finally {
    // the killed browsers' helper processes may still be ending
    fs.rmSync(profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
  }
}

// The ways the test works a page: its dump, waits on it, taps, drags and frames.
function controls(page) {
  const dump = () => page.evaluate(() => window.chainmerge.dump());
  const until = (fn, arg, what) =>
    page.waitForFunction(fn, { timeout: STEP_TIMEOUT, polling: 'raf' }, arg).catch(() => fail('timed out: ' + what));
  // CSS pixels of a point in the game's window pixels (the drawing buffer).
  const ratio = () => page.evaluate(() => canvas.width / canvas.clientWidth);
  async function tap(screen) {
    const r = await ratio();
    await page.touchscreen.tap(screen[0] / r, screen[1] / r);
  }
  // Taps the centre of the live button whose path has every one of `parts`.
  async function tapButton(...parts) {
    // as a person taps: not in the moment a panel that has just opened ignores taps
    const find = (d) => d.buttons.find((x) => x.active && x.interactable && parts.every((p) => x.path.includes(p)));
    await page.waitForFunction((ps) => {
      const b = window.chainmerge.dump().buttons.find((x) => x.active && x.interactable &&
                                                            ps.every((p) => x.path.includes(p)));
      return !b || !b.guarded;
    }, { timeout: STEP_TIMEOUT, polling: 'raf' }, parts).catch(() => fail('timed out: ' + parts + ' to take taps'));
    const d = await dump();
    const b = find(d);
    check(b, 'no button ' + parts + ' among ' + d.buttons.filter((x) => x.active).map((x) => x.path));
    await tap([b.screen[0] + b.screen[2] / 2, b.screen[1] + b.screen[3] / 2]);
  }
  async function frames(n) {
    await page.evaluate((k) => new Promise((done) => {
      const next = () => (k-- <= 0 ? done() : requestAnimationFrame(next));
      next();
    }), n);
  }
  // One finger across the blocks' centres, a few frames per step, then lifted.
  async function drag(chain) {
    const r = await ratio();
    const pts = chain.map((b) => [b.screen[0] / r, b.screen[1] / r]);
    await page.touchscreen.touchStart(pts[0][0], pts[0][1]);
    await frames(3);
    for (let i = 1; i < pts.length; ++i) {
      for (const t of [0.5, 1]) {
        await page.touchscreen.touchMove(pts[i - 1][0] + (pts[i][0] - pts[i - 1][0]) * t,
                                         pts[i - 1][1] + (pts[i][1] - pts[i - 1][1]) * t);
        await frames(3);
      }
    }
    await page.touchscreen.touchEnd();
  }
  // The same finger across the blocks, then taken away by the system (a touchcancel).
  async function cancelledDrag(chain) {
    const r = await ratio();
    const cdp = await page.target().createCDPSession();
    const touch = (type, b) => cdp.send('Input.dispatchTouchEvent', {
      type, touchPoints: b ? [{ x: b.screen[0] / r, y: b.screen[1] / r, id: 1 }] : [] });
    await touch('touchStart', chain[0]);
    await frames(3);
    for (const b of chain.slice(1)) {
      await touch('touchMove', b);
      await frames(3);
    }
    const live = (await dump()).chain.length;
    await touch('touchCancel');
    await cdp.detach();
    return live;
  }
  // The board's blocks once they stop moving (new ones drop into their slots).
  async function settled(pick) {
    let last = '';
    for (let i = 0; i < 200; ++i) {
      const now = JSON.stringify(pick(await dump()).map((b) => b.screen));
      if (now === last) return dump();
      last = now;
      await frames(8);
    }
    fail('the blocks do not come to rest');
  }
  async function load(what) {
    await until(() => window.chainmerge && window.chainmerge.ready() && window.chainmerge.dump().frame > 30,
                null, what);
  }
  return { dump, until, ratio, tap, tapButton, frames, drag, cancelledDrag, settled, load };
}

async function main() {
  const o = options();
  fs.mkdirSync(o.out, { recursive: true });
  for (const f of [path.join(o.site, 'index.html'), o.exe, o.chromium]) check(fs.existsSync(f), 'missing: ' + f);
  // the site is served from a copy, over which the test puts a "new build"
  const site = fs.mkdtempSync(path.join(os.tmpdir(), 'chainmerge-site-'));
  fs.cpSync(o.site, site, { recursive: true });
  const { server, url } = await serve(site);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'chainmerge-web-'));
  const browser = await launch(o, profile);
  const pageLog = [];
  const problems = [];
  try {
    const page = await browser.newPage();
    await page.emulate({ viewport: PHONE, userAgent: (await browser.userAgent()).replace('Headless', '') +
                         ' Mobile' });
    page.on('console', (m) => {
      pageLog.push(m.type() + ': ' + m.text());
      if (m.type() === 'error') problems.push('console error: ' + m.text());
    });
    page.on('pageerror', (e) => problems.push('page error: ' + e.message));
    // The phone's vibration, as the page sees it: every call is noted.
    await page.evaluateOnNewDocument(() => {
      window.vibrations = [];
      navigator.vibrate = (pattern) => { window.vibrations.push(pattern); return true; };
    });
    const vibrations = () => page.evaluate(() => window.vibrations.length);
    page.on('requestfailed', (r) => problems.push('request failed: ' + r.url() + ' ' + (r.failure() || {}).errorText));

    const { dump, until, ratio, tap, tapButton, frames, drag, cancelledDrag, settled, load } = controls(page);

    // 0. Every shape, each in a profile of its own.
    for (const shape of SHAPES) log('shape ' + shape.name + ': ' + await checkShape(browser, url, shape, o.out));

    // 1. The first visit: what it costs before the menu shows (the fallback fonts are
    // not part of it).
    const cdp = await page.createCDPSession();
    await cdp.send('Network.enable');
    let firstBytes = 0;
    const fetched = [];
    cdp.on('Network.loadingFinished', (e) => { firstBytes += e.encodedDataLength; });
    cdp.on('Network.responseReceived', (e) => fetched.push(e.response.url));
    await page.goto(url + DEVICE_PIXELS + '&seed=' + SEED, { waitUntil: 'load' });
    await load('the first load');
    const beforeMenu = firstBytes;
    log('first visit: ' + (beforeMenu / 1e6).toFixed(2) + ' MB over the network before the menu');
    check(beforeMenu <= FIRST_VISIT_MOST, 'the first visit takes ' + beforeMenu + ' bytes before the menu');
    check(!fetched.some((u) => u.includes('/fonts/')), 'a fallback font came with the first visit: ' + fetched);
    const buffer = await page.evaluate(() => [canvas.width, canvas.height, canvas.clientWidth, canvas.clientHeight,
                                              devicePixelRatio]);
    check(Math.abs(buffer[0] - buffer[2] * buffer[4]) <= 1 && Math.abs(buffer[1] - buffer[3] * buffer[4]) <= 1,
          'the drawing buffer is not at device pixels: ' + buffer);
    check(buffer[2] === PHONE.width && buffer[3] === PHONE.height, 'the canvas does not fill the page: ' + buffer);
    const scroll = await page.evaluate(() => [document.documentElement.scrollHeight, innerHeight]);
    check(scroll[0] <= scroll[1], 'the page scrolls: ' + scroll);

    // 2. The menu, against the desktop build's picture of it at the same size.
    let d = await dump();
    check(d.scene === 1 && d.panels.menuPanel === true, 'no menu: scene ' + d.scene + ' ' + JSON.stringify(d.panels));
    const menuShot = path.join(o.out, 'menu.png');
    await page.screenshot({ path: menuShot });
    const desktopShot = path.join(o.out, 'menu-desktop.png');
    execFileSync(o.exe, ['--headless', '--seed', String(SEED), '--size', d.window[0] + 'x' + d.window[1],
                         '--frames', '60', '--screenshot', desktopShot],
                 { env: { ...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy' } });
    const share = differentShare(readPng(menuShot), readPng(desktopShot), 48);
    log('menu: ' + (share * 100).toFixed(2) + '% of pixels differ from the desktop capture');
    check(share < 0.04, 'the menu differs from the desktop capture in ' + (share * 100).toFixed(1) + '% of pixels');

    // At rest on the menu the game runs only the frames its animations and timers need.
    const stepped = await page.evaluate(() => window.chainmerge.dump().frame);
    await frames(REST_FRAMES);
    const steps = (await dump()).frame - stepped;
    log('menu at rest: ' + steps + ' of ' + REST_FRAMES + ' animation frames stepped the game');
    check(steps < REST_FRAMES * 0.75, 'the game steps ' + steps + ' of ' + REST_FRAMES + ' frames at rest on the menu');

    // 3. Play by a tap, then the first minute.
    const audio = () => page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state
                                                                                  : 'none'));
    check(await audio() === 'none', 'sound started before any touch: ' + await audio());
    await tapButton(PLAY);
    await until(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state === 'running', null,
                'the sound to start on the first touch');
    await until(() => !window.chainmerge.dump().panels.menuPanel && window.chainmerge.dump().gameState === 'Running',
                null, 'play after the tap');
    d = await dump();
    check(d.isToturial && d.tutorial, 'a first visit does not start with the tutorial');
    // Plays as a person would: the lesson's chain while the tutorial runs, then the
    // longest chain on the board, until the tutorial is over and a new best block's
    // panel was claimed.
    let lessons = 0, merges = 0, claimed = false, claimTapped = false, gemsBefore = 0, advertSince = null;
    for (;;) {
      d = await dump();
      // The house advert of a claim: its close button pays once the countdown is over.
      const close = d.buttons.find((x) => x.active && x.path.startsWith('HouseAdvert') && x.path.endsWith('CloseButton'));
      if (close) {
        if (advertSince === null) {
          advertSince = d.time;
          await page.screenshot({ path: path.join(o.out, 'advert.png') });
        }
        if (d.time - advertSince > HOUSE_COUNTDOWN + 0.5) {
          await tapButton('HouseAdvert', 'CloseButton');
          advertSince = null;
        }
        await frames(10);
        continue;
      }
      if (d.panels.newBlockUnlockedPanel) {
        if (claimed) {  // later new bests: the player takes the plain reward
          await frames(40);
          await tapButton('newBlockUnlockedPanel', 'NoThanks');
          await until(() => !window.chainmerge.dump().panels.newBlockUnlockedPanel, null, 'No, thanks');
        } else if (!claimTapped) {
          await frames(150);  // the panel's entrance
          await page.screenshot({ path: path.join(o.out, 'new-best.png') });
          // rewarded adverts, and so the claim, are kept out of the game's first minute
          await until((t) => window.chainmerge.dump().time > t, NO_ADVERTS_BEFORE, 'the end of the first minute');
          gemsBefore = d.gems;
          await tapButton('newBlockUnlockedPanel', 'Claim');
          claimTapped = true;
        }
        await frames(10);
        continue;
      }
      if (claimTapped && !claimed) {
        await until((g) => window.chainmerge.dump().gems > g, gemsBefore, 'the gems of the claim');
        log('new best after ' + merges + ' merges: claimed, gems ' + gemsBefore + ' -> ' + (await dump()).gems);
        claimed = true;
        continue;
      }
      if (!d.isToturial && claimed) break;
      check(merges < 40, 'no new best block after ' + merges + ' merges');
      if (d.gameState !== 'Running') { await frames(10); continue; }
      const tutorial = d.isToturial;
      d = await settled(tutorial ? lessonBlocks : boardBlocks);
      if (d.gameState !== 'Running' || d.isToturial !== tutorial) continue;
      const chain = bestChain(tutorial ? lessonBlocks(d).filter((b) => b.active) : boardBlocks(d));
      check(chain, 'no chain on the board: ' + JSON.stringify(d.columns));
      await drag(chain);
      await until((x) => window.chainmerge.dump().score > x, d.score, 'merge ' + merges);
      ++merges;
      if (tutorial) {
        await until((n) => { const x = window.chainmerge.dump(); return !x.isToturial || x.tutorial.step > n; },
                    d.tutorial.step, 'the next lesson');
        ++lessons;
      }
      await frames(75);  // a new best opens its panel a second after the merge
    }
    d = await dump();
    check(lessons >= 1, 'no tutorial lessons');
    log('first minute: ' + lessons + ' lessons, ' + merges + ' merges, score ' + d.score + ', gems ' + d.gems);
    await page.screenshot({ path: path.join(o.out, 'playing.png') });

    // 4. The page hidden and shown again: the game's pause and resume.
    const pauses = (x) => x.log.filter((l) => l.includes('-Pause-')).length;
    const before = pauses(await dump());
    const other = await browser.newPage();
    await other.bringToFront();
    await page.waitForFunction((n) => window.chainmerge.dump().log.filter((l) => l.includes('-Pause-')).length > n,
                               { timeout: STEP_TIMEOUT, polling: 100 }, before).catch(() => fail('no pause when hidden'));
    await other.close();
    await page.bringToFront();
    await until((n) => window.chainmerge.dump().log.filter((l) => l.includes('-Pause-')).length > n + 1, before,
                'the resume when shown');
    // The browser's back: the game's back action (the pause panel), and back again.
    await page.evaluate(() => history.back());
    await until(() => window.chainmerge.dump().panels.pausePanel, null, 'the pause panel on back');
    await page.evaluate(() => history.back());
    await until(() => !window.chainmerge.dump().panels.pausePanel, null, 'the pause panel to close on back');
    log('hidden and shown: paused and resumed; back: the pause panel and back');

    // A touchcancel in the middle of a drag (a system gesture took the finger) merges nothing.
    d = await settled(boardBlocks);
    const held = bestChain(boardBlocks(d));
    check(held && d.gameState === 'Running', 'no chain to cancel: ' + d.gameState);
    const live = await cancelledDrag(held);
    check(live === held.length, 'the drag to cancel made a chain of ' + live + ' of ' + held.length + ' blocks');
    await frames(60);
    const after = await settled(boardBlocks);
    check(!after.pointer.held && after.pointer.releases === d.pointer.releases + 1,
          'the game did not hear the touchcancel: ' + JSON.stringify(after.pointer));
    check(after.score === d.score && after.chain.length === 0 &&
          JSON.stringify(boardBlocks(after).map((b) => b.id)) === JSON.stringify(boardBlocks(d).map((b) => b.id)),
          'a cancelled drag of ' + held.length + ' blocks changed the board: score ' + d.score + ' -> ' + after.score);
    log('touchcancel: a drag of ' + held.length + ' blocks cancelled, nothing merged');

    // 5. Saved on the device: a reload keeps the progress.
    await until(() => window.chainmerge.saved(), null, 'the write-back to IndexedDB');
    const kept = d.store;
    check(Number(kept.score) > 0, 'nothing stored: ' + JSON.stringify(kept));
    const blocks = (x) => JSON.stringify(x.columns.map((c) => c.blocks.map((b) => b.baseId)));
    const left = await dump();
    await page.reload({ waitUntil: 'load' });
    await load('the reload');
    d = await dump();
    // past the tutorial, the board itself comes back (under the menu, as Play will show it)
    if (left.store.savedBoard === 1) {
      check(blocks(d) === blocks(left), 'after the reload the board is ' + blocks(d) + ', was ' + blocks(left));
    }
    for (const key of ['score', 'highestBaseID', 'tutorialDone']) {
      check(JSON.stringify(d.store[key]) === JSON.stringify(kept[key]),
            'after the reload ' + key + ' is ' + JSON.stringify(d.store[key]) + ', was ' + JSON.stringify(kept[key]));
    }
    check(d.gems === (await dump()).gems && d.gems > 0, 'gems lost: ' + d.gems);
    log('reload: score ' + d.store.score + ', gems ' + d.gems + (left.store.savedBoard === 1 ? ', the board' : '') +
        ' kept');

    // 5b. A new build put over the installed one, while a board is in play: no notice
    // and no reload under the board; on the menu the notice, and a tap restarts into it.
    await until(() => navigator.serviceWorker && navigator.serviceWorker.controller, null, 'the service worker');
    await tapButton(PLAY);
    await until(() => !window.chainmerge.dump().panels.menuPanel && window.chainmerge.dump().gameState === 'Running',
                null, 'a board in play');
    await page.evaluate(() => { window.sameDocument = true; });
    const swFile = path.join(site, 'sw.js');
    fs.writeFileSync(swFile, fs.readFileSync(swFile, 'utf8').replace(/const CACHE = 'chainmerge-([^']*)'/,
                                                                     "const CACHE = 'chainmerge-$1-next'"));
    for (const twin of ['.gz', '.br']) fs.rmSync(swFile + twin, { force: true });  // the old build's, compressed
    await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
    await page.waitForFunction(() => navigator.serviceWorker.getRegistration().then((r) => !!(r && r.waiting)),
                               { timeout: STEP_TIMEOUT, polling: 200 }).catch(() => fail('the new build did not install'));
    await frames(90);
    const noticeShows = () => page.evaluate(() => getComputedStyle(document.getElementById('update')).display !== 'none');
    check(await page.evaluate(() => window.sameDocument === true), 'the page reloaded under a board in play');
    check(!(await noticeShows()), 'the new version is offered over a board in play');
    await page.reload({ waitUntil: 'load' });  // the player comes back later: the menu
    await load('the reload with a new version waiting');
    await until(() => getComputedStyle(document.getElementById('update')).display !== 'none', null,
                'the notice of a new version on the menu');
    const noticeText = await page.evaluate(() => document.getElementById('update').textContent);
    check(noticeText === 'A new version is ready - tap to restart', 'the notice says ' + JSON.stringify(noticeText));
    const box = await page.evaluate(() => { const r = document.getElementById('update').getBoundingClientRect();
                                            return [r.x + r.width / 2, r.y + r.height / 2, r.height]; });
    check(box[2] >= 48, 'the notice is ' + box[2] + ' CSS px tall');
    await page.evaluate(() => { window.sameDocument = true; });
    await page.touchscreen.tap(box[0], box[1]);
    await page.waitForFunction(() => window.sameDocument === undefined && window.chainmerge && window.chainmerge.ready(),
                               { timeout: STEP_TIMEOUT, polling: 200 }).catch(() => fail('no restart on the notice'));
    await load('the restart into the new version');
    const cachesNow = await page.evaluate(() => caches.keys());
    check(cachesNow.some((k) => k.endsWith('-next')) && !(await noticeShows()), 'not the new version: ' + cachesNow);
    log('a new build: not offered under a board, offered on the menu, and a tap restarted into it');

    // 6. Offline after the first visit.
    await until(() => navigator.serviceWorker && navigator.serviceWorker.controller, null, 'the service worker');
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.setOfflineMode(true);
    await page.reload({ waitUntil: 'load' });
    await load('the offline reload');
    d = await dump();
    check(d.panels.menuPanel === true && d.store.score === kept.score, 'offline: ' + JSON.stringify(d.panels));
    log('offline: the game starts from the offline copy');

    // 7. Vibration: a button tap vibrates while the switch is on, never once it is off.
    await page.setOfflineMode(false);
    let pulses = await vibrations();
    await tapButton('menuPanel/SettingsButton');
    await until(() => window.chainmerge.dump().panels.settingsPanel, null, 'the settings');
    check(await vibrations() > pulses, 'a tap on Settings with vibration on did not vibrate');
    await frames(30);
    await tapButton('settingsPanel', 'Vibration/Switch');
    await until(() => window.chainmerge.dump().store.isHaptic === 1, null, 'vibration off');
    pulses = await vibrations();
    await tapButton('settingsPanel', 'CloseButton');
    await until(() => !window.chainmerge.dump().panels.settingsPanel, null, 'the settings to close');
    log('vibration: a tap with it on called navigator.vibrate; then switched off (' + pulses + ' calls so far)');

    // 8. Typing on the phone's keyboard (vibration stays off): the profile's name field;
    // Enter puts the keyboard away and a tap on the field brings it back; a name in
    // Chinese fetches its font, which is there offline afterwards.
    await tapButton('menuPanel/ProfileButton');
    await until(() => window.chainmerge.dump().panels.mainprofilePanel, null, 'the profile');
    await tapButton('mainprofilePanel', 'EditButton');
    await until(() => window.chainmerge.dump().panels.profileEditPanel, null, 'the profile editor');
    await frames(30);
    d = await dump();
    const save = d.buttons.find((x) => x.active && x.path.includes('profileEditPanel') && x.path.endsWith('SaveButton'));
    check(save, 'no Save button');
    // the name field sits NAME_ABOVE_SAVE canvas units above the Save button (140 units high)
    const unit = save.screen[3] / 140;
    await tap([save.screen[0] + save.screen[2] / 2, save.screen[1] + save.screen[3] / 2 - NAME_ABOVE_SAVE * unit]);
    await until(() => document.activeElement && document.activeElement.tagName === 'INPUT', null,
                'the keyboard for the name field');
    const nameField = [save.screen[0] + save.screen[2] / 2, save.screen[1] + save.screen[3] / 2 - NAME_ABOVE_SAVE * unit];
    for (let i = 0; i < 24; ++i) await page.keyboard.press('Backspace');
    await frames(3);
    await page.keyboard.type(TYPED_NAME.slice(0, 3));
    await page.keyboard.press('Enter');
    await until(() => !document.activeElement || document.activeElement.tagName !== 'INPUT', null,
                'the keyboard put away by Enter');
    await frames(3);
    await tap(nameField);
    await until(() => document.activeElement && document.activeElement.tagName === 'INPUT', null,
                'the keyboard back on a second tap');
    await page.keyboard.type(TYPED_NAME.slice(3));
    await frames(3);
    await tapButton('profileEditPanel', 'SaveButton');
    await until((n) => window.chainmerge.dump().store.currentUserName === n, TYPED_NAME, 'the typed name saved');
    check(await page.evaluate(() => !document.querySelector('input')), 'the keyboard stays after the field closed');
    log('typing: the name ' + JSON.stringify(TYPED_NAME) + ' came from the keyboard, Enter and a tap again');
    check(await vibrations() === pulses, 'vibration is off, yet the page vibrated ' + (await vibrations() - pulses) +
          ' times');

    // A Chinese name: its font comes when the name first shows, and offline later.
    const cjkHere = (f) => Object.keys(Module.fontsAsked || {}).some((p) => p.endsWith(f) && Module.FS.analyzePath(p).exists);
    async function rename(name, beforeSave) {
      await tapButton('menuPanel/ProfileButton');
      await until(() => window.chainmerge.dump().panels.mainprofilePanel, null, 'the profile');
      await tapButton('mainprofilePanel', 'EditButton');
      await until(() => window.chainmerge.dump().panels.profileEditPanel, null, 'the profile editor');
      await frames(30);
      await tap(nameField);
      await until(() => document.activeElement && document.activeElement.tagName === 'INPUT', null, 'the keyboard');
      for (let i = 0; i < 24; ++i) await page.keyboard.press('Backspace');
      await page.keyboard.type(name);
      await frames(3);
      if (beforeSave) await beforeSave();
      await tapButton('profileEditPanel', 'SaveButton');
      await until((n) => window.chainmerge.dump().store.currentUserName === n, name, 'the name ' + name + ' saved');
      await until(() => window.chainmerge.saved(), null, 'the write-back of the name');
    }
    check(!(await page.evaluate(() => Object.keys(Module.fontsAsked || {}).length)),
          'a fallback font was fetched before any text needed it');
    await rename(CHINESE_NAME, async () => {
      await until(cjkHere, CJK_FONT, 'the CJK font for a Chinese name');
      await frames(10);
      await page.screenshot({ path: path.join(o.out, 'chinese-name.png') });
    });
    await page.setOfflineMode(true);
    await page.reload({ waitUntil: 'load' });
    await load('the offline reload with a Chinese name');
    await tapButton('menuPanel/ProfileButton');
    await until(cjkHere, CJK_FONT, 'the CJK font offline');
    await frames(10);
    await page.screenshot({ path: path.join(o.out, 'chinese-name-offline.png') });
    await page.setOfflineMode(false);
    await page.reload({ waitUntil: 'load' });
    await load('the reload');
    await rename(TYPED_NAME);  // the name the next steps look for
    log('a Chinese name: its font was fetched when the name showed, and came offline after one visit');

    // 9. One tab at a time: a second one waits, and starts with what the first saved.
    await until(() => window.chainmerge.saved(), null, 'the write-back of the name');
    const second = await browser.newPage();
    await second.emulate({ viewport: PHONE, userAgent: await page.evaluate(() => navigator.userAgent) });
    second.on('pageerror', (e) => problems.push('second tab: page error: ' + e.message));
    await second.goto(url + '?seed=' + SEED, { waitUntil: 'load' });
    await second.waitForFunction(() => document.querySelector('#loading .status').textContent.includes('another tab'),
                                 { timeout: STEP_TIMEOUT, polling: 100 }).catch(() => fail('the second tab did not wait'));
    check(!(await second.evaluate(() => window.chainmerge.ready())), 'the second tab plays beside the first');
    await page.close();
    await second.waitForFunction(() => window.chainmerge.ready() && window.chainmerge.dump().frame > 30,
                                 { timeout: STEP_TIMEOUT, polling: 100 }).catch(() => fail('the second tab did not start'));
    d = await second.evaluate(() => window.chainmerge.dump());
    check(d.store.currentUserName === TYPED_NAME, 'the second tab has ' + d.store.currentUserName);
    log('a second tab: waited for the first, then started with its progress');

    // 10. Back on the menu asks to quit; yes closes the game and the page says so.
    // It was loaded without ?pixels=device: on CPU-drawn WebGL, a pixel per CSS pixel.
    const r2 = await second.evaluate(() => canvas.width / canvas.clientWidth);
    check(r2 === 1, 'on CPU-drawn WebGL the canvas is at ' + r2 + ' pixels per CSS pixel');
    await second.touchscreen.tap(5, 5);  // a first touch, on nothing
    await second.evaluate(() => history.back());
    const yes = await second.waitForFunction(() => window.chainmerge.dump().buttons.find(
      (b) => b.active && b.interactable && !b.guarded && b.path.includes('confirmPanel') && b.path.endsWith('YesButton')),
                                             { timeout: STEP_TIMEOUT, polling: 100 })
      .then((h) => h.jsonValue()).catch(() => fail('back on the menu does not ask to quit'));
    await second.touchscreen.tap((yes.screen[0] + yes.screen[2] / 2) / r2, (yes.screen[1] + yes.screen[3] / 2) / r2);
    await second.waitForFunction(() => document.querySelector('#loading .status').textContent.includes('closed'),
                                 { timeout: STEP_TIMEOUT, polling: 100 }).catch(() => fail('the page does not close'));
    log('quit: back on the menu, yes, and the page says the game is closed');

    await killsAfterMerges(o, url);
    check(problems.length === 0, problems.join('\n'));
    log('ok');
  } finally {
    fs.writeFileSync(path.join(o.out, 'page.log'), pageLog.join('\n') + '\n');
    await browser.close();
    server.kill();
    fs.rmSync(profile, { recursive: true, force: true });
    fs.rmSync(site, { recursive: true, force: true });
  }
}

if (require.main === module) {
  main().catch((e) => {
    process.stderr.write('web test: ' + e.message + '\n');
    process.exit(1);
  });
}
module.exports = { killsAfterMerges, controls, launch, serve, bestChain, lessonBlocks, boardBlocks, PHONE, PLAY, SEED };
