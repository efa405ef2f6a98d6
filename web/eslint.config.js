// eslint over the page's scripts: the recommended rules, with the globals
// each kind of file runs among. The page's modules (src/) share nothing but
// what they import; their tests, the build and the browser's tests are
// Node's.
'use strict';

const js = require('@eslint/js');
const globals = require('globals');

module.exports = [
  {ignores: ['node_modules/']},
  js.configs.recommended,
  {
    files: ['src/**/*.js', 'build_page.mjs'],
    languageOptions: {sourceType: 'module', globals: {...globals.browser, ...globals.worker}},
  },
  {
    // The page's own code a function to a screen at most.
    files: ['src/**/*.js', 'offline/offline_worker.js'],
    ignores: ['src/**/*_test.js'],
    rules: {'max-lines-per-function': ['error', {max: 60, skipBlankLines: true,
                                                 skipComments: true}]},
  },
  {
    // The service worker, after the list that offline_files.mjs puts first.
    files: ['offline/offline_worker.js'],
    languageOptions: {sourceType: 'script',
                      globals: {...globals.serviceworker, kOffline: 'readonly'}},
  },
  {
    files: ['offline/offline_files.mjs', 'offline/offline_worker_test.mjs', 'rule_model_check.mjs'],
    languageOptions: {sourceType: 'module', globals: {...globals.node}},
  },
  {
    files: ['src/**/*_test.js', 'build_page.mjs'],
    languageOptions: {globals: {...globals.node}},
  },
  {
    files: ['eslint.config.js', 'browser_test.js', 'browser_ui_test.js', 'page_bench.js',
            'test_server.js'],
    languageOptions: {sourceType: 'commonjs', globals: {...globals.node}},
  },
  {
    // The browser's tests hand functions to the page, which run there.
    files: ['browser_test.js', 'browser_ui_test.js', 'page_bench.js'],
    languageOptions: {globals: {...globals.node, ...globals.browser}},
  },
];
