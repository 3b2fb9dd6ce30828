// Lighthouse in its mobile mode (simulated slow 4G, 4x CPU slow-down, a phone screen)
// against the page as tools/serve-web.py serves it, in Debian's chromium. Prints the
// category scores and the performance figures; --json FILE keeps the whole report.
//   (cd bench/lighthouse && npm ci)   # once
//   node bench/lighthouse/run.js --site build-web/site [--runs 3] [--json out.json] [--query ?a=b]
'use strict';

const fs = require('fs');
const path = require('path');
const serve = require('../serve');

const a = process.argv.slice(2);
const arg = (name, def) => { const i = a.indexOf('--' + name); return i >= 0 ? a[i + 1] : def; };
const site = path.resolve(arg('site', 'build-web/site'));
const runs = Number(arg('runs', '1'));
const jsonOut = arg('json', '');
const query = arg('query', '');  // added to the page's address, e.g. ?pixels=device

// The flags a closed network and a machine without a GPU need; --no-sandbox only for
// root, where chromium will not start without it.
function chromeFlags() {
  const flags = ['--headless=new', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-sync',
                 '--disable-background-networking', '--disable-component-update', '--disable-extensions'];
  if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
  return flags;
}

const FIGURES = ['first-contentful-paint', 'largest-contentful-paint', 'total-blocking-time', 'speed-index',
                 'cumulative-layout-shift', 'interactive', 'bootup-time', 'mainthread-work-breakdown',
                 'total-byte-weight'];

async function once(lighthouse, chromeLauncher, url) {
  const chrome = await chromeLauncher.launch({ chromePath: process.env.CHROME_PATH || '/usr/bin/chromium',
                                               chromeFlags: chromeFlags() });
  try {
    // The default config is the mobile one: a moto g power sized screen, slow 4G, 4x CPU.
    const r = await lighthouse(url, { port: chrome.port, output: 'json', logLevel: 'error',
                                      onlyCategories: ['performance', 'accessibility', 'best-practices'] });
    return r.lhr;
  } finally {
    await chrome.kill();
  }
}

(async () => {
  const lighthouse = (await import('lighthouse')).default;
  const chromeLauncher = await import('chrome-launcher');
  const { s, url } = await serve(site);
  try {
    for (let i = 0; i < runs; ++i) {
      const lhr = await once(lighthouse, chromeLauncher, url + query);
      const cat = lhr.categories;
      const score = (c) => Math.round(c.score * 100);
      console.log('run ' + (i + 1) + ': performance ' + score(cat.performance) + ', accessibility ' +
                  score(cat.accessibility) + ', best practices ' + score(cat['best-practices']));
      for (const id of FIGURES) {
        const au = lhr.audits[id];
        if (au) console.log('  ' + au.title + ': ' + au.displayValue + ' (score ' + au.score + ')');
      }
      for (const au of Object.values(lhr.audits)) {
        if (au.details && au.details.type === 'opportunity' && au.score !== null && au.score < 0.9)
          console.log('  to do: ' + au.title + (au.displayValue ? ': ' + au.displayValue : ''));
      }
      if (jsonOut) fs.writeFileSync(jsonOut, JSON.stringify(lhr, null, 1));
    }
  } finally {
    s.kill();
  }
})().catch((e) => {
  console.error('lighthouse: ' + (e.stack || e.message));
  process.exit(1);
});
