#!/usr/bin/env node
// Bundles the page's modules (web/src) for the page's folder: page.js,
// a classic script that works from a folder as from a server, and inside
// it the worker's own bundle as text, from which each run's worker starts.
//
// Usage: build_page.mjs OUTPUT_FOLDER
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import * as esbuild from 'esbuild';

const here = path.dirname(fileURLToPath(import.meta.url));
const out = process.argv[2];
if (!out) {
  console.error('usage: build_page.mjs OUTPUT_FOLDER');
  process.exit(2);
}

// The same bytes from the same sources: no paths, no times.
const common = {bundle: true, format: 'iife', target: 'es2022', legalComments: 'eof',
                logLevel: 'warning', absWorkingDir: here, charset: 'utf8'};

const worker = await esbuild.build({...common, entryPoints: ['src/worker_main.js'],
                                    write: false, minify: true});
const workerSource = worker.outputFiles[0].text;

const workerSourcePlugin = {
  name: 'worker-source',
  setup(build) {
    build.onResolve({filter: /^ciphers:worker-source$/}, () => ({
      path: 'worker-source', namespace: 'ciphers'}));
    build.onLoad({filter: /.*/, namespace: 'ciphers'}, () => ({
      contents: 'export default ' + JSON.stringify(workerSource) + ';', loader: 'js'}));
  },
};

await esbuild.build({...common, entryPoints: ['src/main.js'], minify: true,
                     outfile: path.resolve(out, 'page.js'), plugins: [workerSourcePlugin]});
