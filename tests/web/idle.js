// How busy the page is while the game sits on its menu, beside an empty page: the
// main thread's task time (Chrome's TaskDuration) over a few seconds, as a share of
// the wall time. A measurement for people, not a test:
//   node idle.js --site build-web/site [--seconds 5]
'use strict';

const { spawn } = require('child_process');
const path = require('path');
const puppeteer = require('puppeteer-core');

const a = process.argv.slice(2);
const arg = (name, def) => { const i = a.indexOf('--' + name); return i >= 0 ? a[i + 1] : def; };
const site = path.resolve(arg('site', 'build-web/site'));
const seconds = Number(arg('seconds', '5'));

function serve() {
  return new Promise((resolve, reject) => {
    const s = spawn('python3', [path.join(__dirname, '../../tools/serve-web.py'), site, '--port', '0'],
                    { stdio: ['ignore', 'pipe', 'inherit'] });
    let text = '';
    s.stdout.on('data', (c) => { text += c; const m = /http:\/\/127\.0\.0\.1:\d+\//.exec(text); if (m) resolve({ s, url: m[0] }); });
    s.on('exit', (code) => reject(new Error('server stopped ' + code)));
  });
}

async function busy(page) {
  const cdp = await page.createCDPSession();
  await cdp.send('Performance.enable');
  const read = async () => {
    const m = (await cdp.send('Performance.getMetrics')).metrics;
    return Object.fromEntries(m.map((x) => [x.name, x.value]));
  };
  const t0 = await read();
  await new Promise((r) => setTimeout(r, seconds * 1000));
  const t1 = await read();
  return (t1.TaskDuration - t0.TaskDuration) / (t1.Timestamp - t0.Timestamp);
}

(async () => {
  const { s, url } = await serve();
  const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true,
    args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--use-angle=swiftshader'] });
  try {
    const page = await browser.newPage();
    await page.emulate({ viewport: { width: 412, height: 915, deviceScaleFactor: 2.6, isMobile: true, hasTouch: true },
                         userAgent: await browser.userAgent() });
    await page.goto('data:text/html,<canvas style="width:100vw;height:100vh"></canvas>');
    const empty = await busy(page);
    await page.goto(url + '?seed=5');
    await page.waitForFunction(() => window.chainmerge && window.chainmerge.ready(), { timeout: 60000 });
    await new Promise((r) => setTimeout(r, 2000));  // the menu's entrance
    const menu = await busy(page);
    const frames = await page.evaluate(() => window.chainmerge.dump().frame);
    console.log('main thread busy: empty page ' + (empty * 100).toFixed(1) + '%, game on the menu ' +
                (menu * 100).toFixed(1) + '% (' + frames + ' frames so far)');
  } finally {
    await browser.close();
    s.kill();
  }
})();
