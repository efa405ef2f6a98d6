#!/usr/bin/env node
// The terminal guard over xterm.js's own parser (its headless build): every
// sequence that would make the terminal act on a program's output, taken
// and dropped; what only draws, drawn as before.


import assert from 'node:assert';
import {test} from 'node:test';
import headless from '@xterm/headless';
import {guardTerminal} from './terminal_guard.js';

const {Terminal} = headless;

const ESC = '\x1b';
const BEL = '\x07';
const ST = ESC + '\\';

// A terminal, guarded or not, and what it did: the bytes it typed back
// (onData), the titles it took, and the text on its first line.
function terminalFor(guarded) {
  const terminal = new Terminal({cols: 80, rows: 5, allowProposedApi: true});
  const did = {typed: [], titles: []};
  terminal.onData((data) => did.typed.push(data));
  terminal.onTitleChange((title) => did.titles.push(title));
  const guard = guarded ? guardTerminal(terminal) : null;
  const write = (data) => new Promise((resolve) => terminal.write(data, resolve));
  const firstLine = () => terminal.buffer.active.getLine(0).translateToString(true);
  return {terminal, did, guard, write, firstLine};
}

// Sequences a program's output may hold that make xterm.js type a report
// back into the program's input. `answered`: xterm.js answers it when no
// guard stands, so the table shows the guard is what silences it.
const reports = [
  {name: 'primary device attributes', data: ESC + '[c', answered: true},
  {name: 'secondary device attributes', data: ESC + '[>c', answered: true},
  {name: 'tertiary device attributes', data: ESC + '[=c'},
  {name: 'device status', data: ESC + '[5n', answered: true},
  {name: 'cursor position report', data: ESC + '[6n', answered: true},
  {name: 'cursor position report, DEC form', data: ESC + '[?6n', answered: true},
  {name: 'DEC mode report', data: ESC + '[?1$p', answered: true},
  {name: 'ANSI mode report', data: ESC + '[4$p', answered: true},
  {name: 'window size report', data: ESC + '[18t'},
  {name: 'XTVERSION', data: ESC + '[>q'},
  {name: 'DECRQSS', data: ESC + 'P$qm' + ST, answered: true},
  {name: 'XTGETTCAP', data: ESC + 'P+q544e' + ST},
  {name: 'DECID', data: ESC + 'Z'},
  // Answered by the page's renderer, which knows the colours; not here.
  {name: 'foreground colour query', data: ESC + ']10;?' + BEL},
  {name: 'background colour query', data: ESC + ']11;?' + ST},
  {name: 'palette query', data: ESC + ']4;1;?' + BEL},
];

test('no report is typed back into the program', async () => {
  for (const report of reports) {
    const bare = terminalFor(false);
    await bare.write(report.data);
    if (report.answered) assert.notDeepStrictEqual(bare.did.typed, [], report.name + ', bare');
    const guarded = terminalFor(true);
    await guarded.write(report.data + 'after');
    assert.deepStrictEqual(guarded.did.typed, [], report.name);
    assert.strictEqual(guarded.firstLine(), 'after', report.name);
  }
});

test('no title, link, clipboard or other OSC reaches the terminal', async () => {
  const cases = [
    {name: 'title and icon name', data: ESC + ']0;taken' + BEL},
    {name: 'icon name', data: ESC + ']1;taken' + BEL},
    {name: 'title', data: ESC + ']2;taken' + ST},
    {name: 'hyperlink', data: ESC + ']8;;https://example.invalid/' + BEL + 'link' +
       ESC + ']8;;' + BEL},
    {name: 'clipboard', data: ESC + ']52;c;dGFrZW4=' + BEL},
    {name: 'colour change', data: ESC + ']11;#ff0000' + BEL},
  ];
  for (const c of cases) {
    const bare = terminalFor(false);
    // The terminal's own handlers of the case's number stand behind a
    // probe, which the guard must keep from ever being asked.
    const number = Number(/\](\d+);/.exec(c.data)[1]);
    const asked = [];
    const probe = terminalFor(false);
    probe.terminal.parser.registerOscHandler(number, () => {
      asked.push(number);
      return false;
    });
    guardTerminal(probe.terminal);
    await bare.write(c.data);
    await probe.write(c.data);
    assert.deepStrictEqual(asked, [], c.name);
    assert.deepStrictEqual(probe.did.titles, [], c.name);
    assert.deepStrictEqual(probe.did.typed, [], c.name);
    assert.strictEqual(probe.firstLine(), bare.firstLine().includes('link') ? 'link' : '', c.name);
  }
  const bare = terminalFor(false);
  await bare.write(ESC + ']2;taken' + BEL);
  assert.deepStrictEqual(bare.did.titles, ['taken'], 'the bare terminal takes a title');
});

test('no mode makes keys, clicks, focus or pastes type sequences', async () => {
  const modes = [
    {set: '1', mode: 'applicationCursorKeysMode', off: false},
    {set: '1000', mode: 'mouseTrackingMode', off: 'none'},
    {set: '1002', mode: 'mouseTrackingMode', off: 'none'},
    {set: '1003', mode: 'mouseTrackingMode', off: 'none'},
    {set: '9', mode: 'mouseTrackingMode', off: 'none'},
    {set: '1004', mode: 'sendFocusMode', off: false},
    {set: '2004', mode: 'bracketedPasteMode', off: false},
    {set: '25;2004', mode: 'bracketedPasteMode', off: false},
  ];
  for (const m of modes) {
    const bare = terminalFor(false);
    await bare.write(ESC + '[?' + m.set + 'h');
    assert.notStrictEqual(bare.terminal.modes[m.mode], m.off, m.set + ', bare');
    const guarded = terminalFor(true);
    await guarded.write(ESC + '[?' + m.set + 'h');
    assert.strictEqual(guarded.terminal.modes[m.mode], m.off, m.set);
  }
});

test('what only draws is drawn as before, and dispose takes the guard off', async () => {
  const guarded = terminalFor(true);
  await guarded.write(ESC + '[31mred' + ESC + '[0m ' + ESC + '[?25l' + ESC + '[?7h' + 'plain');
  assert.strictEqual(guarded.firstLine(), 'red plain');
  assert.strictEqual(guarded.terminal.modes.wraparoundMode, true);
  guarded.guard.dispose();
  await guarded.write(ESC + '[c');
  assert.notDeepStrictEqual(guarded.did.typed, []);
});
