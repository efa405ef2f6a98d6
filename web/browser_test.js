#!/usr/bin/env node
// The page in headless Chromium, served from a loopback static server:
// the README's three examples typed into the terminal, an empty key, the
// end of input at the first prompt, a 1 MB ciphertext through the text
// box, and a line larger than the memory can hold. Every output is
// compared with what the Linux programs write for the same input. A
// screenshot after each case goes to the output folder.
//
// Usage: browser_test.js --page DIR --linux BUILD_DIR --out DIR [--chromium PATH]

'use strict';

const childProcess = require('child_process');
const fs = require('fs');
const path = require('path');
const {chromium} = require('playwright-core');

function options() {
  const given = {chromium: process.env.CIPHERS_CHROMIUM || 'chromium'};
  const args = process.argv.slice(2);
  for (let i = 0; i + 1 < args.length; i += 2)
    given[args[i].replace(/^--/, '')] = args[i + 1];
  for (const name of ['page', 'linux', 'out']) {
    if (!given[name]) {
      console.error('usage: browser_test.js --page DIR --linux BUILD_DIR --out DIR ' +
                    '[--chromium PATH]');
      process.exit(2);
    }
  }
  return given;
}

// The executable of `name` on the PATH, or `name` itself if it is a path.
function onPath(name) {
  if (name.includes('/')) return name;
  for (const folder of (process.env.PATH || '').split(':')) {
    const candidate = path.join(folder, name);
    if (fs.existsSync(candidate)) return candidate;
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

function linux(given, name, input) {
  const program = path.join(given.linux, name, name);
  const run = childProcess.spawnSync(program, [], {input, maxBuffer: 1 << 30,
                                                   env: {LC_ALL: 'C.UTF-8'}});
  if (run.error) throw run.error;
  return {stdout: run.stdout, status: run.status};
}

// The terminal's lines, right-trimmed, trailing empty lines dropped.
async function screen(page) {
  const lines = await page.evaluate(() => {
    const buffer = window.ciphersPage.term.buffer.active;
    const all = [];
    for (let i = 0; i < buffer.length; i++)
      all.push(buffer.getLine(i).translateToString(true));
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

let failures = 0;
let passes = 0;
function check(what, got, want) {
  const same = JSON.stringify(got) === JSON.stringify(want);
  if (same) {
    passes++;
    console.log('ok ' + what);
  } else {
    failures++;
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
  await page.click('#run');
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

async function terminalCases(page, given, out) {
  const examples = [
    {shot: 'shiftenc-example', name: 'shiftenc',
     answers: [{after: 'Zadejte klic:', lines: ['lemon']},
               {after: 'Zadejte plaintext:', lines: ['attackatdawn']}]},
    {shot: 'cribscan-example', name: 'cribscan',
     answers: [{after: 'Zadejte slovo, ktere se ma v plainetxtu vyskytovat:',
                lines: ['apple']},
               {after: 'Zadejte zasifrovany text:', lines: ['wrkizeo']}]},
    {shot: 'wheeldec-example', name: 'wheeldec',
     answers: [{after: 'Key:?', lines: ['lemon']},
               {after: 'Input:?', lines: ['LXFOPV EFRNHR', '']},
               {after: 'ATTACK ATDAWN', lines: ['']}]},
    {shot: 'shiftenc-empty-key', name: 'shiftenc',
     answers: [{after: 'Zadejte klic:', lines: ['']},
               {after: 'Zadejte plaintext:', lines: ['attackatdawn']}]},
  ];
  for (const example of examples) {
    const input = example.answers.map((a) => a.lines.map((l) => l + '\n').join('')).join('');
    const want = linux(given, example.name, Buffer.from(input));
    const ended = await typeDialogue(page, example.name, example.answers);
    check(example.shot + ': status', ended,
          example.name + ' ended with status ' + want.status);
    check(example.shot + ': terminal', await screen(page),
          expectedScreen(want.stdout, example.answers));
    await page.screenshot({path: path.join(out, example.shot + '.png'), fullPage: true});
  }
  // Ctrl-D at the first prompt: the end of input, for good.
  const want = linux(given, 'shiftenc', Buffer.alloc(0));
  const ended = await typeDialogue(
      page, 'shiftenc', [{after: 'Zadejte klic:', lines: []}], ['Control+d']);
  check('ctrl-d at the first prompt: status', ended, 'shiftenc ended with status 0');
  check('ctrl-d at the first prompt: terminal', await screen(page),
        expectedScreen(want.stdout, []));
  await page.screenshot({path: path.join(out, 'shiftenc-ctrl-d.png'), fullPage: true});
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

// A key line larger than the memory can hold, streamed in as a file is:
// the error line, then the page runs on.
async function memoryCase(page, given, out) {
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
  const again = await typeDialogue(page, 'shiftenc',
      [{after: 'Zadejte klic:', lines: ['lemon']},
       {after: 'Zadejte plaintext:', lines: ['attackatdawn']}]);
  check('a run after running out of memory', again, 'shiftenc ended with status 0');
}

async function main() {
  const given = options();
  const folder = path.resolve(given.page);
  fs.mkdirSync(given.out, {recursive: true});
  const {server, origin} = await serve(folder);
  const browser = await chromium.launch({
    executablePath: onPath(given.chromium),
    headless: true,
    args: ['--disable-background-networking', '--disable-component-update',
           '--disable-sync', '--no-first-run', '--disable-gpu', '--disable-quic'],
  });
  const requests = [];
  const problems = [];
  try {
    const context = await browser.newContext({viewport: {width: 1000, height: 1000},
                                              acceptDownloads: true});
    const page = await context.newPage();
    page.on('request', (request) => {
      if (!/^(blob|data):/.test(request.url()) && !request.url().startsWith(origin))
        requests.push(request.url());
    });
    page.on('pageerror', (error) => problems.push(String(error)));
    page.on('console', (message) => {
      if (message.type() === 'error') problems.push(message.text());
    });
    await page.goto(origin + '/');
    await page.waitForFunction(() => window.ciphersPage !== undefined);
    await terminalCases(page, given, given.out);
    await textBoxCase(page, given, given.out);
    await memoryCase(page, given, given.out);
    check('nothing requested beyond the page', requests, []);
    check('no error in the page', problems, []);
  } finally {
    await browser.close();
    server.kill();
  }
  console.log(passes + ' passed, ' + failures + ' failed');
  process.exit(failures ? 1 : 0);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
