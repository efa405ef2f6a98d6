#!/usr/bin/env node
// How the page does on large files, in headless Chromium, each case in a
// fresh browser: 16 MiB and 64 MiB through each program from a chosen
// file, and cribscan with an 8-letter word on 16 MiB. For each, the time
// from choosing the file to the download offered and to the page drawing
// its end (the tab answering again), the longest main-thread
// task (Long Tasks API), and the memory: the tab's renderer processes'
// resident size (VmRSS from /proc, sampled every 50 ms; dedicated workers
// live in the same process) and the browser process's, which holds the
// Blobs, both beyond what they took with the page loaded, and the page's
// JavaScript heap (CDP Performance.getMetrics, JSHeapUsedSize) at the end;
// and, where the page draws the rule of shiftenc and wheeldec, the time
// from the end shown to the picture drawn.
// Before them, the page's first use: usable after navigation, and the
// first prompt after Run, with the CPU as it is and slowed 4x. Then the
// start-up of a run (a run on a one-line input, the median of five) and
// 16 MiB through each program under Node and natively.
//
// Not part of CI: it takes minutes. It drives only what every version of
// the page has (#program, #file, #run-input, #download), so it measures an
// older page as well.
//
// Usage: page_bench.js --page DIR --linux BUILD_DIR [--wasm BUILD_DIR]
//                      [--chromium PATH] [--only NAME]

'use strict';

const childProcess = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const {chromium} = require('playwright-core');
const {onPath, serve} = require('./test_server.js');

function options() {
  const given = {chromium: process.env.CIPHERS_CHROMIUM || 'chromium'};
  const args = process.argv.slice(2);
  for (let i = 0; i + 1 < args.length; i += 2) given[args[i].replace(/^--/, '')] = args[i + 1];
  if (!given.page || !given.linux) {
    console.error('usage: page_bench.js --page DIR --linux BUILD_DIR [--wasm BUILD_DIR] ' +
                  '[--chromium PATH] [--only NAME]');
    process.exit(2);
  }
  return given;
}

// The inputs: `size` bytes of text, the key or word first.
function input(name, size) {
  if (name === 'cribscan') {
    const bytes = Buffer.alloc(size + 10);
    bytes.write('abcdefgh\n');
    let state = 12345;
    for (let i = 9; i < size + 9; i++) {
      state = (state * 1103515245 + 12345) % 2147483648;
      bytes[i] = 97 + (state >> 16) % 26;
    }
    bytes[size + 9] = 10;
    return bytes;
  }
  const end = name === 'wheeldec' ? '\n\n\n' : '\n';
  return Buffer.concat([Buffer.from('lemon\n'), Buffer.alloc(size, 'attack at dawn! '),
                        Buffer.from(end)]);
}

// The resident KiB of the process `pid` and of its descendants, by kind:
// {renderer, browser, other}.
function residentByKind(browserPid) {
  const children = {};
  const kinds = {};
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync('/proc/' + entry + '/stat', 'latin1');
      const ppid = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      (children[ppid] = children[ppid] || []).push(Number(entry));
      const cmdline = fs.readFileSync('/proc/' + entry + '/cmdline', 'latin1');
      kinds[entry] = /--type=renderer/.test(cmdline) ? 'renderer' : 'other';
    } catch {
      // a process that ended since the folder was listed
    }
  }
  const total = {renderer: 0, browser: 0, other: 0};
  const visit = (pid, top) => {
    try {
      const status = fs.readFileSync('/proc/' + pid + '/status', 'latin1');
      const rss = Number(/VmRSS:\s+(\d+)/.exec(status)[1]);
      total[top ? 'browser' : kinds[pid]] += rss;
    } catch {
      // ended since
    }
    for (const child of children[pid] || []) visit(child, false);
  };
  visit(browserPid, true);
  return total;
}

// The browser this script started: its child running chromium.
function browserPid() {
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync('/proc/' + entry + '/stat', 'latin1');
      const ppid = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      const cmdline = fs.readFileSync('/proc/' + entry + '/cmdline', 'latin1');
      if (ppid === process.pid && /chrom/.test(cmdline)) return Number(entry);
    } catch {
      // ended since
    }
  }
  throw new Error('no browser process found');
}

async function launch(given) {
  return chromium.launch({
    executablePath: onPath(given.chromium), headless: true,
    args: ['--disable-background-networking', '--disable-component-update', '--disable-sync',
           '--no-first-run', '--disable-gpu', '--disable-quic'],
  });
}

async function fileCase(given, origin, name, size, folder) {
  const file = path.join(folder, name + '-' + size + '.txt');
  fs.writeFileSync(file, input(name, size));
  const browser = await launch(given);
  const pid = browserPid();
  try {
    const context = await browser.newContext({viewport: {width: 1000, height: 1000}});
    const page = await context.newPage();
    await page.addInitScript(() => {
      window.ciphersLongest = 0;
      new PerformanceObserver((list) => {
        for (const entry of list.getEntries())
          window.ciphersLongest = Math.max(window.ciphersLongest, entry.duration);
      }).observe({type: 'longtask'});
    });
    const cdp = await context.newCDPSession(page);
    await cdp.send('Performance.enable');
    await page.goto(origin + '/');
    await page.waitForFunction(() => window.ciphersPage !== undefined);
    await page.waitForTimeout(500);
    // The page's own loading is not a run's. The longest wait between
    // two changes of the status line while the run goes on.
    await page.evaluate(() => {
      window.ciphersLongest = 0;
      window.ciphersStatusGap = 0;
      const line = document.getElementById('input-status');
      let last = 0;
      new MutationObserver(() => {
        const now = performance.now();
        if (last) window.ciphersStatusGap = Math.max(window.ciphersStatusGap, now - last);
        last = /is running/.test(line.textContent) ? now : 0;
        if (/ended with|stopped:/.test(line.textContent)) window.ciphersEndedAt = now;
      }).observe(line, {childList: true, characterData: true, subtree: true});
      // A page with the rule's picture draws it once the run has ended.
      const picture = document.getElementById('rule-picture');
      if (picture) {
        new MutationObserver(() => {
          if (!window.ciphersPictureAt && picture.querySelector('svg'))
            window.ciphersPictureAt = performance.now();
        }).observe(picture, {childList: true});
      }
    });
    const before = residentByKind(pid);
    await page.selectOption('#program', name);
    const peak = {renderer: 0, browser: 0};
    const sampler = setInterval(() => {
      const now = residentByKind(pid);
      peak.renderer = Math.max(peak.renderer, now.renderer);
      peak.browser = Math.max(peak.browser, now.browser);
    }, 50);
    const start = Date.now();
    await page.setInputFiles('#file', file);
    await page.click('#run-input');
    await page.waitForFunction(() => {
      const link = document.getElementById('download');
      return !link.hidden && link.href;
    }, null, {timeout: 600000, polling: 20});
    const seconds = (Date.now() - start) / 1000;
    // The end shown and the next frame drawn: the tab answers again.
    await page.waitForFunction(() => /ended with|stopped:/.test(
        document.getElementById('input-status').textContent), null, {timeout: 600000});
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(
        () => setTimeout(resolve, 0))));
    const answering = (Date.now() - start) / 1000;
    // The rule's picture, where the page draws one for this program.
    const drawn = await page.waitForFunction(() => window.ciphersPictureAt, null,
                                             {timeout: 5000}).then(() => true, () => false);
    const picture = drawn ? await page.evaluate(
        () => window.ciphersPictureAt - window.ciphersEndedAt) : null;
    clearInterval(sampler);
    const metrics = (await cdp.send('Performance.getMetrics')).metrics;
    const heap = metrics.find((m) => m.name === 'JSHeapUsedSize').value;
    const longest = await page.evaluate(() => window.ciphersLongest);
    const gap = await page.evaluate(() => window.ciphersStatusGap);
    const status = await page.textContent('#input-status');
    return {name, size, seconds, answering, longest, gap, picture,
            renderer: (peak.renderer - before.renderer) / 1024,
            browser: (peak.browser - before.browser) / 1024,
            heap: heap / 1048576, status: status.slice(0, 80)};
  } finally {
    await browser.close();
    fs.unlinkSync(file);
  }
}

// The time from asking for a run of shiftenc on one line to its end, in
// the page as it is: the median of five.
async function startUp(given, origin) {
  const browser = await launch(given);
  try {
    const page = await browser.newPage();
    await page.goto(origin + '/');
    await page.waitForFunction(() => window.ciphersPage !== undefined);
    return await page.evaluate(async () => {
      const times = [];
      for (let i = 0; i < 5; i++) {
        const start = performance.now();
        const text = 'lemon\nattackatdawn\n';
        if (window.ciphersPage.runOnBlob)
          await window.ciphersPage.runOnBlob('shiftenc', new Blob([text]));
        else
          await window.ciphersPage.runOnStream('shiftenc', new Blob([text]).stream());
        times.push(performance.now() - start);
      }
      times.sort((a, b) => a - b);
      return times[2];
    });
  } finally {
    await browser.close();
  }
}

// From navigation to the page usable (Run enabled and the terminal
// drawn), and from a click on Run to shiftenc's first prompt on the
// terminal's screen, in ms, with the CPU slowed `throttle` times (4, as a
// phone): the median of five fresh page loads, the longest task during
// them too.
async function firstUse(given, origin, throttle) {
  const browser = await launch(given);
  const usable = [];
  const prompt = [];
  let longest = 0;
  try {
    for (let i = 0; i < 5; i++) {
      const context = await browser.newContext({viewport: {width: 1000, height: 1000}});
      const page = await context.newPage();
      await page.addInitScript(() => {
        window.ciphersLongest = 0;
        new PerformanceObserver((list) => {
          for (const entry of list.getEntries())
            window.ciphersLongest = Math.max(window.ciphersLongest, entry.duration);
        }).observe({type: 'longtask'});
      });
      const cdp = await context.newCDPSession(page);
      await cdp.send('Emulation.setCPUThrottlingRate', {rate: throttle});
      await page.goto(origin + '/', {waitUntil: 'commit'});
      usable.push(await page.evaluate(() => new Promise((resolve) => {
        const ready = () => {
          const run = document.getElementById('run');
          if (run && !run.disabled && document.querySelector('#terminal .xterm-screen')) {
            resolve(performance.now());
          } else {
            requestAnimationFrame(ready);
          }
        };
        ready();
      })));
      await page.waitForFunction(() => window.ciphersPage !== undefined);
      prompt.push(await page.evaluate(() => new Promise((resolve) => {
        const start = performance.now();
        document.getElementById('run').click();
        const shown = () => {
          const buffer = window.ciphersPage.term.buffer.active;
          for (let y = 0; y < buffer.length; y++) {
            if (buffer.getLine(y).translateToString(true).startsWith('Zadejte klic:')) {
              resolve(performance.now() - start);
              return;
            }
          }
          requestAnimationFrame(shown);
        };
        shown();
      })));
      longest = Math.max(longest, await page.evaluate(() => window.ciphersLongest));
      await context.close();
    }
  } finally {
    await browser.close();
  }
  const median = (all) => all.sort((x, y) => x - y)[2];
  return {usable: median(usable), prompt: median(prompt), longest};
}

// Seconds a run takes with standard input from `file` and standard
// output to /dev/null.
function timed(command, args, file) {
  const stdio = [fs.openSync(file, 'r'), fs.openSync('/dev/null', 'w'), 'ignore'];
  const start = process.hrtime.bigint();
  const run = childProcess.spawnSync(command, args, {stdio, env: {LC_ALL: 'C.UTF-8'}});
  const seconds = Number(process.hrtime.bigint() - start) / 1e9;
  fs.closeSync(stdio[0]);
  fs.closeSync(stdio[1]);
  if (run.error) throw run.error;
  return seconds;
}

async function main() {
  const given = options();
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'page-bench-'));
  const {server, origin} = await serve(path.resolve(given.page));
  // 1 MiB shows what a run costs whatever its input: a worker, its
  // WebAssembly compiled.
  const cases = [['shiftenc', 1], ['shiftenc', 16], ['wheeldec', 16], ['cribscan', 16],
                 ['shiftenc', 64], ['wheeldec', 64]];
  try {
    for (const throttle of [1, 4]) {
      if (given.only && given.only !== 'start') break;
      const r = await firstUse(given, origin, throttle);
      console.log('CPU ' + throttle + 'x: usable ' + r.usable.toFixed(0) + ' ms after navigation, ' +
                  'first prompt ' + r.prompt.toFixed(0) + ' ms after Run (medians of 5), ' +
                  'longest task ' + r.longest.toFixed(0) + ' ms');
    }
    console.log('program  MiB  download_s  answering_s  longest_task_ms  status_gap_ms  ' +
                'renderer_MiB  browser_MiB  js_heap_MiB  picture_ms  status');
    for (const [name, mib] of cases) {
      if (given.only && given.only !== name) continue;
      const r = await fileCase(given, origin, name, mib << 20, folder);
      console.log([r.name, mib, r.seconds.toFixed(2), r.answering.toFixed(2), r.longest.toFixed(0),
                   r.gap.toFixed(0),
                   r.renderer.toFixed(0), r.browser.toFixed(0), r.heap.toFixed(1),
                   r.picture === null ? '-' : r.picture.toFixed(0),
                   JSON.stringify(r.status)].join('  '));
    }
    console.log('start-up of a one-line run: ' + (await startUp(given, origin)).toFixed(1) +
                ' ms (median of 5)');
    if (given.wasm) {
      for (const name of ['shiftenc', 'cribscan', 'wheeldec']) {
        const file = path.join(folder, name + '.txt');
        fs.writeFileSync(file, input(name, 16 << 20));
        const native = timed(path.join(given.linux, name, name), [], file);
        const node = timed(process.execPath, [path.join(given.wasm, name, name + '.js')], file);
        fs.unlinkSync(file);
        console.log(name + ' 16 MiB: native ' + native.toFixed(2) + ' s, Node ' +
                    node.toFixed(2) + ' s (' + (node / native).toFixed(2) + 'x)');
      }
    }
  } finally {
    server.kill();
    fs.rmSync(folder, {recursive: true, force: true});
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
