// The picture of shiftenc's and wheeldec's rule, a column for each of the
// first characters of the text: the character, the key character laid
// under it by the README's rules, the shift that key character stands
// for, and the result, taken from the output the program wrote, never
// worked out here. In shiftenc every character takes the next key
// character; in wheeldec blanks and line breaks take none, so the key
// runs on across them.
import {escape, labelRoom} from './crib_picture.js';
import {say} from './language.js';
import {visibleCode} from './output_view.js';

// The most columns drawn: a screenful, whatever the text's length.
export const kRuleColumns = 40;

// A line as the program reads it: a CR is dropped, and the code 26 ends
// the line before it.
function readLines(input) {
  return input.split('\n').map((line) => line.replace(/\r/g, '').split('\x1a')[0]);
}

const isLower = (code) => code >= 97 && code <= 122;
const isUpper = (code) => code >= 65 && code <= 90;
const lowered = (code) => (isUpper(code) ? code + 32 : code);

// shiftenc's shift: the key code's low byte, less 97, as a signed byte.
export function shiftencShift(keyCode) {
  const d = (lowered(keyCode) - 97) & 0xff;
  return d >= 128 ? d - 256 : d;
}

// wheeldec's shift: a letter's place in the alphabet, 0 for any other code.
export function wheeldecShift(keyCode) {
  if (isUpper(keyCode)) return keyCode - 65;
  if (isLower(keyCode)) return keyCode - 97;
  return 0;
}

// What a program does to one code under one key code, as the program does
// it: {result, how}, `how` the part of the rule that applied:
//   'straight' a letter that stays within its alphabet,
//   'wraps'    a letter that goes round it (shiftenc past z, wheeldec
//              back before a or A),
//   'less26'   shiftenc: any other code whose sum lies above z loses 26,
//   'moves'    any other code, moved without wrapping.
// Codes are 16-bit and wrap as such (a tab under `z` in wheeldec is U+FFF0).
export function appliedRule(program, code, keyCode) {
  if (program === 'shiftenc') {
    const c = lowered(code);
    const sum = c + shiftencShift(keyCode);
    const above = sum > 122;
    const result = (sum - (above ? 26 : 0)) & 0xffff;
    if (isLower(c)) return {result, how: above ? 'wraps' : 'straight'};
    return {result, how: above ? 'less26' : 'moves'};
  }
  const moved = (code - wheeldecShift(keyCode)) & 0xffff;
  const first = isUpper(code) ? 65 : isLower(code) ? 97 : null;
  if (first === null) return {result: moved, how: 'moves'};
  const wraps = moved < first;
  return {result: wraps ? moved + 26 : moved, how: wraps ? 'wraps' : 'straight'};
}

// Whether what follows the result's heading is the frame's error line in
// place of a result: a result is the text's codes and CR LF, the error
// line a class, ": ", its message and CR LF, the output's last line.
function isErrorLine(rest, textLength) {
  return rest.length !== textLength + 2 && /^E[A-Za-z]+: [^\r\n]*\r\n$/.test(rest);
}

// The text, key and result of a run, from its input and output (both
// decoded); null where the program wrote no result.
function runParts(program, input, output) {
  const lines = readLines(input);
  const key = lines[0] || '';
  if (program === 'shiftenc') {
    const heading = output.indexOf('Vysledek:\r\n');
    if (heading < 0) return null;
    const text = lines[1] || '';
    const result = output.slice(heading + 'Vysledek:\r\n'.length);
    if (isErrorLine(result, text.length)) return null;
    return {key, text, result: result.slice(0, text.length)};
  }
  const heading = output.indexOf('output:\r\n');
  if (heading < 0) return null;
  // The lines up to the first empty one, each with CR LF after it.
  let text = '';
  for (const line of lines.slice(1)) {
    if (line === '') break;
    text += line + '\r\n';
  }
  const result = output.slice(heading + 'output:\r\n'.length);
  if (isErrorLine(result, text.length)) return null;
  return {key, text, result: result.slice(0, text.length)};
}

// The columns of the picture: {text, key, shift, how, result, letters}
// each, key, shift and how (appliedRule's) null where the character takes
// no key character, and
// `letters` [key letter, text letter] (0 to 25) where both are letters,
// the cell of the 26 x 26 table. With `total`, the text's length; null
// where the program wrote no result.
export function ruleColumns(program, input, output, most = kRuleColumns) {
  const parts = runParts(program, input, output);
  if (!parts || (parts.key === '' && parts.text !== '' && program === 'shiftenc')) return null;
  const {key, text, result} = parts;
  const columns = [];
  let keyAt = 0;
  // One Enter is one column: wheeldec's text is its lines, each with the
  // CR LF it writes after it.
  const lineBreaks = program === 'wheeldec' ? text.split('\r\n').length - 1 : 0;
  for (let i = 0; i < text.length && columns.length < most; i++) {
    const code = text.charCodeAt(i);
    if (code === 13 && text[i + 1] === '\n') {
      columns.push({text: '\r\n', key: null, shift: null, how: null,
                    result: result.slice(i, i + 2), letters: null});
      i++;
      continue;
    }
    const column = {text: text[i], key: null, shift: null, how: null, result: result[i] ?? '',
                    letters: null};
    const takesKey = program === 'shiftenc' || (code !== 32 && code !== 13 && code !== 10);
    if (takesKey && key.length) {
      const keyChar = key[keyAt % key.length];
      keyAt++;
      const keyCode = keyChar.charCodeAt(0);
      column.key = keyChar;
      column.shift = program === 'shiftenc' ? shiftencShift(keyCode) : wheeldecShift(keyCode);
      column.how = appliedRule(program, code, keyCode).how;
      const textLetter = program === 'shiftenc' ? lowered(code) : code;
      const keyLetter = lowered(keyCode);
      if ((isLower(textLetter) || isUpper(textLetter)) && isLower(keyLetter)) {
        column.letters = [keyLetter - 97, lowered(textLetter) - 97];
      }
    }
    columns.push(column);
  }
  return {columns, total: text.length - lineBreaks};
}

// A character as the words and the picture show it, quoted as the
// language quotes; a blank that is a column's result (`given`) in the form
// the sentence gives it.
function shown(c, given = false) {
  if (c === ' ') return say(given ? 'aBlankGiven' : 'aBlank');
  if (c === '\r\n') return say('aLineBreak');
  return say('quoted', Array.from(c, visibleCode).join(''));
}

// One column in words, for the live region.
export function stepWords(column) {
  if (column.key === null) return say('takesNoKey', shown(column.text), shown(column.result));
  return say('underKey', shown(column.text), shown(column.key), column.shift, column.how,
             shown(column.result, true));
}

// The letter a row or column of the table stands for.
export const tableLetter = (place) => String.fromCharCode(97 + place);

const kCell = 26;
const kLabel = 64;
const kRowHeight = 24;

// The picture as SVG, the column `current` (if any) framed.
export function drawRuleSvg(program, {columns, total}, current = -1) {
  const parts = [];
  const cellText = (c) => (c === ' ' ? '\u2423' : c === '\r\n' ? '\u21b5'
      : escape(Array.from(c, visibleCode).join('')));
  const labels = say('ruleRows');
  const room = labelRoom(labels, kLabel);
  const rows = [(column) => column.text, (column) => column.key ?? '',
                (column) => (column.shift === null ? '' : String(column.shift)),
                (column) => column.result];
  rows.forEach((of, row) => {
    const label = escape(labels[row]);
    const y = kRowHeight * (row + 2);
    parts.push('<text x="0" y="' + y + '" fill="#333">' + label + '</text>');
    columns.forEach((column, i) => {
      const content = of(column);
      if (content === '') return;
      const size = content.length > 2 ? ' font-size="9"' : '';
      parts.push('<text x="' + (room + i * kCell + kCell / 2) + '" y="' + y +
                 '" text-anchor="middle"' + size + '>' + cellText(content) + '</text>');
    });
  });
  if (current >= 0 && current < columns.length) {
    parts.push('<rect x="' + (room + current * kCell + 1) + '" y="' + (kRowHeight + 6) +
               '" width="' + (kCell - 2) + '" height="' + (kRowHeight * 4 + 2) +
               '" fill="none" stroke="#b30000" stroke-width="2"/>');
  }
  const said = say('ruleTitleSvg', program, columns.length, total);
  const width = room + Math.max(columns.length, 8) * kCell;
  const height = kRowHeight * 6.5;
  const heading = say('ruleHeadingSvg', program, columns.length, total);
  parts.unshift('<text x="0" y="' + kRowHeight + '" font-weight="bold">' + escape(heading) +
                '</text>');
  const em = (size) => (size / 13).toFixed(2) + 'em';
  return '<svg xmlns="http://www.w3.org/2000/svg" role="img" aria-labelledby="rule-title" ' +
      'width="' + em(width) + '" height="' + em(height) + '" viewBox="0 0 ' + width + ' ' +
      height + '"><title id="rule-title">' + escape(said) + '</title>' +
      // The type's size on a group, not on the picture: the picture's em is
      // then the page's, and it grows with the text around it.
      '<g font-family="monospace" font-size="13"><rect width="100%" height="100%" fill="#fff"/>' +
      parts.join('') + '</g></svg>';
}

// The letter in the table's cell of key letter `row` and text letter
// `column`: what shiftenc makes of it, or what wheeldec makes it back into.
export function tableCell(program, row, column) {
  const place = program === 'shiftenc' ? column + row : column - row + 26;
  return tableLetter(place % 26);
}
