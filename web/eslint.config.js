// eslint over the page's scripts: the recommended rules, with the globals
// each kind of file runs among. The page's own scripts are classic scripts
// that share the page's one scope, in the order index.html loads them, so
// each names what it takes from the others; the tests and the benchmark
// are Node's.
'use strict';

const js = require('@eslint/js');
const globals = require('globals');

// What the page's scripts define for one another, by the file that does.
const pageNames = {
  'xterm.js': ['Terminal'],
  'addon-fit.js': ['FitAddon'],
  'shiftenc.js, cribscan.js, wheeldec.js': ['shiftenc', 'cribscan', 'wheeldec'],
  'worker.js': ['ciphersWorker'],
  'line_discipline.js': ['LineDiscipline'],
  'terminal_guard.js': ['terminalGuard'],
  'output_view.js': ['OutputView'],
  'learner_texts.js': ['learnerTexts'],
  'crib_picture.js': ['cribPicture'],
  'page.js': ['hooks', 'runInTerminal', 'typeLine', 'whenReading', 'state', 'term'],
};
const shared = Object.fromEntries(
    Object.values(pageNames).flat().map((name) => [name, 'readonly']));

module.exports = [
  {ignores: ['node_modules/']},
  js.configs.recommended,
  {
    files: ['page.js', 'display.js', 'learner.js', 'line_discipline.js', 'output_view.js',
            'crib_picture.js', 'learner_texts.js', 'terminal_guard.js', 'worker.js'],
    languageOptions: {
      sourceType: 'script',
      globals: {...globals.browser, ...globals.worker, ...shared, module: 'readonly'},
    },
    // A top-level name of one script is another's to use.
    rules: {'no-unused-vars': ['error', {vars: 'local'}], 'no-redeclare': 'off'},
  },
  {
    files: ['eslint.config.js', '*_test.js', 'page_bench.js', 'test_server.js'],
    languageOptions: {sourceType: 'commonjs', globals: {...globals.node}},
  },
  {
    // The browser's tests hand functions to the page, which run there.
    files: ['browser_test.js', 'browser_ui_test.js', 'page_bench.js'],
    languageOptions: {globals: {...globals.node, ...globals.browser}},
  },
];
