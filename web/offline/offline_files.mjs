#!/usr/bin/env node
// Writes the page's service worker, PAGE_DIR/offline.js: offline_worker.js
// after the list of the folder's files and the release they make, the
// version and a hash of every file's name and bytes, so that any change to
// the page is a new release and the same files give the same bytes.
//
// Usage: offline_files.mjs PAGE_DIR VERSION
import {createHash} from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

const [folder, version] = process.argv.slice(2);
if (!folder || !version) {
  console.error('usage: offline_files.mjs PAGE_DIR VERSION');
  process.exit(2);
}
const worker = 'offline.js';
const files = fs.readdirSync(folder).filter((file) => file !== worker).sort();
const hash = createHash('sha256');
for (const file of files) {
  hash.update(file + '\0');
  hash.update(fs.readFileSync(path.join(folder, file)));
}
const release = version + '-' + hash.digest('hex').slice(0, 16);
const source = fs.readFileSync(
    path.join(path.dirname(fileURLToPath(import.meta.url)), 'offline_worker.js'), 'utf8');
fs.writeFileSync(path.join(folder, worker),
                 'const kOffline = ' + JSON.stringify({release, files}) + ';\n' + source);
