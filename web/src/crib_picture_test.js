#!/usr/bin/env node
// The picture of cribscan's report: its reading of the report's lines, in
// whatever parts they come, and what it draws for the README's example.

import assert from 'node:assert';
import {test} from 'node:test';
import {brokenLines} from './broken_lines.js';
import {setLanguage} from './language.js';
import {ReportParser, parseReport, inputLengths, inputLines, readReport, summary, drawSvg,
  wholeCharacters, kColours as colours} from './crib_picture.js';

const lines = (...all) => block(all);
const block = (all) => all.map((line) => line + '\r\n').join('');
const dialogue = lines('-- Desifrovator Viegenrovy sifry --',
                       'Zadejte slovo, ktere se ma v plainetxtu vyskytovat:',
                       'Zadejte zasifrovany text:');
// cribscan's report for apple and wrkizeo, as the README gives it.
const example = dialogue + lines(
    'Mozne klice:', '0: wcvxv', '1: rvtoa', '2: ktktk', '3: ikpd', '4: zpz', '5: ez', '6: o',
    'Mozne realne klice:', 'Delka klice = 2:', '2: ktktk', 'Delka klice = 3:',
    'Delka klice = 4:', '2: ktktk');

test('the example: seven positions, key kt at position 2 with periods 2 and 4', () => {
  const report = parseReport(example);
  assert.strictEqual(report.complete, true);
  assert.strictEqual(report.candidates, 7);
  assert.strictEqual(report.error, null);
  assert.deepStrictEqual(report.lengths, [
    {n: 2, count: 1, entries: [{position: 2, fragment: 'ktktk'}]},
    {n: 3, count: 0, entries: []},
    {n: 4, count: 1, entries: [{position: 2, fragment: 'ktktk'}]},
  ]);
  assert.deepStrictEqual(summary(report), [
    'The word is laid at 7 positions.', 'By key length, the positions whose fragment repeats:',
    'n = 2: 1 position: 2', 'n = 3: none', 'n = 4: 1 position: 2']);
});

test('the same report in parts of any size, the line breaks split too', () => {
  const whole = parseReport(example);
  for (const size of [1, 2, 3, 7, 64]) {
    const parser = new ReportParser();
    for (let at = 0; at < example.length; at += size) parser.push(example.slice(at, at + size));
    assert.deepStrictEqual(parser.end(), whole, 'parts of ' + size);
  }
});

test('a fragment holding CR LF continues on the next line', () => {
  const report = parseReport(lines('Mozne klice:', '0: a\r\nb', 'Mozne realne klice:',
                                   'Delka klice = 2:', '0: a\r\nb'));
  assert.deepStrictEqual(report.lengths[0].entries, [{position: 0, fragment: 'a\r\nb'}]);
  assert.strictEqual(report.lengths[0].count, 1);
});

test('edge reports: an empty word, no key lengths, the error line, a cut report', () => {
  const empty = parseReport(lines('Mozne klice:', '0: ', '1: ', 'Mozne realne klice:'));
  assert.strictEqual(empty.candidates, 2);
  assert.deepStrictEqual(empty.lengths, []);
  const outOfMemory = parseReport(dialogue + lines('Mozne klice:', '0: ab',
                                                   'EOutOfMemory: Out of memory'));
  assert.strictEqual(outOfMemory.complete, false);
  assert.strictEqual(outOfMemory.error, 'EOutOfMemory: Out of memory');
  assert.deepStrictEqual(summary(outOfMemory), ['The report ends in EOutOfMemory: Out of memory']);
  const divided = parseReport(lines('Vysledek:', 'EDivByZero: Division by zero'));
  assert.strictEqual(divided.error, 'EDivByZero: Division by zero');
  assert.strictEqual(parseReport('').complete, false);
});

test('a report of a million lines keeps its first entries and counts the rest', () => {
  const many = 1000000;
  const candidates = [];
  for (let i = 0; i < many; i++) candidates.push(i + ': aaaa');
  const listed = block(candidates.slice(0, many - 3));
  const text = lines('Mozne klice:') + block(candidates) +
      lines('Mozne realne klice:', 'Delka klice = 2:') + listed + lines('Delka klice = 3:') + listed;
  // With the word's length known too, as the page knows it.
  for (const wordLength of [null, 4]) {
    const parser = new ReportParser({keep: 3});
    if (wordLength) parser.setLengths(wordLength, null);
    for (let at = 0; at < text.length; at += 1 << 20) parser.push(text.slice(at, at + (1 << 20)));
    const report = parser.end();
    assert.strictEqual(report.candidates, many);
    assert.deepStrictEqual(report.lengths.map((l) => [l.n, l.count, l.entries.length]),
                           [[2, many - 3, 3], [3, many - 3, 3]]);
    assert.strictEqual(summary(report)[2], 'n = 2: 999,997 positions: 0, 1, 2, ...');
  }
});

test('a line longer than the part kept is cut, not held whole', () => {
  const long = 'k'.repeat(1 << 20);
  const parser = new ReportParser();
  parser.push(lines('Mozne klice:', '0: ' + long, 'Mozne realne klice:', 'Delka klice = 2:'));
  for (let i = 0; i < 8; i++) {
    parser.push(i === 0 ? '0: ' + long : long);
    assert.ok(parser.rest.length <= 2 * 4096 + 1, 'held ' + parser.rest.length);
  }
  parser.push('\r\n');
  const report = parser.end();
  assert.strictEqual(report.lengths[0].count, 1);
  assert.strictEqual(report.lengths[0].entries[0].fragment, 'k'.repeat(4096 - 3));
});

test('the picture lays the word under the ciphertext and frames the key kt', () => {
  const {word, ciphertext} = inputLines('apple\r\nwrkizeo\nmore\n');
  assert.deepStrictEqual([word, ciphertext], ['apple', 'wrkizeo']);
  const svg = drawSvg(parseReport(example), word, ciphertext);
  assert.match(svg, /^<svg xmlns="http:\/\/www.w3.org\/2000\/svg"/);
  assert.match(svg, /position 2: key kt \(period 2, 4\)/);
  // Row by row, the characters in their columns: the ciphertext from 0,
  // the word and the key from position 2.
  const cells = {};
  for (const [, x, y, c] of svg.matchAll(/<text x="(\d+)" y="(\d+)"[^>]*>(.)<\/text>/g))
    (cells[y] = cells[y] || []).push([Number(x), c]);
  const rows = Object.values(cells).map((row) => row.map(([x, c]) => (x - 96) / 13 + c).join(' '));
  assert.deepStrictEqual(rows, ['0w 1r 2k 3i 4z 5e 6o', '2a 3p 4p 5l 6e', '2k 3t 4k 5t 6k']);
  // The key's two places in two colours, repeating.
  const colours = [...svg.matchAll(/fill="(#[0-9a-f]+)">[kt]<\/text>/g)].slice(-5).map((m) => m[1]);
  assert.strictEqual(colours[0], colours[2]);
  assert.strictEqual(colours[1], colours[3]);
  assert.notStrictEqual(colours[0], colours[1]);
});

test('codes that XML cannot carry are drawn as pictures, markup escaped', () => {
  const report = parseReport(lines('Mozne klice:', '0: <\u0001&\u0001<', 'Mozne realne klice:',
                                   'Delka klice = 2:', '0: <\u0001&\u0001<'));
  const svg = drawSvg(report, 'ab&de', '\u0000x<y>');
  // eslint-disable-next-line no-control-regex -- no control code may reach the SVG
  assert.ok(!/[\u0000-\u0008\u000b\u000c\u000e-\u001f]/.test(svg));
  assert.match(svg, />&lt;<\/text>/);
  assert.match(svg, />\u2401<\/text>/);
  assert.match(svg, />\u2400<\/text>/);
  // Neither a lone surrogate nor the two noncharacters XML forbids: each
  // a U+FFFD of its own.
  const forbidden = drawSvg(report, 'a\ufffeb', 'x\uffffy\ud800z\udc00');
  assert.ok(!/[\ufffe\uffff]|[\ud800-\udfff]/u.test(forbidden));
  assert.strictEqual((forbidden.match(/>\ufffd<\/text>/g) || []).length, 4);
});

// axe-core cannot tell the contrast of text in an SVG image: each colour
// of the key on the picture's white, by WCAG's formula, at least 4.5:1.
test('the key\'s colours read on white', () => {
  const luminance = (hex) => {
    const [r, g, b] = [1, 3, 5].map((at) => {
      const c = parseInt(hex.slice(at, at + 2), 16) / 255;
      return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
  };
  for (const colour of colours) {
    const ratio = 1.05 / (luminance(colour) + 0.05);
    assert.ok(ratio >= 4.5, colour + ': ' + ratio.toFixed(2));
  }
});

// Reports written by cribscan for inputs that put CR LF and report-like
// text inside fragments, and astral characters before the word.
const crafted = {
  // Word U+018E U+0191 U+00A3, ciphertext "  a": fragments "\r\n9", "\rK", "N".
  input: '\u018e\u0191\u00a3\n  a\n',
  report: lines('Mozne klice:', '0: \r\n9', '1: \rK', '2: N', 'Mozne realne klice:',
                'Delka klice = 2:'),
};

test('a fragment holding CR LF and a report-like line is one entry, once lengths are known',
     () => {
  const parser = new ReportParser();
  parser.setLengths(3, 3);
  parser.push(crafted.report);
  const report = parser.end();
  assert.strictEqual(report.candidates, 3);
  assert.deepStrictEqual(inputLengths(crafted.input, true), {word: 3, text: 3});
  assert.deepStrictEqual(inputLengths('word\nciphert', false), {word: 4, text: null});
  assert.deepStrictEqual(inputLengths('wor', false), {word: null, text: null});
});

test('a kept entry of a 6-letter word takes a crafted "99: " line as its fragment', () => {
  const parser = new ReportParser();
  parser.setLengths(6, 8);
  parser.push(lines('Mozne klice:', '0: ab\r\n99', '1: abcdef', '2: abcdef', '3: abcde',
                    '4: abcd', '5: abc', '6: ab', '7: a', 'Mozne realne klice:',
                    'Delka klice = 2:', '0: ab\r\n99', 'Delka klice = 3:'));
  const report = parser.end();
  assert.strictEqual(report.candidates, 8);
  assert.deepStrictEqual(report.lengths[0], {n: 2, count: 1,
                                             entries: [{position: 0, fragment: 'ab\r\n99'}]});
});

test('a CR LF split between two parts of a long line still ends it', () => {
  const long = '0: ' + 'x'.repeat(10000);
  const parser = new ReportParser();
  parser.push('Mozne klice:\r\n' + long + '\r');
  parser.push('\n1: y\r\nMozne realne klice:\r\n');
  const report = parser.end();
  assert.strictEqual(report.candidates, 2);
  assert.strictEqual(report.complete, true);
});

// The x of each character drawn in the row labelled `label`, by character.
function rowOf(svg, label, nth = 0) {
  const texts = [...svg.matchAll(/<text x="(\d+(?:\.\d+)?)" y="(\d+(?:\.\d+)?)"[^>]*>([^<]*)<\/text>/g)]
      .map((m) => ({x: Number(m[1]), y: Number(m[2]), text: m[3]}));
  const labels = texts.filter((t) => t.text === label);
  const y = labels[nth].y;
  return texts.filter((t) => t.y === y && t.text !== label);
}

test('astral characters take the two cells the program counts them as', () => {
  const report = parseReport(lines('Mozne klice:', ...Array.from({length: 10}, (_, i) => i + ': x'),
                                   'Mozne realne klice:', 'Delka klice = 2:', '4: aaaa'));
  const svg = drawSvg(report, 'abab', '😀😀ababab');
  const cipher = rowOf(svg, 'ciphertext');
  const word = rowOf(svg, 'word');
  assert.deepStrictEqual(cipher.map((c) => c.text), ['😀', 'a', 'b', 'a', 'b', 'a', 'b']);
  // Under the ciphertext's a at position 4, the word's first a.
  assert.strictEqual(word[0].x, cipher[1].x);
  assert.deepStrictEqual(word.map((c) => c.text), ['a', 'b', 'a', 'b']);
});

test('the SVG is well-formed: & < > " in the texts are escaped', () => {
  const report = parseReport(lines('Mozne klice:', '0: &<">', 'Mozne realne klice:',
                                   'Delka klice = 2:', '0: &<">'));
  const svg = drawSvg(report, 'a&b<', 'x&y<"z>');
  assert.doesNotMatch(svg.replace(/&(amp|lt|gt|quot);/g, ''), /[&]|<(?![a-z/])/);
});

test('a report read from a Blob in parts, with the input\'s lengths, keeps its key lengths',
     async () => {
  const report = await readReport(new Blob([example]), {partSize: 5, sizes: {word: 5, text: 7}});
  assert.deepStrictEqual(report, parseReport(example));
});

test('each row\'s label has the room its words take, in either language', () => {
  for (const [code, label] of [['en', 'ciphertext'], ['cs', 'šifrový text']]) {
    setLanguage(code);
    const svg = drawSvg(parseReport(example), 'apple', 'wrkizeo');
    // The label's characters are at most 8 units each, in 13-unit monospace.
    assert.ok(rowOf(svg, label)[0].x >= (label.length + 1) * 8, code);
  }
  setLanguage('en');
});

test('a report stopped while its list is written says it was cut short', () => {
  // The word's length known, the list must run to the key length 4.
  const read = (text) => {
    const parser = new ReportParser();
    parser.setLengths(5, 7);
    parser.push(text);
    return parser.end();
  };
  const whole = read(example);
  assert.strictEqual(whole.cut, false);
  assert.ok(!summary(whole).some((line) => /cut short/.test(line)));
  for (const stop of ['Delka klice = 4:', 'Delka klice = 3:', 'Delka klice = 2:']) {
    const cut = read(example.slice(0, example.indexOf(stop)));
    assert.strictEqual(cut.cut, true, stop);
    assert.match(summary(cut).join(' '), /cut short/, stop);
  }
  // Without the lengths the end cannot be told.
  assert.strictEqual(parseReport(example.slice(0, example.indexOf('Delka klice = 3:'))).cut, false);
});

test('a context row takes an astral character at its edges whole', () => {
  // The window's start or end falls inside a 😀, which takes two cells.
  const cases = [
    ['x😀', 2, 3, [1, 3]],
    ['ab😀c', 1, 3, [1, 4]],
    ['ab', 0, 2, [0, 2]],
    ['😀', 1, 2, [0, 2]],
  ];
  for (const [text, from, to, window] of cases) {
    assert.deepStrictEqual(wholeCharacters(text, from, to), window, text);
  }
  const word = 'a😀b';
  const ciphertext = 'xa😀ba😀ba😀by';
  const report = parseReport(lines('Mozne klice:', '0: x', 'Mozne realne klice:',
                                   'Delka klice = 2:', '5: aaaa'));
  const svg = drawSvg(report, word, ciphertext);
  assert.ok(!svg.includes('\ufffd'), 'no half of an astral character drawn');
});

test('the picture\'s sentences break to fit its drawings\' width, in either language', () => {
  for (const code of ['en', 'cs']) {
    setLanguage(code);
    try {
      const svg = drawSvg(parseReport(example), 'apple', 'wrkizeo');
      const width = Number(svg.match(/viewBox="0 0 (\d+) /)[1]);
      assert.strictEqual(width, 360, code + ': a side panel\'s width for the example');
      const sentences = [...svg.matchAll(/<text x="0" y="\d+"[^>]*>([^<]*)<\/text>/g)]
          .map((m) => m[1]);
      const wide = sentences.filter((line) => line.length * 8 > width);
      assert.deepStrictEqual(wide, [], code + ': lines past the width');
      assert.ok(sentences.length > 7, code + ': a sentence broken in two');
    } finally {
      setLanguage('en');
    }
  }
  assert.deepStrictEqual(brokenLines('a bb ccc dddddddddd e', 6), ['a bb', 'ccc', 'dddddddddd',
                                                                    'e']);
});
