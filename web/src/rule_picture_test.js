// The rule's picture: the key laid under the text by each program's rule,
// the result of every column the program's own, bounded, and in words.
import assert from 'node:assert';
import {test} from 'node:test';
import {setLanguage} from './language.js';
import {appliedRule, drawRuleSvg, ruleColumns, stepWords, tableCell} from './rule_picture.js';

const shiftencOutput = (result) => '-- Sifrovator Viegenrovy sifry --\r\nZadejte klic:\r\n' +
    'Zadejte plaintext:\r\nVysledek:\r\n' + result + '\r\n';
const wheeldecOutput = (result) => '-- Desifrovator Albertiho sifry --\r\nKey:?\r\nInput:?\r\n' +
    'output:\r\n' + result + '\r\n';
const keys = (picture) => picture.columns.map((column) => column.key ?? '_').join('');

test('the key laid under the text, and each result the program\'s', () => {
  const cases = [
    {name: 'shiftenc: every character takes a key character',
     program: 'shiftenc', input: 'lemon\nattack at\n', output: shiftencOutput('lxfopv#mx'),
     keys: 'lemonlemo', shifts: [11, 4, 12, 14, 13, 11, 4, 12, 14]},
    {name: 'shiftenc: upper case counts as lower, CR LF ends a line',
     program: 'shiftenc', input: 'LeMon\r\nAT\r\n', output: shiftencOutput('lx'),
     keys: 'Le', shifts: [11, 4]},
    {name: 'shiftenc: a key character below a shifts back, a blank in the key too',
     program: 'shiftenc', input: '1 \nxx\n', output: shiftencOutput('H7'),
     keys: '1 ', shifts: [-48, -65]},
    {name: 'wheeldec: blanks and line breaks take no key character',
     program: 'wheeldec', input: 'lemon\nLXFOPV EFRNHR\nab\n\n\n',
     output: wheeldecOutput('ATTACK ATDAWN\r\non\r\n'),
     keys: 'lemonl_emonle_mo_', shifts: null},
    {name: 'shiftenc: a result shaped like an error line is still the result',
     program: 'shiftenc', input: '.aaaa\nxab: z\n', output: shiftencOutput('Eab: z'),
     keys: '.aaaa.', shifts: [-51, 0, 0, 0, 0, -51]},
    {name: 'wheeldec: a key character that is no letter shifts by 0 and takes its turn',
     program: 'wheeldec', input: 'a-\nbb,\n\n', output: wheeldecOutput('bb+\r\n'),
     keys: 'a-a_', shifts: [0, 0, 0, null]},
  ];
  for (const c of cases) {
    const picture = ruleColumns(c.program, c.input, c.output);
    assert.strictEqual(keys(picture), c.keys, c.name);
    if (c.shifts) assert.deepStrictEqual(picture.columns.map((column) => column.shift), c.shifts,
                                         c.name);
    // Each drawn result is the output's own code at that place, an Enter's
    // its CR LF.
    const result = c.output.slice(c.output.lastIndexOf(':\r\n') + 3);
    let at = 0;
    for (const column of picture.columns) {
      assert.strictEqual(column.result, result.slice(at, at + column.text.length), c.name);
      at += column.text.length;
    }
  }
});

test('the example of each program, cell by cell', () => {
  const shiftenc = ruleColumns('shiftenc', 'lemon\nattackatdawn\n', shiftencOutput('lxfopvefrnhr'));
  for (const column of shiftenc.columns) {
    assert.strictEqual(tableCell('shiftenc', ...column.letters), column.result);
  }
  const wheeldec = ruleColumns('wheeldec', 'lemon\nLXFOPV EFRNHR\n\n\n',
                               wheeldecOutput('ATTACK ATDAWN\r\n'));
  for (const column of wheeldec.columns.filter((column) => column.letters)) {
    assert.strictEqual(tableCell('wheeldec', ...column.letters), column.result.toLowerCase());
  }
  assert.strictEqual(stepWords(shiftenc.columns[1]), '‘t’ under key ‘e’: shift 4, gives ‘x’');
  assert.strictEqual(stepWords(wheeldec.columns[6]),
                     'a blank takes no key character: it stays a blank, and the key waits for ' +
                     'the next character');
  const blank = ruleColumns('shiftenc', 'e\na b\n', shiftencOutput('e$f')).columns[1];
  assert.strictEqual(stepWords(blank), 'a blank under key ‘e’: shift 4, not wrapped, gives ‘$’');
});

test('a long text draws its first screenful; no result, no picture', () => {
  const long = 'x'.repeat(1000000);
  const picture = ruleColumns('shiftenc', 'a\n' + long + '\n', shiftencOutput(long));
  assert.deepStrictEqual([picture.columns.length, picture.total], [40, 1000000]);
  // The output cut short, as the page keeps only its start.
  const cut = ruleColumns('shiftenc', 'a\n' + long + '\n', shiftencOutput(long).slice(0, 200));
  assert.strictEqual(cut.columns.length, 40);
  assert.strictEqual(ruleColumns('shiftenc', '\nabc\n',
                                 shiftencOutput('').replace('\r\n\r\n', '\r\n') +
                                 'EDivByZero: Division by zero\r\n'), null);
  assert.strictEqual(ruleColumns('wheeldec', 'k\n', '-- Desifrovator'), null);
  assert.strictEqual(ruleColumns('shiftenc', 'k\nabc\n', shiftencOutput('EOutOfMemory: Out of memory')),
                     null, 'an error line in place of the result');
});

test('the SVG escapes what XML cannot hold as it is', () => {
  const picture = ruleColumns('wheeldec', 'a\n<&>"\x01\n\n', wheeldecOutput('<&>"\x01\r\n'));
  const svg = drawRuleSvg('wheeldec', picture, 2);
  assert.ok(!/<text[^>]*>[^<]*[&](?!lt;|gt;|amp;|quot;)/.test(svg), 'every & escaped');
  assert.ok(svg.includes('&lt;') && svg.includes('&amp;') && svg.includes('^A'));
  assert.ok(svg.includes('stroke="#b30000"'), 'the current column framed');
});

test('each step says the part of the rule the program applied', () => {
  // The program's own results: shiftenc under `a`, `t`, `e` and `1`;
  // wheeldec under `b` and `z`.
  const cases = [
    ['shiftenc', 'a\n{\n', 'a', '‘{’ under key ‘a’: shift 0, above z, less 26, gives ‘a’'],
    ['shiftenc', 't\nÚ\n', 'Ó', '‘Ú’ under key ‘t’: shift 19, above z, less 26, gives ‘Ó’'],
    ['shiftenc', 'e\nw\n', 'a', '‘w’ under key ‘e’: shift 4, round the alphabet, gives ‘a’'],
    ['shiftenc', 'e\nW\n', 'a', '‘W’ under key ‘e’: shift 4, round the alphabet, gives ‘a’'],
    ['shiftenc', '1\nz\n', 'J', '‘z’ under key ‘1’: shift -48, gives ‘J’'],
    ['wheeldec', 'b\nA\n\n', 'Z', '‘A’ under key ‘b’: shift 1, round the alphabet, gives ‘Z’'],
    ['wheeldec', 'z\n\t\n\n', '\ufff0',
     '‘\t’ under key ‘z’: shift 25, not wrapped, gives ‘\ufff0’'],
  ];
  for (const [program, input, result, words] of cases) {
    const output = program === 'shiftenc' ? shiftencOutput(result)
        : wheeldecOutput(result + '\r\n');
    assert.strictEqual(stepWords(ruleColumns(program, input, output).columns[0]), words, words);
  }
  setLanguage('cs');
  assert.strictEqual(stepWords(ruleColumns('shiftenc', 't\nÚ\n', shiftencOutput('Ó')).columns[0]),
                     '„Ú“ pod klíčem „t“: posun 19, nad z, o 26 méně, dá „Ó“');
  // A blank given is in the accusative; the title counts one character.
  const blank = ruleColumns('shiftenc', '`\n!\n', shiftencOutput(' '));
  assert.strictEqual(stepWords(blank.columns[0]),
                     '„!“ pod klíčem „`“: posun -1, bez návratu na začátek abecedy, dá mezeru');
  assert.match(drawRuleSvg('shiftenc', blank), /shiftenc: znaky textu 1 až 1 z 1, /);
  setLanguage('en');
  assert.deepStrictEqual(appliedRule('shiftenc', 0xda, 0x74), {result: 0xd3, how: 'less26'});
});

test('each row\'s label has the room its words take, in either language', () => {
  for (const [code, label] of [['en', 'result'], ['cs', 'výsledek']]) {
    setLanguage(code);
    const svg = drawRuleSvg('shiftenc', ruleColumns('shiftenc', 'a\nb\n', shiftencOutput('b')));
    const y = svg.match(new RegExp('<text x="0" y="(\\d+)"[^>]*>' + label + '<'))[1];
    const first = svg.match(new RegExp('<text x="(\\d+)" y="' + y + '" text-anchor'))[1];
    // A cell's centre is half a cell past the labels' room.
    assert.ok(Number(first) - 13 >= (label.length + 1) * 8, code + ': ' + first);
  }
  setLanguage('en');
});

test('one Enter is one column, said as an Enter', () => {
  const picture = ruleColumns('wheeldec', 'b\nab\ncd\n\n\n', wheeldecOutput('za\r\nbc\r\n'));
  assert.deepStrictEqual(picture.columns.map((column) => column.text),
                         ['a', 'b', '\r\n', 'c', 'd', '\r\n']);
  assert.strictEqual(picture.total, 6);
  assert.strictEqual(stepWords(picture.columns[2]),
                     'an Enter (the line break CR LF) takes no key character: it stays an Enter ' +
                     '(the line break CR LF), and the key waits for the next character');
  assert.match(drawRuleSvg('wheeldec', picture), />\u21b5</);
});
