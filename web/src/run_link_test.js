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
  for (const input of inputs.concat(['\ufeffkey\nabc\n'])) {
    for (const program of ['shiftenc', 'cribscan', 'wheeldec']) {
      for (const ended of [false, true]) {
        const {fragment} = runLinkFragment(program, input, ended);
        assert.deepStrictEqual(readRunLink(asHash(fragment)), {program, input, ended},
                               JSON.stringify(input.slice(0, 40)) + (ended ? ', ended' : ''));
      }
    }
  }
});

test('a link says the end of the input only where its form does not', () => {
  const cases = [
    ['a\n', false, '#run?program=wheeldec&input=a%0A'],
    ['a\n', true, '#run?program=wheeldec&input=a%0A&end=1'],
    ['', true, '#run?program=wheeldec&input=&end=1'],
    ['ab', true, '#run?program=wheeldec&input=ab'],
    ['ab', false, '#run?program=wheeldec&input=ab&end=0'],
  ];
  for (const [input, ended, fragment] of cases) {
    assert.strictEqual(runLinkFragment('wheeldec', input, ended).fragment, fragment);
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
    // The first links, with no end: one ends where its last line has no LF.
    ['#run?program=shiftenc&input=abc', {program: 'shiftenc', input: 'abc', ended: true}],
    ['#run?input=abc&program=wheeldec', {program: 'wheeldec', input: 'abc', ended: true}],
    ['#run?program=shiftenc&input=a%0A', {program: 'shiftenc', input: 'a\n', ended: false}],
    ['#run?program=shiftenc&input=', {program: 'shiftenc', input: '', ended: false}],
    ['#run?program=shiftenc&end=1&input=a%0A', {program: 'shiftenc', input: 'a\n', ended: true}],
    ['#run?program=shiftenc&input=ab&end=0', {program: 'shiftenc', input: 'ab', ended: false}],
    ['#run?program=shiftenc&input=a&end=yes', {error: kLinkSaid.malformed}],
    ['#run?program=shiftenc&input=a&end=1&end=1', {error: kLinkSaid.malformed}],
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
    ['#run?program=shiftenc&input=%ZZ%', {program: 'shiftenc', input: '%ZZ%', ended: true}],
  ];
  for (const [fragment, expected] of cases) {
    assert.deepStrictEqual(readRunLink(fragment), expected, fragment.slice(0, 60));
  }
});

test('the typed keys hand the input over line by line, every code as it was, and end it', () => {
  // The input, whether it ended, the hand-overs ('' the end) and what the
  // run keeps of them for its own link.
  const inputs = [
    ['lemon\nattack at dawn\n', false, ['lemon\n', 'attack at dawn\n']],
    ['lemon\nattack at dawn\n', true, ['lemon\n', 'attack at dawn\n', '']],
    ['', true, ['']],
    ['', false, []],
    ['ab\ncd', true, ['ab\n', 'cd', '']],
    ['ab\ncd', false, ['ab\n', 'cd']],
    ['\n\n', false, ['\n', '\n']],
    ['DEL\x7f ^U\x15 ^W\x17 ^C\x03 ^D\x04 CR\r tab\t\n', false,
     ['DEL\x7f ^U\x15 ^W\x17 ^C\x03 ^D\x04 CR\r tab\t\n']],
    ['漢 😀 e\u0301\n', false, ['漢 😀 e\u0301\n']],
    ['\ufeffkey\nabc\n', true, ['\ufeffkey\n', 'abc\n', '']],
  ];
  for (const [input, ended, lines] of inputs) {
    const handed = [];
    const given = new GivenInput();
    const discipline = new LineDiscipline({
      echo: () => {},
      hand: (bytes) => {
        handed.push(new TextDecoder('utf-8', {ignoreBOM: true}).decode(bytes));
        given.add(bytes);
      },
      interrupt: () => assert.fail('no key may interrupt'),
      flow: () => assert.fail('no key may hold the output'),
    });
    for (const keys of typedKeys(input, ended)) discipline.type(keys);
    const what = JSON.stringify(input) + (ended ? ', ended' : '');
    assert.deepStrictEqual(handed, lines, what);
    assert.deepStrictEqual([given.text, given.ended, discipline.ended], [input, ended, ended], what);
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
