#!/usr/bin/env node
// The page in headless Chromium, served from a loopback static server:
// file runs with progress and Stop, the bounded view, Copy and the
// download, a file that changes or vanishes after it was chosen, a lone
// CR from the text box and from a file; the dialogues of the end-to-end
// table tagged typed (tests/e2e/cases.py: the README's three examples, an
// empty key, the end of input at the first prompt) typed into the
// terminal, control codes typed and pasted, Ctrl-C, a 60 MB report through
// the terminal; a 1 MB ciphertext through the text box, a line larger than
// the memory can hold, and the page opened from its folder. The typed
// dialogues are compared with the table's bytes and status, every other
// output with what the Linux programs write for the same input. A
// screenshot of each state (state-idle, -running, -stopped, -ended,
// -error) and after each case goes to the output folder; the longest
// main-thread task of the long terminal run is logged. Each case is a
// node:test test on a fresh page (browser_ui_test.js gives the interface's
// sections), and waits for states, not for times.
//
// Usage: browser_test.js --page DIR --linux BUILD_DIR --out DIR [--chromium PATH]
//                        [--python PATH]

'use strict';

const assert = require('assert');
const childProcess = require('child_process');
const fs = require('fs');
const os = require('os');
const {after, before, test} = require('node:test');
const path = require('path');
const {chromium} = require('playwright-core');
const {onPath, serve} = require('./test_server.js');

function options() {
  const given = {chromium: process.env.CIPHERS_CHROMIUM || 'chromium', python: 'python3'};
  const args = process.argv.slice(2);
  for (let i = 0; i + 1 < args.length; i += 2)
    given[args[i].replace(/^--/, '')] = args[i + 1];
  for (const name of ['page', 'linux', 'out']) {
    if (!given[name]) {
      console.error('usage: browser_test.js --page DIR --linux BUILD_DIR --out DIR ' +
                    '[--chromium PATH] [--python PATH]');
      process.exit(2);
    }
  }
  return given;
}

function linux(given, name, input) {
  const program = path.join(given.linux, name, name);
  const run = childProcess.spawnSync(program, [], {input, maxBuffer: 1 << 30,
                                                   env: {LC_ALL: 'C.UTF-8'}});
  if (run.error) throw run.error;
  return {stdout: run.stdout, status: run.status};
}

// The end-to-end table's cases typed at a terminal, by id: their input's
// lines grouped under the screen line each group follows (typed.answers),
// and the output and status the table wants.
function typedCases(given) {
  const exporter = path.join(__dirname, '..', 'tests', 'e2e', 'export.py');
  const table = JSON.parse(childProcess.execFileSync(given.python, [exporter, '--tag', 'typed'],
                                                     {maxBuffer: 1 << 26}));
  const byId = {};
  for (const row of table) {
    byId[row.id] = {id: row.id, name: row.program, answers: row.typed.answers,
                    keys: row.typed.ends_input ? ['Control+d'] : [],
                    stdout: Buffer.from(row.out, 'base64'), status: row.status};
  }
  return byId;
}

// The terminal's lines, right-trimmed, trailing empty lines dropped; a
// line wrapped at the terminal's width is one line.
async function screen(page) {
  const lines = await page.evaluate(() => {
    const buffer = window.ciphersPage.term.buffer.active;
    const all = [];
    for (let i = 0; i < buffer.length; i++) {
      const row = buffer.getLine(i);
      const wraps = i + 1 < buffer.length && buffer.getLine(i + 1).isWrapped;
      const text = row.translateToString(!wraps);
      if (row.isWrapped && all.length) all[all.length - 1] += text;
      else all.push(text);
    }
    return all;
  });
  while (lines.length && lines[lines.length - 1] === '') lines.pop();
  return lines;
}

// What a terminal shows for a run: the Linux program's output with each
// answer echoed after the prompt it answers.
function expectedScreen(stdout, answers) {
  const lines = stdout.toString('utf8').split('\r\n');
  const shown = [];
  let next = 0;
  for (const line of lines) {
    shown.push(line);
    while (next < answers.length && answers[next].after === line) {
      shown.push(...answers[next].lines);
      next++;
    }
  }
  while (shown.length && shown[shown.length - 1] === '') shown.pop();
  return shown;
}

// The checks of the case going on that failed.
let failed = [];
function check(what, got, want) {
  const same = JSON.stringify(got) === JSON.stringify(want);
  if (same) {
    console.log('ok ' + what);
  } else {
    failed.push(what);
    console.log('FAIL ' + what + '\n  got  ' + JSON.stringify(got).slice(0, 2000) +
                '\n  want ' + JSON.stringify(want).slice(0, 2000));
  }
}

async function status(page, selector) {
  await page.waitForFunction((s) => /ended with|stopped:/.test(
      document.querySelector(s).textContent), selector, {timeout: 120000});
  return page.textContent(selector);
}

// Types each answer once its prompt shows; `keys` ends the input.
async function typeDialogue(page, name, answers, keys) {
  await page.selectOption('#program', name);
  await ui.startTerminalRun(page);
  for (const answer of answers) {
    await page.waitForFunction((prompt) => {
      const buffer = window.ciphersPage.term.buffer.active;
      for (let i = 0; i < buffer.length; i++) {
        if (buffer.getLine(i).translateToString(true) === prompt) return true;
      }
      return false;
    }, answer.after, {timeout: 60000});
    for (const line of answer.lines) {
      await page.keyboard.type(line);
      await page.keyboard.press('Enter');
    }
  }
  for (const key of keys || []) await page.keyboard.press(key);
  return status(page, '#status');
}

async function terminalCases(page, typed, out) {
  for (const example of Object.values(typed)) {
    const ended = await typeDialogue(page, example.name, example.answers, example.keys);
    check(example.id + ': status', ended, example.name + ' ended with status ' + example.status);
    check(example.id + ': terminal', await screen(page),
          expectedScreen(example.stdout, example.answers));
    await page.screenshot({path: path.join(out, example.id.replace(/\//g, '-') + '.png'),
                           fullPage: true});
  }
}

// A seeded ciphertext of `size` lower-case letters, one line.
function ciphertext(size) {
  const bytes = Buffer.alloc(size + 1);
  let state = 12345;
  for (let i = 0; i < size; i++) {
    state = (state * 1103515245 + 12345) % 2147483648;
    bytes[i] = 97 + (state >> 16) % 26;
  }
  bytes[size] = 10;
  return bytes;
}

async function textBoxCase(page, given, out) {
  const text = ciphertext(1 << 20);
  const input = Buffer.concat([Buffer.from('attack\n'), text]);
  const want = linux(given, 'cribscan', input);
  await page.selectOption('#program', 'cribscan');
  await page.fill('#input', input.toString('latin1'));
  await page.click('#run-input');
  const ended = await status(page, '#input-status');
  check('1 MB through the text box: status', ended.split(',')[0],
        'cribscan ended with status ' + want.status);
  const got = await downloaded(page, out);
  check('1 MB through the text box: ' + want.stdout.length + ' bytes of output',
        got.equals(want.stdout), true);
  await page.screenshot({path: path.join(out, 'cribscan-1mb-text-box.png'), fullPage: true});
}

// The bytes of the output's download.
async function downloaded(page, out) {
  const [download] = await Promise.all([page.waitForEvent('download'),
                                        page.click('#download')]);
  const saved = path.join(out, 'download.tmp');
  await download.saveAs(saved);
  const got = fs.readFileSync(saved);
  fs.unlinkSync(saved);
  return got;
}

// The SHA-256 of the bytes the terminal was given in the last terminal
// run, as hex, and their count.
async function terminalDigest(page) {
  return page.evaluate(async () => {
    const all = await new Blob(window.ciphersPage.state.terminalBytes).arrayBuffer();
    const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', all));
    return {size: all.byteLength,
            sha256: Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join('')};
  });
}

function digestOf(bytes) {
  return {size: bytes.length,
          sha256: require('crypto').createHash('sha256').update(bytes).digest('hex')};
}

// The bytes the terminal was given in the last terminal run.
async function terminalBytes(page) {
  const all = await page.evaluate(() => {
    const parts = window.ciphersPage.state.terminalBytes;
    return new Blob(parts).arrayBuffer().then((b) => Array.from(new Uint8Array(b)));
  });
  return Buffer.from(all);
}

// The longest main-thread task since the last call, in ms (the Long
// Tasks API reports those of 50 ms and more; 0 is none).
async function longestTask(page) {
  return page.evaluate(() => {
    const longest = window.ciphersLongest || 0;
    window.ciphersLongest = 0;
    return longest;
  });
}

function watchLongTasks() {
  window.ciphersLongest = 0;
  new PerformanceObserver((list) => {
    for (const entry of list.getEntries())
      window.ciphersLongest = Math.max(window.ciphersLongest, entry.duration);
  }).observe({type: 'longtask'});
}

// What the terminal's line discipline hands on: ESC and other control
// codes within a line, typed and pasted, as a Linux terminal does; only
// Enter, Backspace, Ctrl-D and Ctrl-C act.
async function lineDisciplineCases(page, given, out) {
  await page.evaluate(() => { window.ciphersPage.state.recordTerminal = true; });
  // Pasted: a CR x ESC y CR zz CR CR, then Enter for the closing line.
  const pasted = 'a\rx\x1by\rzz\r\r';
  await page.selectOption('#program', 'wheeldec');
  await ui.startTerminalRun(page);
  await waitForScreenLine(page, 'Key:?');
  await page.evaluate((text) => window.ciphersPage.term.paste(text), pasted);
  await waitForScreenLine(page, 'output:');
  await page.keyboard.press('Enter');
  await status(page, '#status');
  const want = linux(given, 'wheeldec', Buffer.from('a\nx\x1by\nzz\n\n\n', 'latin1'));
  check('ESC in pasted text: the program\'s bytes', (await terminalBytes(page)).equals(want.stdout),
        true);
  check('ESC in pasted text: its echo', (await screen(page)).includes('x^[y'), true);

  // Typed: Ctrl-A in the key, BEL in the plaintext, a Backspace after it.
  await page.selectOption('#program', 'shiftenc');
  await ui.startTerminalRun(page);
  await waitForScreenLine(page, 'Zadejte klic:');
  await page.keyboard.type('le');
  await page.keyboard.press('Control+a');
  await page.keyboard.type('mon');
  await page.keyboard.press('Enter');
  await waitForScreenLine(page, 'Zadejte plaintext:');
  await page.keyboard.type('attack');
  await page.keyboard.press('Control+g');
  await page.keyboard.press('Control+g');
  await page.keyboard.press('Backspace');
  await page.keyboard.type('at');
  await page.keyboard.press('Enter');
  const ended = await status(page, '#status');
  const typed = linux(given, 'shiftenc', Buffer.from('le\x01mon\nattack\x07at\n', 'latin1'));
  check('Ctrl-A and BEL typed: status', ended, 'shiftenc ended with status ' + typed.status);
  check('Ctrl-A and BEL typed: the program\'s bytes',
        (await terminalBytes(page)).equals(typed.stdout), true);
  check('Ctrl-A and BEL typed: their echo', (await screen(page)).slice(2, 4),
        ['le^Amon', 'Zadejte plaintext:']);
  await page.screenshot({path: path.join(out, 'terminal-control-codes.png'), fullPage: true});

  // Ctrl-C ends the run at once.
  await page.selectOption('#program', 'cribscan');
  await ui.startTerminalRun(page);
  await waitForScreenLine(page, 'Zadejte slovo, ktere se ma v plainetxtu vyskytovat:');
  await page.keyboard.type('app');
  await page.keyboard.press('Control+c');
  check('Ctrl-C: status', await status(page, '#status'), 'cribscan stopped: Ctrl-C ended the run');
  await page.evaluate(() => { window.ciphersPage.state.recordTerminal = false; });
}

// A program's output stays output: wheeldec under the key `a` writes back
// every code it is given, so the sequences typed into its text reach the
// terminal whole. None may change the title, type an answer into the
// program, or leave a link or a clipboard write behind.
async function outputStaysOutputCase(page, given, out) {
  const title = await page.title();
  await page.evaluate(() => { window.ciphersPage.state.recordTerminal = true; });
  const ESC = '\x1b';
  const sequences = [
    ESC + ']0;taken\x07', ESC + ']2;taken' + ESC + '\\',
    ESC + ']8;;https://example.invalid/\x07link' + ESC + ']8;;\x07',
    ESC + ']52;c;dGFrZW4=\x07', ESC + ']11;?\x07', ESC + ']4;1;?\x07',
    ESC + '[c', ESC + '[>c', ESC + '[6n', ESC + '[5n', ESC + '[?1$p', ESC + 'P$qm' + ESC + '\\',
    ESC + '[?1000h', ESC + '[?1004h', ESC + '[?2004h',
  ].join('');
  await page.selectOption('#program', 'wheeldec');
  await ui.startTerminalRun(page);
  await waitForScreenLine(page, 'Key:?');
  await page.evaluate((text) => window.ciphersPage.term.paste(text),
                      'a\r' + sequences + 'end\r\r');
  await waitForScreenLine(page, 'output:');
  // Focus, a click and a paste after the output: none may type anything
  // but the closing line.
  await page.click('#terminal');
  await page.evaluate(() => window.ciphersPage.term.paste('\r'));
  const ended = await status(page, '#status');
  const want = linux(given, 'wheeldec', Buffer.from('a\n' + sequences + 'end\n\n\n', 'latin1'));
  check('output stays output: status', ended, 'wheeldec ended with status ' + want.status);
  check('output stays output: the program\'s bytes',
        (await terminalBytes(page)).equals(want.stdout), true);
  check('output stays output: the title', await page.title(), title);
  // A report typed back would be echoed, as ^[ and the rest, on the line
  // the closing Enter ends.
  const echoed = (await screen(page)).join('\n');
  check('output stays output: no report typed back',
        ['^[[?1;', '^[[>0;', '^[[1;1R', '^[[0n', '^[P1$r', '^[P0$r', '^[]11;rgb', '^[]4;1;rgb',
         '^[[I', '^[[O', '^[[M', '^[[200~']
            .filter((answer) => echoed.includes(answer)), []);
  const modes = await page.evaluate(() => window.ciphersPage.term.modes);
  check('output stays output: no input mode taken',
        [modes.mouseTrackingMode, modes.sendFocusMode, modes.bracketedPasteMode],
        ['none', false, false]);
  check('output stays output: the clipboard untouched',
        await page.evaluate(() => navigator.clipboard.readText().catch(() => '')) !== 'taken', true);
  await page.screenshot({path: path.join(out, 'terminal-output-stays-output.png'), fullPage: true});
  await page.evaluate(() => { window.ciphersPage.state.recordTerminal = false; });
}

async function waitForScreenLine(page, wanted) {
  await page.waitForFunction((prompt) => {
    const buffer = window.ciphersPage.term.buffer.active;
    for (let i = 0; i < buffer.length; i++) {
      if (buffer.getLine(i).translateToString(true) === prompt) return true;
    }
    return false;
  }, wanted, {timeout: 60000});
}

// A report of some 60 MB written to the terminal: the program waits
// while the terminal draws, and nothing is lost.
async function flowControlCase(page, given, out) {
  const word = ciphertext(1000).subarray(0, 1000);
  const text = ciphertext(60000).subarray(0, 60000);
  const want = linux(given, 'cribscan',
                     Buffer.concat([word, Buffer.from('\n'), text, Buffer.from('\n')]));
  await page.evaluate(() => { window.ciphersPage.state.recordTerminal = true; });
  await page.selectOption('#program', 'cribscan');
  const start = Date.now();
  await ui.startTerminalRun(page);
  await waitForScreenLine(page, 'Zadejte slovo, ktere se ma v plainetxtu vyskytovat:');
  await longestTask(page);
  const paste = (line) => window.ciphersPage.term.paste(line);
  await page.evaluate(paste, word.toString('latin1') + '\r');
  await waitForScreenLine(page, 'Zadejte zasifrovany text:');
  await page.evaluate(paste, text.toString('latin1') + '\r');
  const ended = await status(page, '#status');
  console.log('a ' + want.stdout.length + '-byte report through the terminal took ' +
              (Date.now() - start) / 1000 + ' s, longest task ' + await longestTask(page) + ' ms');
  check('a 60 MB report in the terminal: status', ended,
        'cribscan ended with status ' + want.status);
  check('a 60 MB report in the terminal: its bytes', await terminalDigest(page),
        digestOf(want.stdout));
  await page.evaluate(() => {
    window.ciphersPage.state.recordTerminal = false;
    window.ciphersPage.state.terminalBytes = [];
  });
  await page.screenshot({path: path.join(out, 'cribscan-60mb-terminal.png'), fullPage: true});
}

// `count` copies of `unit`, with `head` before them and `end` after.
function repeated(head, unit, count, end) {
  return Buffer.concat([Buffer.from(head), Buffer.alloc(unit.length * count, unit),
                        Buffer.from(end)]);
}

// The view's form of an output's first lines: CR LF as a line break,
// control codes in caret notation.
// Lines are cut at 240 characters.
function visibleStart(stdout, count) {
  return stdout.toString('utf8').split('\r\n').slice(0, count).map((line) => {
    const cut = Array.from(line);
    const shown = cut.slice(0, 240).join('').replace(
        // eslint-disable-next-line no-control-regex -- control codes shown as ^X
        /[\x00-\x08\x0a-\x1f]/g, (c) => '^' + String.fromCharCode(c.charCodeAt(0) + 64));
    return cut.length > 240 ? shown + ' [...]' : shown;
  });
}

// A file run from choosing to the end: progress while it runs, Stop, the
// bounded view, the download, and a file that changes or vanishes.
async function fileCases(page, given, out) {
  await ui.axeCheck(page, 'idle, before any run', check);
  await page.screenshot({path: path.join(out, 'state-idle.png'), fullPage: true});
  // Running, with progress, then stopped: cribscan's report of an 8-letter
  // word on 32 MiB is some 680 MB, long enough to outlast the checks of
  // the running page on a loaded machine (on 4 MiB, it did not), and
  // stopped long before its end.
  const long = path.join(out, 'cribscan-32mib.txt');
  fs.writeFileSync(long, Buffer.concat([Buffer.from('abcdefgh\n'), ciphertext(32 << 20)]));
  await page.selectOption('#program', 'cribscan');
  await page.setInputFiles('#file', long);
  await page.click('#run-input');
  await page.waitForFunction(() => {
    const progress = document.getElementById('progress');
    const said = document.getElementById('input-status').textContent;
    return !document.getElementById('progress-line').hidden && progress.value > 0 &&
        /MiB written/.test(said) && !/ 0\.0 MiB written/.test(said);
  }, null, {timeout: 60000});
  check('a long run: Stop is enabled', await page.isEnabled('#stop'), true);
  await ui.axeCheck(page, 'running from a file, with progress', check);
  await page.screenshot({path: path.join(out, 'state-running.png'), fullPage: true});
  await page.click('#stop');
  const stopped = await status(page, '#input-status');
  check('Stop ends the run', stopped.split(',')[0],
        'cribscan stopped: the Stop button ended the run');
  check('after Stop, the Run buttons answer', await page.isEnabled('#run-input'), true);
  await ui.axeCheck(page, 'stopped', check);
  await page.screenshot({path: path.join(out, 'state-stopped.png'), fullPage: true});
  fs.unlinkSync(long);

  // Ended: wheeldec on 2 MiB of a text whose '!' under 'l' becomes U+0016.
  const text = repeated('lemon\n', Buffer.from('attack at dawn! '), 1 << 17, '\n\n\n');
  const file = path.join(out, 'wheeldec-2mib.txt');
  fs.writeFileSync(file, text);
  const want = linux(given, 'wheeldec', text);
  await page.selectOption('#program', 'wheeldec');
  await page.setInputFiles('#file', file);
  await page.click('#run-input');
  const ended = await status(page, '#input-status');
  check('2 MiB through wheeldec from a file: status', ended.split(',')[0],
        'wheeldec ended with status ' + want.status);
  check('2 MiB through wheeldec from a file: the download',
        (await downloaded(page, out)).equals(want.stdout), true);
  const shown = (await page.textContent('#output')).split('\n');
  check('the view: its first lines', shown.slice(0, 5), visibleStart(want.stdout, 5));
  check('the view: bounded', shown.length <= 401 &&
        shown.every((line) => line.length <= 240 * 3 + 6), true);
  check('the view: the end of the output', shown.slice(-2),
        ['[... ' + want.stdout.length + ' bytes in all: the download holds them ...]', '']);
  await ui.axeCheck(page, 'ended, with the view and the download', check);
  await page.screenshot({path: path.join(out, 'state-ended.png'), fullPage: true});
  // Copy puts the output's start on the clipboard.
  await page.click('#copy');
  await page.waitForFunction(() => /copied/.test(
      document.getElementById('input-status').textContent));
  const copied = await page.evaluate(() => navigator.clipboard.readText());
  check('Copy: the first MiB of the output', Buffer.from(copied, 'utf8').equals(
      want.stdout.subarray(0, 1 << 20)), true);

  // A file that changes, or vanishes, after it was chosen: the read
  // failure's error line.
  const failed = linux(given, 'shiftenc', Buffer.alloc(0)).stdout.toString('latin1')
      .split('\r\n').slice(0, 2).join('\r\n') + '\r\nEInOutError: I/O error 30\r\n';
  for (const [what, spoil] of [
    ['changes', (chosen) => fs.appendFileSync(chosen, 'more\n')],
    ['vanishes', (chosen) => fs.unlinkSync(chosen)],
  ]) {
    const chosen = path.join(out, 'chosen-' + what + '.txt');
    fs.writeFileSync(chosen, 'lemon\nattackatdawn\n');
    await page.selectOption('#program', 'shiftenc');
    await page.setInputFiles('#file', chosen);
    spoil(chosen);
    // Its time stamp moves on too, as a file system that keeps whole
    // seconds might not show.
    if (fs.existsSync(chosen)) fs.utimesSync(chosen, new Date(), new Date(Date.now() + 5000));
    await page.click('#run-input');
    const endedSo = await status(page, '#input-status');
    check('a file that ' + what + ' after it was chosen: status', endedSo.split(',')[0],
          'shiftenc ended with status 0');
    check('a file that ' + what + ' after it was chosen: the error line',
          (await downloaded(page, out)).toString('latin1'), failed);
    if (what === 'changes') {
      await ui.axeCheck(page, 'a read failure\'s error line', check);
      await page.screenshot({path: path.join(out, 'state-error.png'), fullPage: true});
    }
    if (fs.existsSync(chosen)) fs.unlinkSync(chosen);
  }

  // The text box turns a lone CR into LF, and says so; a file keeps it.
  const bytes = Buffer.from('lemon\rx\nattack\n', 'latin1');
  fs.writeFileSync(file, bytes);
  await page.setInputFiles('#file', file);
  await page.selectOption('#program', 'shiftenc');
  await page.click('#run-input');
  await status(page, '#input-status');
  check('a lone CR from a file: kept', await downloaded(page, out),
        linux(given, 'shiftenc', bytes).stdout);
  await page.setInputFiles('#file', []);
  await page.fill('#input', bytes.toString('latin1'));
  await page.click('#run-input');
  await status(page, '#input-status');
  check('a lone CR in the text box: a line break', await downloaded(page, out),
        linux(given, 'shiftenc', Buffer.from('lemon\nx\nattack\n')).stdout);
  check('the text box says what it does to CR',
        /CR/.test(await page.textContent('#input-note')), true);
  await page.fill('#input', '');
  fs.unlinkSync(file);
}

// The page opened straight from its folder, where no worker script can
// be loaded: a file run, and a run in the terminal.
async function folderCase(context, given, typed, out) {
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(String(error)));
  await page.goto('file://' + path.resolve(given.page) + '/index.html');
  await page.waitForFunction(() => window.ciphersPage !== undefined);
  const bytes = Buffer.from('lemon\nattackatdawn\n');
  const file = path.join(out, 'from-a-folder.txt');
  fs.writeFileSync(file, bytes);
  await page.selectOption('#program', 'shiftenc');
  await page.setInputFiles('#file', file);
  await page.click('#run-input');
  await status(page, '#input-status');
  check('opened from a folder: a file run', await downloaded(page, out),
        linux(given, 'shiftenc', bytes).stdout);
  fs.unlinkSync(file);
  const example = typed['shiftenc/worked-example'];
  const ended = await typeDialogue(page, 'shiftenc', example.answers);
  check('opened from a folder: a run in the terminal', await screen(page),
        expectedScreen(example.stdout, example.answers));
  check('opened from a folder: its status', ended, 'shiftenc ended with status 0');
  // A link to the run, made and opened there as well.
  await page.click('#make-link');
  const link = await page.inputValue('#link-address');
  check('opened from a folder: a link to the run', link,
        'file://' + path.resolve(given.page) + '/index.html#run?program=shiftenc&input=' +
        'lemon%0Aattackatdawn%0A');
  await page.goto(link.replace('program=shiftenc', 'program=wheeldec'));
  await page.waitForFunction(() => window.ciphersPage !== undefined &&
      !document.getElementById('link-offer').hidden);
  check('opened from a folder: a link opened', await page.inputValue('#program'), 'wheeldec');
  check('opened from a folder: no error in the page', problems, []);
  await page.screenshot({path: path.join(out, 'opened-from-a-folder.png'), fullPage: true});
  await page.close();
}

// Served over http, the page keeps its files once it has loaded; with the
// network gone, a reload is the same page, and a run the same bytes.
async function offlineCase(page, context, given, typed, out) {
  await page.evaluate(() => navigator.serviceWorker.ready);
  const kept = () => page.evaluate(async () => {
    // The releases' copies, beside the worker's list of the open pages.
    const names = (await caches.keys()).filter((name) => name !== 'ciphers-pages');
    if (names.length !== 1) return names;
    const cache = await caches.open(names[0]);
    return (await cache.keys()).map((request) => new URL(request.url).pathname.slice(1)).sort();
  });
  const files = fs.readdirSync(given.page).filter((file) => file !== 'offline.js').sort();
  check('offline: one copy, of exactly the page\'s files', await kept(), files);
  await context.setOffline(true);
  const start = Date.now();
  const reloaded = await page.reload();
  await page.waitForFunction(() => window.ciphersPage !== undefined &&
      !document.getElementById('run').disabled);
  check('offline: the page comes from its copy', reloaded.fromServiceWorker(), true);
  console.log('offline: usable ' + await page.evaluate(() => performance.now().toFixed(0)) +
              ' ms after navigation (' + (Date.now() - start) + ' ms in all)');
  const example = typed['shiftenc/worked-example'];
  const ended = await typeDialogue(page, 'shiftenc', example.answers);
  check('offline: a run in the terminal', await screen(page),
        expectedScreen(example.stdout, example.answers));
  check('offline: its status', ended, 'shiftenc ended with status 0');
  await page.screenshot({path: path.join(out, 'offline-1000x1000.png'), fullPage: true});
  await page.setViewportSize({width: 390, height: 844});
  await page.screenshot({path: path.join(out, 'offline-390x844.png'), fullPage: true});
  await page.setViewportSize({width: 1920, height: 1080});
  await page.screenshot({path: path.join(out, 'offline-1920x1080.png'), fullPage: true});
  await context.setOffline(false);

  // A new release, on a copy of the page, with a program's module changed:
  // the visit that finds it keeps the new files; a page open from before
  // stays the old release for every file it loads, the next visit is the
  // new one, and the old copy goes once no page of it is open.
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'page-release-'));
  fs.cpSync(given.page, folder, {recursive: true});
  const copy = await serve(folder);
  const visit = await context.newPage();
  const before = await context.newPage();
  try {
    await visit.goto(copy.origin + '/');
    await visit.evaluate(() => navigator.serviceWorker.ready);
    // Both pages opened under the worker, as every later visit is.
    await visit.reload();
    await before.goto(copy.origin + '/');
    const releases = () => visit.evaluate(
        async () => (await caches.keys()).filter((name) => name !== 'ciphers-pages').sort());
    const first = await releases();
    // The release of cribscan.js that a page loads, as the page loads it:
    // by a script element (the page's content policy allows no fetch).
    const moduleOn = (on) => on.evaluate(() => new Promise((resolve, reject) => {
      delete window.ciphersRelease;
      const script = Object.assign(document.createElement('script'), {src: 'cribscan.js?again'});
      script.onload = () => resolve(window.ciphersRelease || 'first');
      script.onerror = () => reject(new Error('cribscan.js did not load'));
      document.head.append(script);
    }));
    check('the first release\'s module', await moduleOn(before), 'first');
    fs.appendFileSync(path.join(folder, 'page.css'), ':root { --release: next; }\n');
    fs.appendFileSync(path.join(folder, 'cribscan.js'), '\nvar ciphersRelease = \'next\';\n');
    childProcess.execFileSync(process.execPath, [path.join(__dirname, 'offline', 'offline_files.mjs'),
                                                 folder, '1.0.0']);
    // Later by whole seconds: the static server keeps a file's time to the
    // second, and a release written within the second of the first visit
    // would be "not modified" to the browser's check for a new worker.
    const later = new Date(Date.now() + 5000);
    for (const file of ['page.css', 'cribscan.js', 'offline.js'])
      fs.utimesSync(path.join(folder, file), later, later);
    await visit.reload();
    // The new worker keeps its copy beside the old one's, and takes over.
    const deadline = Date.now() + 60000;
    const settled = () => visit.evaluate(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      return Boolean(registration && registration.active &&
                     registration.active.state === 'activated' && !registration.installing &&
                     !registration.waiting);
    });
    for (let names = first; names.length !== 2 || !await settled();) {
      if (Date.now() > deadline) throw new Error('no new release after 60 s: ' + names);
      await new Promise((resolve) => setTimeout(resolve, 50));
      names = await releases();
    }
    check('a page open from before loads the old release\'s module', await moduleOn(before),
          'first');
    await visit.reload();
    const release = await visit.evaluate(
        () => getComputedStyle(document.documentElement).getPropertyValue('--release').trim());
    check('a new release is the next visit', release, 'next');
    check('the next visit loads the new module', await moduleOn(visit), 'next');
    await before.close();
    // Once no page of the old release is open, the next visit drops it.
    for (let names = await releases(); names.length !== 1 || names[0] === first[0];) {
      if (Date.now() > deadline) throw new Error('the old release kept after 60 s: ' + names);
      await visit.reload();
      names = await releases();
    }
  } finally {
    await visit.close();
    if (!before.isClosed()) await before.close();
    copy.server.kill();
    fs.rmSync(folder, {recursive: true, force: true});
  }
}

// A key line larger than the memory can hold, streamed in as a file is:
// the error line, then the page runs on.
async function memoryCase(page, given, typed, out) {
  const start = Date.now();
  const ended = await page.evaluate(() => {
    const chunk = new Uint8Array(1 << 24).fill(97);
    let left = 4 * 1024;  // chunks: 64 GiB, more than any run can hold
    const stream = new ReadableStream({
      pull(controller) {
        if (left-- > 0) {
          controller.enqueue(chunk);
        } else {
          controller.enqueue(new Uint8Array([10]));
          controller.close();
        }
      },
    });
    return window.ciphersPage.runOnStream('shiftenc', stream);
  });
  console.log('a line beyond the memory took ' + (Date.now() - start) / 1000 + ' s');
  check('a line beyond the memory: status', ended, 'shiftenc ended with status 0');
  const want = linux(given, 'shiftenc', Buffer.alloc(0)).stdout.toString('utf8')
      .split('\r\n').slice(0, 2).join('\r\n') + '\r\nEOutOfMemory: Out of memory\r\n';
  check('a line beyond the memory: output', (await downloaded(page, out)).toString('latin1'),
        want);
  await page.screenshot({path: path.join(out, 'shiftenc-out-of-memory.png'), fullPage: true});
  // The tab still answers, and a new run works.
  const again = await typeDialogue(page, 'shiftenc', typed['shiftenc/worked-example'].answers);
  check('a run after running out of memory', again, 'shiftenc ended with status 0');
}

// The Linux programs the page is compared with, and the page itself,
// must be built first: each missing one is named with the command that
// builds it.
function missing(given) {
  const lacking = [];
  for (const name of ['shiftenc', 'cribscan', 'wheeldec']) {
    if (!fs.existsSync(path.join(given.linux, name, name))) {
      lacking.push('no Linux ' + name + ' in ' + given.linux + ': run `cmake --preset native && ' +
                   'cmake --build --preset native --target shiftenc cribscan wheeldec`');
      break;
    }
  }
  if (!fs.existsSync(path.join(given.page, 'index.html')))
    lacking.push('no page in ' + given.page + ': run `cmake --build --preset wasm`');
  return lacking;
}

// Each case on a fresh page, so that one failure hides no other and names
// itself: it fails on any of its checks, on an error in the page, or on a
// request beyond the page.
const given = options();
let server = null;
let origin = null;
let browser = null;
let typed = null;

before(async () => {
  const lacking = missing(given);
  if (lacking.length) throw new Error(lacking.map((line) => 'browser_test.js: ' + line).join('\n'));
  typed = typedCases(given);
  fs.mkdirSync(given.out, {recursive: true});
  ({server, origin} = await serve(path.resolve(given.page)));
  browser = await chromium.launch({
    executablePath: onPath(given.chromium),
    headless: true,
    args: ['--disable-background-networking', '--disable-component-update',
           '--disable-sync', '--no-first-run', '--disable-gpu', '--disable-quic'],
  });
  await ui.loadTexts();
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.kill();
});

function pageCase(name, body) {
  test(name, async () => {
    failed = [];
    const context = await browser.newContext({viewport: {width: 1000, height: 1000},
                                              acceptDownloads: true});
    const requests = [];
    const problems = [];
    try {
      const page = await context.newPage();
      page.on('request', (request) => {
        if (!/^(blob|data):/.test(request.url()) && !request.url().startsWith(origin))
          requests.push(request.url());
      });
      page.on('pageerror', (error) => problems.push(String(error)));
      page.on('console', (message) => {
        if (message.type() === 'error') problems.push(message.text());
      });
      await context.grantPermissions(['clipboard-read', 'clipboard-write'], {origin});
      await page.addInitScript(watchLongTasks);
      await page.goto(origin + '/');
      await page.waitForFunction(() => window.ciphersPage !== undefined);
      await body(page, context);
      check('nothing requested beyond the page', requests, []);
      check('no error in the page', problems, []);
    } finally {
      await context.close();
    }
    assert.deepStrictEqual(failed, [], 'the checks that failed');
  });
}

const ui = require('./browser_ui_test.js');
const out = given.out;
pageCase('file runs: progress, Stop, the view, Copy, a file changed or gone, a lone CR',
         (page) => fileCases(page, given, out));
pageCase('the table\'s typed dialogues in the terminal', (page) => terminalCases(page, typed, out));
pageCase('the line discipline: pastes, control codes, Ctrl-C',
         (page) => lineDisciplineCases(page, given, out));
pageCase('output stays output', (page) => outputStaysOutputCase(page, given, out));
pageCase('a 60 MB report through the terminal', (page) => flowControlCase(page, given, out));
pageCase('1 MB through the text box', (page) => textBoxCase(page, given, out));
pageCase('a line beyond the memory', (page) => memoryCase(page, given, typed, out));
for (const section of ui.sections) {
  pageCase(section.name, (page) => section.run(page, {
    origin, out, check, screen, expectedScreen, linux: (name, input) => linux(given, name, input),
    terminalBytes, downloaded: (on) => downloaded(on, out)}));
}
pageCase('opened from a folder', (page, context) => folderCase(context, given, typed, out));
pageCase('offline after the first visit',
         (page, context) => offlineCase(page, context, given, typed, out));
