// The line discipline against Linux's own: random key sequences typed into
// a real pty (line_discipline_pty.py) and into the module, comparing what
// the program reads and what the screen shows, drawn by xterm.js in its
// headless build with the page's Unicode 11 widths.
//
// The lines read always agree. The screens agree but where the page
// erases by the columns drawn and Linux by one a character: a wide
// character, a combining one, a C1 code; those sequences compare lines
// only, and the differences stand in the table at the end.
import assert from 'node:assert';
import {execFileSync} from 'node:child_process';
import {test} from 'node:test';
import {fileURLToPath} from 'node:url';
import headless from '@xterm/headless';
import {Unicode11Addon} from '@xterm/addon-unicode11';
import {LineDiscipline} from './line_discipline.js';

const kPrompt = 'Zadejte klic: ';

// Keys a person types or pastes; none ends the input or the run, which
// the sequence's last key does.
const kSameOnScreen = [
  'a', 'b', 'Z', '7', ' ', '.', '_', 'é', 'ž', '𝐀', '\t', 'ab\rcd\r', 'x\r\ny',
  '\x00', '\x01', '\x07', '\x08', '\x0b', '\x0c', '\x0e', '\x0f', '\x19', '\x1b', '\x1d',
  '\x1e', '\x1f', '\x7f', '\x7f', '\x7f', '\x15', '\x17', '\x16', '\x12', '\x13', '\x11',
  '\r', '\n',
];
const kOtherWidths = ['漢', '😀', '\u0301', '\u200d', '\u0085'];
const kEndings = ['\r\x04', '\x04', '\x03', '\x1c'];

// A small generator with a seed, so that a failure can be typed again.
function random(seed) {
  let state = seed >>> 0 || 1;
  return (below) => {
    state ^= state << 13;
    state ^= state >>> 17;
    state ^= state << 5;
    return (state >>> 0) % below;
  };
}

function sequences(count, seed) {
  const next = random(seed);
  const all = [];
  for (let made = 0; made < count; made++) {
    const wide = made % 3 === 2;
    const keys = wide ? kSameOnScreen.concat(kOtherWidths) : kSameOnScreen;
    let typed = '';
    const length = 1 + next(40);
    for (let at = 0; at < length; at++) {
      typed += keys[next(keys.length)];
      // Ctrl-D after a character: what stands goes over, the line goes on.
      if (next(12) === 0) typed += 'q\x04';
    }
    // Ctrl-Q and Enter first, so that the end is seen and drawn.
    typed += '\x11\r' + kEndings[next(kEndings.length)];
    all.push({keys: typed, wide});
  }
  return all;
}

function onLinux(keys) {
  const script = fileURLToPath(new URL('line_discipline_pty.py', import.meta.url));
  return JSON.parse(execFileSync('python3', [script], {input: JSON.stringify(keys),
                                                       encoding: 'utf8'}));
}

function inPage(keys) {
  let drawn = kPrompt;
  const reads = [];
  const discipline = new LineDiscipline({
    echo: (text) => { drawn += text; },
    hand: (bytes) => reads.push(Buffer.from(bytes).toString('hex')),
    interrupt: (key, echo) => { drawn += echo; },
  });
  discipline.noteOutput(new TextEncoder().encode(kPrompt));
  discipline.type(keys);
  return {drawn, reads};
}

async function screen(data) {
  const term = new headless.Terminal({cols: 80, rows: 40, allowProposedApi: true});
  term.loadAddon(new Unicode11Addon());
  term.unicode.activeVersion = '11';
  await new Promise((resolve) => term.write(data, resolve));
  const buffer = term.buffer.active;
  const rows = [];
  for (let y = 0; y < buffer.length; y++) rows.push(buffer.getLine(y).translateToString(true));
  while (rows.length && rows[rows.length - 1] === '') rows.pop();
  return {rows, cursor: [buffer.cursorX, buffer.cursorY]};
}

const show = (keys) => JSON.stringify(keys).replace(/\x7f/g, '\\u007f');

test('random keys: Linux and the page read the same lines and draw the same', async () => {
  const cases = sequences(240, 20261218);
  const linux = onLinux(cases.map((c) => c.keys));
  for (const [at, {keys, wide}] of cases.entries()) {
    const page = inPage(keys);
    assert.deepStrictEqual(page.reads, linux[at].reads, 'lines read after ' + show(keys));
    if (wide) continue;
    const pageScreen = await screen(page.drawn);
    const linuxScreen = await screen(Buffer.from(linux[at].drawn, 'hex').toString('utf8'));
    assert.deepStrictEqual(pageScreen, linuxScreen, 'the screen after ' + show(keys) + ': ' +
                           JSON.stringify(page.drawn) + JSON.stringify(pageScreen) + ' on Linux ' + JSON.stringify(linuxScreen));
  }
});

// Where the page and Linux part: the page takes back the columns it drew.
const kDifferences = [
  {keys: 'ab漢\x7f', page: [2, 'ab'], linux: [3, 'ab'], why: 'a wide character'},
  {keys: 'ab😀\x7f', page: [2, 'ab'], linux: [3, 'ab'], why: 'an astral wide one'},
  {keys: 'e\u0301\x7f', page: [1, 'e'], linux: [0, ''], why: 'a combining accent'},
  {keys: 'b\u200d\x7f', page: [1, 'b'], linux: [0, ''], why: 'a zero-width joiner'},
];

test('the differences from Linux: erasing by the columns drawn', async () => {
  const linux = onLinux(kDifferences.map((row) => row.keys + '\r\x04'));
  for (const [at, row] of kDifferences.entries()) {
    const page = inPage(row.keys);
    const pageScreen = await screen(page.drawn);
    const linuxDrawn = Buffer.from(linux[at].drawn, 'hex').toString('utf8');
    const linuxScreen = await screen(linuxDrawn.slice(0, linuxDrawn.lastIndexOf('\r\n')));
    const seen = (s) => [s.cursor[0] - kPrompt.length, s.rows[0].slice(kPrompt.length).trimEnd()];
    assert.deepStrictEqual(seen(pageScreen), row.page, 'the page, ' + row.why);
    assert.deepStrictEqual(seen(linuxScreen), row.linux, 'Linux, ' + row.why);
  }
});
