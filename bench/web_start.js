// A first visit to the served page in Debian's chromium, as a mid phone: 412 x 915 at
// pixel ratio 2.6, touch, a fresh profile (empty cache, no service worker), the CPU
// slowed 4x (Emulation.setCPUThrottlingRate) and the network at DevTools' "Fast 3G"
// (Network.emulateNetworkConditions: 562.5 ms latency, 1.44 Mbit/s down = 180,000 B/s,
// 675 kbit/s up = 84,375 B/s). For each run it gives the bytes over the network before
// the menu, and the times from the navigation's start to the page's first paint, to
// the game's first drawn frame (its first WebGL draw), to the game's files arriving and
// to the menu (window.chainmerge.ready() with the dump on the menu). Then one run with
// no throttling for reference.
// Uses the browser test's puppeteer-core (run ./test --web once first):
//   node bench/web_start.js --site build-web/site [--runs 3] [--plain-runs 1] [--query ?a=b]
// The game draws at the phone's own pixels (?pixels=device), as on a phone's GPU.
'use strict';

const path = require('path');
const serve = require('./serve');
const puppeteer = require(path.join(__dirname, '../tests/web/node_modules/puppeteer-core'));

const a = process.argv.slice(2);
const arg = (name, def) => { const i = a.indexOf('--' + name); return i >= 0 ? a[i + 1] : def; };
const site = path.resolve(arg('site', 'build-web/site'));
const runs = Number(arg('runs', '3'));
const plainRuns = Number(arg('plain-runs', '1'));
const query = arg('query', '?pixels=device&seed=5');  // the page's address after the site's
const PHONE = { width: 412, height: 915, deviceScaleFactor: 2.6, isMobile: true, hasTouch: true };
const FAST_3G = { offline: false, latency: 150 * 3.75, downloadThroughput: 1.6e6 / 8 * 0.9,
                  uploadThroughput: 750e3 / 8 * 0.9 };
const CPU_SLOWDOWN = 4;
const MENU_TIMEOUT_MS = 180000;
const FIRST_FRAMES = 20;  // drawn frames timed from the first: the menu's entrance
const ENTRANCE_MS = 10000;

// Installed before the page's scripts: notes the time of the first WebGL draw, of the
// first look at the game on its menu, and the main-thread time of the first animation
// frames that drew.
function watch() {
  window.startTimes = { frames: [] };
  let drew = false;
  const raf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (cb) => raf((t) => {
    const t0 = performance.now();
    drew = false;
    cb(t);
    if (drew && window.startTimes.frames.length < FIRST_FRAMES) window.startTimes.frames.push(performance.now() - t0);
  });
  for (const proto of [window.WebGLRenderingContext, window.WebGL2RenderingContext]) {
    if (!proto) continue;
    for (const name of ['drawArrays', 'drawElements']) {
      const draw = proto.prototype[name];
      proto.prototype[name] = function (...args) {
        if (window.startTimes.firstDraw === undefined) window.startTimes.firstDraw = performance.now();
        drew = true;
        return draw.apply(this, args);
      };
    }
  }
  const look = setInterval(() => {
    const g = window.chainmerge;
    if (!g || !g.ready()) return;
    const d = g.dump();
    if (d.scene !== 1 || !d.panels.menuPanel) return;
    window.startTimes.menu = performance.now();
    clearInterval(look);
  }, 20);
}

async function visit(browser, url, throttled) {
  const context = await browser.createBrowserContext();  // its own cache and storage
  const page = await context.newPage();
  await page.emulate({ viewport: PHONE, userAgent: (await browser.userAgent()).replace('Headless', '') + ' Mobile' });
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  await cdp.send('Network.setCacheDisabled', { cacheDisabled: false });
  if (throttled) {
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: CPU_SLOWDOWN });
    await cdp.send('Network.emulateNetworkConditions', FAST_3G);
  }
  let bytes = 0, menuSeen = false;
  const files = {};
  const names = {};
  cdp.on('Network.requestWillBeSent', (e) => {
    names[e.requestId] = e.request.url.replace(url, '').replace(/\?.*$/, '') || '(page)';
  });
  cdp.on('Network.loadingFinished', (e) => {
    if (menuSeen) return;
    bytes += e.encodedDataLength;
    const n = names[e.requestId] || '?';
    files[n] = (files[n] || 0) + e.encodedDataLength;
  });
  await page.evaluateOnNewDocument('const FIRST_FRAMES = ' + FIRST_FRAMES + ';(' + watch + ')()');
  await page.goto(url + query, { waitUntil: 'domcontentloaded', timeout: MENU_TIMEOUT_MS });
  await page.waitForFunction(() => window.startTimes.menu !== undefined, { timeout: MENU_TIMEOUT_MS, polling: 100 });
  menuSeen = true;
  // the menu's entrance, until the page rests (it may draw fewer frames than that)
  await page.waitForFunction((n) => window.startTimes.frames.length >= n, { timeout: ENTRANCE_MS, polling: 200 },
                             FIRST_FRAMES).catch(() => {});
  const t = await page.evaluate(() => {
    const paint = Object.fromEntries(performance.getEntriesByType('paint').map((p) => [p.name, p.startTime]));
    const arrived = {};
    for (const r of performance.getEntriesByType('resource')) {
      const name = r.name.replace(/^.*\//, '');
      if (/^chainmerge\./.test(name)) arrived[name] = r.responseEnd;
    }
    return { firstPaint: paint['first-paint'], firstDraw: window.startTimes.firstDraw, menu: window.startTimes.menu,
             arrived, frames: window.startTimes.frames };
  });
  await context.close();
  return { bytes, files, ...t };
}

const ms = (x) => (x === undefined ? '-' : x.toFixed(1) + ' ms');
const s1 = (ms) => (ms === undefined ? '-' : (ms / 1000).toFixed(2) + ' s');
const range = (xs) => {
  const v = xs.filter((x) => x !== undefined).sort((p, q) => p - q);
  if (!v.length) return '-';
  return v[0] === v[v.length - 1] || v.length === 1 ? s1(v[0]) : s1(v[0]) + ' - ' + s1(v[v.length - 1]);
};

function report(label, all) {
  console.log(label + ':');
  for (const [i, r] of all.entries()) {
    const arrived = Object.entries(r.arrived).map(([n, ms]) => n.replace('chainmerge.', '') + ' ' + s1(ms)).join(', ');
    console.log('  run ' + (i + 1) + ': ' + (r.bytes / 1e6).toFixed(3) + ' MB before the menu; first paint ' +
                s1(r.firstPaint) + ', first drawn frame ' + s1(r.firstDraw) + ', menu ' + s1(r.menu) +
                ' (files in: ' + arrived + ')');
    const sum = (xs) => xs.reduce((p, q) => p + q, 0);
    console.log('    the first ' + r.frames.length + ' drawn frames, main thread: first ' + ms(r.frames[0]) +
                ', second ' + ms(r.frames[1]) + ', the others ' + ms(sum(r.frames.slice(2))) + ' (worst ' +
                ms(Math.max(...r.frames.slice(2))) + ')');
  }
  console.log('  range: first paint ' + range(all.map((r) => r.firstPaint)) + ', first drawn frame ' +
              range(all.map((r) => r.firstDraw)) + ', menu ' + range(all.map((r) => r.menu)));
  const f = all[all.length - 1].files;
  console.log('  bytes by file (last run): ' + Object.entries(f).sort((p, q) => q[1] - p[1])
    .map(([n, b]) => n + ' ' + (b / 1e3).toFixed(1) + ' kB').join(', '));
}

(async () => {
  const { s, url } = await serve(site);
  const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true,
    args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--use-angle=swiftshader'] });
  try {
    const slow = [];
    for (let i = 0; i < runs; ++i) slow.push(await visit(browser, url, true));
    const fast = [];
    for (let i = 0; i < plainRuns; ++i) fast.push(await visit(browser, url, false));
    if (slow.length) report('first visit, CPU 4x slower, Fast 3G (562.5 ms, 1.44 Mbit/s down, 675 kbit/s up)', slow);
    if (fast.length) report('first visit, no throttling', fast);
  } finally {
    await browser.close();
    s.kill();
  }
})().catch((e) => {
  console.error('web_start: ' + e.message);
  process.exit(1);
});
