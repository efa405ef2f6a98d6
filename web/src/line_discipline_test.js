// The line discipline on its own: what a key sequence echoes, hands over
// and ends, as a table of cases.
import assert from 'node:assert';
import {test} from 'node:test';
import {LineDiscipline} from './line_discipline.js';

function typed(keys) {
  const did = {echo: '', lines: [], interrupted: null, flow: []};
  const discipline = new LineDiscipline({
    echo: (text) => { did.echo += text; },
    hand: (bytes) => did.lines.push(new TextDecoder().decode(bytes)),
    interrupt: (key, echo) => {
      did.interrupted = key;
      did.echo += echo;
    },
    flow: (stopped) => did.flow.push(stopped),
  });
  for (const part of keys) discipline.type(part);
  did.ended = discipline.ended;
  return did;
}

const cases = [
  {name: 'Enter hands the line with its LF', keys: ['ab\r'], echo: 'ab\r\n', lines: ['ab\n']},
  {name: 'Ctrl-J ends a line as Enter does', keys: ['ab\n'], echo: 'ab\r\n', lines: ['ab\n']},
  {name: 'Ctrl-D within a line hands what stands, and the line goes on',
   keys: ['ab\x04cd\r'], echo: 'abcd\r\n', lines: ['ab', 'cd\n'], ended: false},
  {name: 'Ctrl-D at the start of a line ends the input for good',
   keys: ['\x04', 'after\r'], echo: '', lines: [''], ended: true},
  {name: 'Ctrl-C ends at once: the rest of the paste is neither echoed nor handed',
   keys: ['ab\x03cd\r'], echo: 'ab^C', lines: [], interrupted: '\x03', ended: true},
  {name: 'Ctrl-\\ ends the run as Ctrl-C does', keys: ['\x1c'], echo: '^\\', lines: [],
   interrupted: '\x1c', ended: true},
  {name: 'a tab is echoed as a tab, other control codes as ^X',
   keys: ['\t\x01\x1b\r'], echo: '\t^A^[\r\n', lines: ['\t\x01\x1b\n']},
  {name: 'Backspace after ^A takes back both columns',
   keys: ['x\x01\x7f\r'], echo: 'x^A\b \b\b \b\r\n', lines: ['x\n']},
  {name: 'Backspace after a wide character takes back two columns',
   keys: ['漢\x7f\r'], echo: '漢\b \b\b \b\r\n', lines: ['\n']},
  {name: 'Backspace after an accent draws its letter again',
   keys: ['e\u0301\x7f\r'], echo: 'e\u0301\be\r\n', lines: ['e\n']},
  {name: 'Backspace at the start of a line does nothing', keys: ['\x7f\r'], echo: '\r\n',
   lines: ['\n']},
  {name: 'Ctrl-U erases the line', keys: ['ab\x15c\r'], echo: 'ab\b \b\b \bc\r\n',
   lines: ['c\n']},
  {name: 'Ctrl-W erases the last word and the blanks after it',
   keys: ['ab cd \x17\r'], echo: 'ab cd \b \b\b \b\b \b\r\n', lines: ['ab \n']},
  {name: 'Ctrl-V takes Ctrl-C as it is', keys: ['\x16\x03\r'], echo: '^\b^C\r\n',
   lines: ['\x03\n']},
  {name: 'Ctrl-R types the line again', keys: ['ab\x12\r'], echo: 'ab^R\r\nab\r\n',
   lines: ['ab\n']},
  {name: 'Ctrl-S holds the echo until Ctrl-Q', keys: ['a\x13b', '\x11\r'],
   echo: 'ab\r\n', lines: ['ab\n'], flow: [true, false]},
  {name: 'Ctrl-C lets held output go', keys: ['\x13a\x03'], echo: 'a^C', lines: [],
   interrupted: '\x03', ended: true, flow: [true, false]},
  {name: 'a paste of several lines hands each', keys: ['one\rtwo\r'],
   echo: 'one\r\ntwo\r\n', lines: ['one\n', 'two\n']},
  {name: 'astral characters go over whole', keys: ['😀𝐀\r'], echo: '😀𝐀\r\n',
   lines: ['😀𝐀\n']},
];

test('what each key sequence echoes and hands over', () => {
  for (const row of cases) {
    const did = typed(row.keys);
    assert.strictEqual(did.echo, row.echo, row.name + ': the echo');
    assert.deepStrictEqual(did.lines, row.lines, row.name + ': the lines');
    assert.strictEqual(did.interrupted, row.interrupted || null, row.name + ': interrupted');
    if ('ended' in row) assert.strictEqual(did.ended, row.ended, row.name + ': ended');
    if (row.flow) assert.deepStrictEqual(did.flow, row.flow, row.name + ': flow');
  }
});

test('a tab after a prompt is erased back to its own column', () => {
  // The output before the prompt `abc`, in its writes: a line of any
  // length before it, in one write or several, counts for nothing.
  const outputs = [
    ['line\r\nabc'],
    ['abc'],
    ['a'.repeat(70001), '\r\nabc'],
    ['a'.repeat(70001), '\r\n', 'ab', 'c'],
    ['x'.repeat(5), 'y\nabc'],
  ];
  for (const writes of outputs) {
    const echoes = [];
    const discipline = new LineDiscipline({echo: (text) => echoes.push(text), hand() {},
                                           interrupt() {}});
    for (const text of writes) discipline.noteOutput(new TextEncoder().encode(text));
    discipline.type('\t');
    discipline.type('\x7f');
    assert.deepStrictEqual(echoes, ['\t', '\b'.repeat(5)], JSON.stringify(writes).slice(-40));
  }
});
