// The web page's cost in Debian's chromium, as a 412 x 915 phone at pixel ratio 2.6:
//   - main-thread time (Chrome's TaskDuration) over a span at rest: an empty page, a
//     bare page that clears a WebGL canvas every animation frame, the game on its menu
//     and on the board (no tutorial), all in the same run;
//   - the main-thread time of each animation frame that drew during a drag over ten
//     blocks and the merge after it: p50, p90, p99 and the worst.
// Uses the browser test's puppeteer-core (run ./test --web once first):
//   node bench/web_page.js --site build-web/site [--seconds 5] [--pixels device|page]
// With --pixels device (the default) the game draws with WebGL at the phone's own
// pixels (?pixels=device), as on a phone's GPU; with --pixels page it draws as the page
// does on this machine, whose WebGL is drawn by the CPU: SDL's software renderer at one
// pixel per CSS pixel.
'use strict';

const path = require('path');
const serve = require('./serve');
const puppeteer = require(path.join(__dirname, '../tests/web/node_modules/puppeteer-core'));

const a = process.argv.slice(2);
const arg = (name, def) => { const i = a.indexOf('--' + name); return i >= 0 ? a[i + 1] : def; };
const site = path.resolve(arg('site', 'build-web/site'));
const seconds = Number(arg('seconds', '5'));
const pixels = arg('pixels', 'device') === 'device' ? 'pixels=device&' : '';
const PHONE = { width: 412, height: 915, deviceScaleFactor: 2.6, isMobile: true, hasTouch: true };
const BARE = 'data:text/html,<canvas id=c style="width:100vw;height:100vh"></canvas><script>' +
  'const g=c.getContext("webgl");(function f(){g.clearColor(0.1,0.1,0.2,1);g.clear(g.COLOR_BUFFER_BIT);' +
  'requestAnimationFrame(f)})()</script>';
const DRAWN_MS = 0.25;  // an animation frame shorter than this drew nothing

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Share of the wall time the page's main thread was busy over `seconds`.
async function busy(page) {
  const cdp = await page.createCDPSession();
  await cdp.send('Performance.enable');
  const read = async () => Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics
    .map((x) => [x.name, x.value]));
  const t0 = await read();
  await sleep(seconds * 1000);
  const t1 = await read();
  await cdp.detach();
  return (t1.TaskDuration - t0.TaskDuration) / (t1.Timestamp - t0.Timestamp);
}

// Times every animation-frame callback of the page and counts those that drew
// (called WebGL's draw, or put a software picture on the canvas) (installed before its
// scripts).
function timeFrames() {
  const raf = window.requestAnimationFrame.bind(window);
  window.frameTimes = [];
  window.framesRun = 0;
  window.framesDrawn = 0;
  let drew = false;
  const hook = (proto, name) => {
    const draw = proto[name];
    proto[name] = function (...args) { drew = true; return draw.apply(this, args); };
  };
  for (const name of ['drawArrays', 'drawElements']) hook(WebGLRenderingContext.prototype, name);
  hook(CanvasRenderingContext2D.prototype, 'putImageData');  // SDL's software renderer presents
  window.requestAnimationFrame = (cb) => raf((t) => {
    const t0 = performance.now();
    drew = false;
    cb(t);
    window.frameTimes.push(performance.now() - t0);
    ++window.framesRun;
    if (drew) ++window.framesDrawn;
  });
}

// Over `seconds`: animation frames, frames that drew and world steps, per second.
async function frameRates(page) {
  const read = () => page.evaluate(() => [performance.now(), window.framesRun, window.framesDrawn,
                                          window.chainmerge.dump().frame]);
  const a = await read();
  await sleep(seconds * 1000);
  const b = await read();
  const per = (i) => ((b[i] - a[i]) * 1000 / (b[0] - a[0])).toFixed(1);
  return { frames: per(1), drawn: per(2), steps: per(3) };
}

function percentile(sorted, p) { return sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * p))]; }

async function game(browser, url, query) {
  const page = await browser.newPage();
  await page.emulate({ viewport: PHONE, userAgent: (await browser.userAgent()).replace('Headless', '') + ' Mobile' });
  await page.evaluateOnNewDocument(timeFrames);
  await page.goto(url + query, { waitUntil: 'load' });
  await page.waitForFunction(() => window.chainmerge && window.chainmerge.ready(), { timeout: 60000 });
  return page;
}

async function tapButton(page, end) {
  const d = await page.evaluate(() => window.chainmerge.dump());
  const b = d.buttons.find((x) => x.active && x.path.endsWith(end));
  const r = await page.evaluate(() => canvas.width / canvas.clientWidth);
  await page.touchscreen.tap((b.screen[0] + b.screen[2] / 2) / r, (b.screen[1] + b.screen[3] / 2) / r);
}

// A finger over ten blocks in a snake across the board (a chain or not, the drag draws
// the same selection and line work), then lifted: the frames of the drag and after.
async function dragFrames(page) {
  const d = await page.evaluate(() => window.chainmerge.dump());
  const r = await page.evaluate(() => canvas.width / canvas.clientWidth);
  const blocks = [].concat(...d.columns.map((c) => c.blocks)).filter((b) => b.active)
    .sort((p, q) => q.world[1] - p.world[1] || p.world[0] - q.world[0]).slice(0, 10);
  await page.evaluate(() => { window.frameTimes = []; });
  const pts = blocks.map((b) => [b.screen[0] / r, b.screen[1] / r]);
  await page.touchscreen.touchStart(pts[0][0], pts[0][1]);
  for (let i = 1; i < pts.length; ++i) {
    for (const t of [0.33, 0.66, 1]) {
      await page.touchscreen.touchMove(pts[i - 1][0] + (pts[i][0] - pts[i - 1][0]) * t,
                                       pts[i - 1][1] + (pts[i][1] - pts[i - 1][1]) * t);
      await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => done())));
    }
  }
  await page.touchscreen.touchEnd();
  await sleep(1500);  // the merge, the refill
  return page.evaluate(() => window.frameTimes);
}

(async () => {
  const { s, url } = await serve(site);
  const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true,
    args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--use-angle=swiftshader'] });
  try {
    const plain = await browser.newPage();
    await plain.emulate({ viewport: PHONE });
    await plain.goto('data:text/html,<canvas style="width:100vw;height:100vh"></canvas>');
    const empty = await busy(plain);
    await plain.goto(BARE);
    const bare = await busy(plain);
    await plain.close();

    const page = await game(browser, url, '?' + pixels + 'seed=5&tutorial=0');
    await sleep(2000);  // the menu's entrance
    const menu = await busy(page);
    await tapButton(page, 'menuPanel/PlayButton');
    await sleep(3000);  // the blocks drop in, the mascot waves
    const board = await busy(page);
    const hinted = await frameRates(page);  // the idle hint has begun, the mascot bobs
    const times = (await dragFrames(page)).filter((t) => t >= DRAWN_MS).sort((x, y) => x - y);

    const pct = (x) => (x * 100).toFixed(2) + '%';
    const vs = (x) => (x / bare).toFixed(3) + 'x';
    console.log('main thread busy over ' + seconds + ' s: empty page ' + pct(empty) + ', bare animation-frame page ' +
                pct(bare) + ', game menu at rest ' + pct(menu) + ' (' + vs(menu) + '), board at rest ' + pct(board) +
                ' (' + vs(board) + ')');
    console.log('board at rest with the idle hint over ' + seconds + ' s, per second: ' + hinted.frames +
                ' animation frames, ' + hinted.steps + ' world steps, ' + hinted.drawn + ' drawn');
    if (times.length) {
      console.log('drawn frames in a ten-block drag and its merge: ' + times.length + ', main thread p50 ' +
                  percentile(times, 0.5).toFixed(2) + ' ms, p90 ' + percentile(times, 0.9).toFixed(2) + ' ms, p99 ' +
                  percentile(times, 0.99).toFixed(2) + ' ms, worst ' + times[times.length - 1].toFixed(2) + ' ms');
    }
  } finally {
    await browser.close();
    s.kill();
  }
})().catch((e) => {
  console.error('web_page: ' + e.message);
  process.exit(1);
});
