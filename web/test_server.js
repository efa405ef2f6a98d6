// What the page's browser test and its benchmark share: the static server
// that serves the page, and the browser's executable.

'use strict';

const childProcess = require('child_process');
const fs = require('fs');
const path = require('path');

// The executable of `name` on the PATH, or `name` itself if it is a path:
// playwright wants a path, not a name to look up.
function onPath(name) {
  if (name.includes('/')) return name;
  for (const folder of (process.env.PATH || '').split(path.delimiter)) {
    const candidate = path.join(folder, name);
    if (folder && fs.existsSync(candidate)) return candidate;
  }
  throw new Error(name + ' is not on the PATH (set CIPHERS_CHROMIUM)');
}

// The static server the README shows, `python3 -m http.server`, on
// 127.0.0.1 and a free port; resolves to the server's process and origin.
function serve(folder) {
  const server = childProcess.spawn(
      'python3', ['-u', '-m', 'http.server', '--bind', '127.0.0.1', '--directory', folder, '0'],
      {stdio: ['ignore', 'pipe', 'ignore']});
  return new Promise((resolve, reject) => {
    let said = '';
    server.stdout.on('data', (data) => {
      said += data;
      const port = /port (\d+)/.exec(said);
      if (port) resolve({server, origin: 'http://127.0.0.1:' + port[1]});
    });
    server.on('exit', () => reject(new Error('the static server did not start')));
  });
}

module.exports = {onPath, serve};
