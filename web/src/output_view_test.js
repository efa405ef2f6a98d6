// The bounded view of a file run's output: its head and tail bounds and
// the visible form of control codes, as a table of cases.
import assert from 'node:assert';
import {test} from 'node:test';
import {kViewColumns, kViewLines, viewText} from './output_view.js';

const bytes = (text) => new TextEncoder().encode(text);
const whole = (text) => viewText(bytes(text), new Uint8Array(0), bytes(text).length);
const numbered = (count) => Array.from({length: count}, (_, at) => 'line ' + at + '\r\n').join('');

const cases = [
  {name: 'CR LF and LF break lines; the last break shows no empty line',
   output: 'one\r\ntwo\nthree\r\n', view: 'one\ntwo\nthree'},
  {name: 'a tab stays a tab', output: 'a\tb', view: 'a\tb'},
  {name: 'C0 codes and DEL in caret notation', output: '\x00\x01\x1b\x1f\x7f',
   view: '^@^A^[^_^?'},
  {name: 'U+0080 to U+009F as M-^@ to M-^_', output: '\u0080\u0085\u009f', view: 'M-^@M-^EM-^_'},
  {name: 'U+00A0 and past as themselves', output: '\u00a0é漢😀', view: '\u00a0é漢😀'},
  {name: 'a lone CR in a line is shown', output: 'a\rb\r\n', view: 'a^Mb'},
  {name: 'a line cut at its column bound', output: 'x'.repeat(kViewColumns + 5),
   view: 'x'.repeat(kViewColumns) + ' [...]'},
];

test('what the view shows of an output it holds whole', () => {
  for (const row of cases) assert.strictEqual(whole(row.output), row.view, row.name);
});

test('an output of exactly twice the line bound shows every line, one more a gap', () => {
  const exact = numbered(2 * kViewLines);
  assert.ok(!whole(exact).includes('[...'));
  assert.strictEqual(whole(exact).split('\n').length, 2 * kViewLines);
  const more = numbered(2 * kViewLines + 1);
  const shown = whole(more).split('\n');
  assert.strictEqual(shown.length, 2 * kViewLines + 1);
  assert.strictEqual(shown[kViewLines], '[... ' + bytes(more).length +
                     ' bytes in all: the download holds them ...]');
  assert.strictEqual(shown[kViewLines + 1], 'line ' + (kViewLines + 1));
});

test('of a long output, the head and the whole lines of the tail', () => {
  const head = bytes(numbered(3));
  const tail = bytes('half a line\r\nlast one\r\nvery last\r\n');
  const shown = viewText(head, tail, 1 << 30).split('\n');
  assert.deepStrictEqual(shown, ['line 0', 'line 1', 'line 2', '',
                                 '[... 1073741824 bytes in all: the download holds them ...]',
                                 'last one', 'very last']);
});

test('an output held whole in its head and tail shows every line, whatever the split', () => {
  // 398 lines of 251 bytes: 99,898 bytes, 64 KiB of them in the head.
  const all = bytes(Array.from({length: 398}, (_, at) => String(at).padEnd(249, '.') + '\r\n')
      .join(''));
  for (const split of [1 << 16, 1, all.length - 1, 251 * 100]) {
    const shown = viewText(all.subarray(0, split), all.subarray(split), all.length).split('\n');
    assert.strictEqual(shown.length, 398, 'split at ' + split);
    assert.ok(shown.every((line, at) => line.startsWith(String(at).padEnd(240, '.'))),
              'split at ' + split);
  }
});
