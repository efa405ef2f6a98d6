// A run's link: what goes into the fragment comes back whole, a fragment
// that is not a run's is left alone, and each bad form gets its sentence;
// the keys that type an input into the line discipline hand it over as it
// was.
import assert from 'node:assert';
import {test} from 'node:test';
import {LineDiscipline} from './line_discipline.js';
import {GivenInput, kLinkSaid, readRunLink, runLinkFragment, typedKeys} from './run_link.js';

// What a browser's address gives back as its hash for `fragment`.
const asHash = (fragment) => new URL('https://example.test/page/' + fragment).hash;

test('an input comes back from its link as it went in', () => {
  const inputs = [
    'lemon\nattack at dawn\n',
    '',
    'no LF at the end',
    'a+b=c&d=e#f%20?g\n',
    'tabs\tand CR\r\nand ESC \x1b[31m and NUL \x00\n',
    'Žluťoučký kůň 漢字 😀 e\u0301\n',
    'x'.repeat(64 << 10),
  ];
  for (const input of inputs) {
    for (const program of ['shiftenc', 'cribscan', 'wheeldec']) {
      const {fragment} = runLinkFragment(program, input);
      assert.deepStrictEqual(readRunLink(asHash(fragment)), {program, input},
                             JSON.stringify(input.slice(0, 40)));
    }
  }
});

test('a link holds at most 64 KiB of input', () => {
  assert.ok(runLinkFragment('shiftenc', 'x'.repeat((64 << 10) + 1)).error);
  assert.ok(runLinkFragment('shiftenc', '漢'.repeat(22000)).error, 'counted as UTF-8');
});

test('a fragment that is no run is left alone; each bad one has its sentence', () => {
  const cases = [
    ['', null],
    ['#', null],
    ['#terminal-help', null],
    ['#run?program=shiftenc&input=abc', {program: 'shiftenc', input: 'abc'}],
    ['#run?input=abc&program=wheeldec', {program: 'wheeldec', input: 'abc'}],
    ['#run?', {error: kLinkSaid.malformed}],
    ['#run?program=shiftenc', {error: kLinkSaid.malformed}],
    ['#run?program=shiftenc&input=a&input=b', {error: kLinkSaid.malformed}],
    ['#run?program=shiftenc&input=a&extra=1', {error: kLinkSaid.malformed}],
    ['#run?program=shiftenc&program=wheeldec&input=a', {error: kLinkSaid.malformed}],
    ['#run?program=&input=a', {error: kLinkSaid.noProgram}],
    ['#run?program=rm%20-rf&input=a', {error: kLinkSaid.noProgram}],
    ['#run?program=ShiftEnc&input=a', {error: kLinkSaid.noProgram}],
    ['#run?program=shiftenc&input=' + 'x'.repeat((64 << 10) + 1), {error: kLinkSaid.tooLong}],
    ['#run?program=shiftenc&input=' + '%41'.repeat((64 << 10) + 1), {error: kLinkSaid.tooLong}],
    ['#run?program=shiftenc&input=%ZZ%', {program: 'shiftenc', input: '%ZZ%'}],
  ];
  for (const [fragment, expected] of cases) {
    assert.deepStrictEqual(readRunLink(fragment), expected, fragment.slice(0, 60));
  }
});

test('the typed keys hand the input over line by line, every code as it was', () => {
  const inputs = [
    ['lemon\nattack at dawn\n', ['lemon\n', 'attack at dawn\n']],
    ['ab\ncd', ['ab\n', 'cd', '']],
    ['\n\n', ['\n', '\n']],
    ['DEL\x7f ^U\x15 ^W\x17 ^C\x03 ^D\x04 CR\r tab\t\n',
     ['DEL\x7f ^U\x15 ^W\x17 ^C\x03 ^D\x04 CR\r tab\t\n']],
    ['漢 😀 e\u0301\n', ['漢 😀 e\u0301\n']],
  ];
  for (const [input, lines] of inputs) {
    const handed = [];
    const discipline = new LineDiscipline({
      echo: () => {},
      hand: (bytes) => handed.push(new TextDecoder().decode(bytes)),
      interrupt: () => assert.fail('no key may interrupt'),
      flow: () => assert.fail('no key may hold the output'),
    });
    for (const keys of typedKeys(input)) discipline.type(keys);
    assert.deepStrictEqual(handed, lines, JSON.stringify(input));
  }
});

test('the input given to a run is kept while a link can hold it', () => {
  const given = new GivenInput();
  const encoder = new TextEncoder();
  given.add(encoder.encode('lemon\n'));
  given.add(encoder.encode('漢\n'));
  assert.deepStrictEqual([given.text, given.fits], ['lemon\n漢\n', true]);
  given.add(new Uint8Array((64 << 10) - given.bytes).fill(0x61));
  assert.strictEqual(given.fits, true);
  given.add(encoder.encode('b'));
  assert.deepStrictEqual([given.text, given.fits], ['', false]);
  assert.strictEqual(new GivenInput('x'.repeat((64 << 10) + 1)).fits, false);
});
