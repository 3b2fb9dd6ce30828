// tools/serve-web.py serving `site` on a free port of 127.0.0.1, for the page's
// benchmarks: resolves to { s: the server process, url } once it prints its address.
'use strict';

const { spawn } = require('child_process');
const path = require('path');

module.exports = function serve(site) {
  return new Promise((resolve, reject) => {
    const s = spawn('python3', [path.join(__dirname, '../tools/serve-web.py'), site, '--port', '0'],
                    { stdio: ['ignore', 'pipe', 'inherit'] });
    let text = '';
    s.stdout.on('data', (c) => {
      text += c;
      const m = /http:\/\/127\.0\.0\.1:\d+\//.exec(text);
      if (m) resolve({ s, url: m[0] });
    });
    s.on('exit', (code) => reject(new Error('server stopped ' + code)));
  });
};
