// A picture of cribscan's report, drawn from the lines the program wrote
// and the two lines it was given: for each key length n, the positions
// whose key fragment repeats with period n, and for the first few of them
// the ciphertext with the word laid under it and the fragment's repeating
// key marked. Nothing of the cipher is computed here: every key letter is
// the report's own. A report of any size is read in parts and only its
// first entries are kept, with counts of the rest.
import {brokenLines} from './broken_lines.js';
import {say} from './language.js';

const kCandidatesHeading = 'Mozne klice:';
const kKeptHeading = 'Mozne realne klice:';
const kLengthHeading = /^Delka klice = (\d+):$/;
const kEntry = /^(\d+): /;
const kLongest = 4096;  // the most of a line that is kept

// The report's shape, line by line: how many candidates it lists, and
// under each key length how many entries it has and the first `keep` of
// them. Text is pushed in parts as it is decoded; lines end in CR LF. A
// fragment may hold CR LF itself (key letters below `a` come from
// non-letters), and then text shaped like report lines: once the word's
// and the ciphertext's lengths are known (`setLengths`, in the program's
// 16-bit codes, as JavaScript counts them), each entry takes exactly the
// codes its fragment has, min(word, ciphertext - position), and what
// follows its CR LF before that belongs to it. Until then, a line that is
// no entry continues the one before.
export class ReportParser {
  constructor({keep = 4, lengths = 200} = {}) {
    this.keep = keep;
    this.keepLengths = lengths;
    this.rest = '';
    this.dropped = 0;     // the codes of the pending line not kept
    this.part = 'start';  // then 'candidates', 'kept'
    this.report = {candidates: 0, lengths: [], moreLengths: 0, lines: 0,
                   complete: false, cut: false, error: null};
    this.lastLength = 1;  // the last key length whose heading was read
    this.current = null;  // the key length whose entries follow
    this.last = null;     // the entry a continuation belongs to
    this.word = null;
    this.text = null;
    this.open = null;     // the entry whose fragment goes on: {left}
  }

  // The word's length and the ciphertext's (null where it is not known
  // whole).
  setLengths(word, text) {
    this.word = word;
    this.text = text;
  }

  push(text) {
    const all = this.rest ? this.rest + text : text;
    let from = 0;
    for (;;) {
      const end = all.indexOf('\r\n', from);
      if (end < 0) break;
      this.line(all, from, end, this.dropped + end - from);
      this.dropped = 0;
      from = end + 2;
    }
    // Only a line's start is kept while its end is awaited, and its last
    // CR, which may begin the break.
    const pending = all.length - from;
    if (pending > 2 * kLongest) {
      const cr = all.endsWith('\r') ? '\r' : '';
      this.dropped += pending - kLongest - cr.length;
      this.rest = all.slice(from, from + kLongest) + cr;
    } else {
      this.rest = all.slice(from);
    }
  }

  end() {
    if (this.rest !== '') this.line(this.rest, 0, this.rest.length, this.dropped + this.rest.length);
    this.rest = '';
    this.dropped = 0;
    // The list runs through every key length shorter than the word: one
    // that stops before (a run stopped while writing it) is cut short.
    const report = this.report;
    report.cut = report.complete && this.word !== null && this.lastLength < this.word - 1;
    return report;
  }

  // How many codes the fragment of the entry numbered `position` has, where
  // that is known.
  fragmentLength(position) {
    if (this.word === null) return null;
    if (this.part === 'kept') return this.word;
    if (this.text === null) return null;
    return Math.max(0, Math.min(this.word, this.text - position));
  }

  // The line text[from, end), `length` codes long in all: kept as a
  // substring only where it counts.
  line(text, from, end, length) {
    const report = this.report;
    report.lines++;
    if (this.open) {
      // The rest of a fragment, after a CR LF of its own.
      this.open.left -= 2 + length;
      if (this.last) this.last.fragment += '\r\n' + text.slice(from, Math.min(end, from + kLongest));
      if (this.open.left <= 0) this.open = null;
      return;
    }
    const first = text.charCodeAt(from);
    if (this.part === 'candidates') {
      if (first >= 48 && first <= 57) {
        report.candidates++;
        this.openEntry(text, from, end, length);
        return;
      }
      if (end - from !== kKeptHeading.length || !text.startsWith(kKeptHeading, from)) {
        if (first === 69) this.noteError(text.slice(from, end));  // E...: the error line
        return;
      }
      this.part = 'kept';
      report.complete = true;
      return;
    }
    const line = text.slice(from, Math.min(end, from + kLongest));
    if (this.part === 'start') {
      if (line === kCandidatesHeading) this.part = 'candidates';
      else this.noteError(line);
      return;
    }
    const heading = kLengthHeading.exec(line);
    if (heading) {
      this.last = null;
      this.lastLength = Number(heading[1]);
      if (report.lengths.length < this.keepLengths) {
        this.current = {n: Number(heading[1]), count: 0, entries: []};
        report.lengths.push(this.current);
      } else {
        this.current = null;
        report.moreLengths++;
      }
      return;
    }
    const entry = kEntry.exec(line);
    if (entry && this.current) {
      this.current.count++;
      this.last = null;
      if (this.current.entries.length < this.keep) {
        this.last = {position: Number(entry[1]), fragment: line.slice(entry[0].length)};
        this.current.entries.push(this.last);
      }
      this.openEntry(text, from, end, length);
    } else if (this.last && this.word === null) {
      this.last.fragment += '\r\n' + line;
    } else {
      this.noteError(line);
    }
  }

  // An entry whose fragment is longer than its line goes on after it.
  openEntry(text, from, end, length) {
    const entry = kEntry.exec(text.slice(from, Math.min(end, from + 24)));
    if (!entry) return;
    const want = this.fragmentLength(Number(entry[1]));
    if (want !== null && length - entry[0].length < want)
      this.open = {left: want - (length - entry[0].length)};
  }

// The error line the program ends with when a run fails (its class
  // name begins with E and is followed by ": ").
  noteError(line) {
    if (/^E[A-Za-z]+: /.test(line)) this.report.error = line;
  }
}

export function parseReport(text, options) {
  const parser = new ReportParser(options);
  parser.push(text);
  return parser.end();
}

// Reads a report from a Blob in parts of `size` bytes, letting the page
// breathe between them; `sizes` are the input's lengths, as setLengths
// takes them.
export async function readReport(blob, options = {}) {
  const parser = new ReportParser(options);
  if (options.sizes) parser.setLengths(options.sizes.word, options.sizes.text);
  const decoder = new TextDecoder();
  const size = options.partSize || (1 << 20);
  for (let at = 0; at < blob.size; at += size) {
    const bytes = new Uint8Array(await blob.slice(at, at + size).arrayBuffer());
    parser.push(decoder.decode(bytes, {stream: true}));
    if (options.onProgress) options.onProgress(Math.min(at + size, blob.size), blob.size);
  }
  parser.push(decoder.decode());
  return parser.end();
}

// The word and the ciphertext from the start of the input: its first two
// lines, each ended by LF or CR LF. The ciphertext may be cut short.
export function inputLines(text) {
  const lines = text.split('\n', 2).map((line) => line.replace(/\r$/, ''));
  return {word: lines[0] || '', ciphertext: lines[1] || ''};
}

// The program counts positions in 16-bit codes, so the picture has a cell
// for each: a character beyond them (a surrogate pair) stands in its first
// cell, and its second is left empty.
const isHigh = (code) => code >= 0xd800 && code <= 0xdbff;
const isLow = (code) => code >= 0xdc00 && code <= 0xdfff;

// The window [from, to) of `text` widened where an edge falls inside an
// astral character, so that it takes the character whole.
export function wholeCharacters(text, from, to) {
  if (from > 0 && isLow(text.charCodeAt(from)) && isHigh(text.charCodeAt(from - 1))) from--;
  if (to < text.length && isHigh(text.charCodeAt(to - 1)) && isLow(text.charCodeAt(to))) to++;
  return [from, to];
}

export function unitCells(text) {
  const cells = [];
  for (let at = 0; at < text.length; at++) {
    const code = text.charCodeAt(at);
    const next = text.charCodeAt(at + 1);
    if (code >= 0xd800 && code <= 0xdbff && next >= 0xdc00 && next <= 0xdfff) {
      cells.push(text.slice(at, at + 2), '');
      at++;
    } else {
      cells.push(text[at]);
    }
  }
  return cells;
}

// The lengths of the word and of the ciphertext the program read, from
// the start of its input (`whole` if that is all of it); the ciphertext's
// is null while its line is cut short.
export function inputLengths(text, whole) {
  const lines = text.split('\n', 3);
  if (lines.length < 2 && !whole) return {word: null, text: null};
  const {word, ciphertext} = inputLines(text);
  return {word: word.length, text: lines.length === 3 || whole ? ciphertext.length : null};
}

// One code shown in a cell: control codes as their pictures, the codes
// that XML cannot carry as U+FFFD, the rest as themselves, escaped.
function cell(c) {
  if (c.length === 2) return c;
  const code = c.charCodeAt(0);
  if (code < 32) return String.fromCharCode(0x2400 + code);
  if (code === 127) return '\u2421';
  if ((code >= 0xd800 && code <= 0xdfff) || code === 0xfffe || code === 0xffff) return '\ufffd';
  return {'<': '&lt;', '>': '&gt;', '&': '&amp;', '"': '&quot;'}[c] || c;
}
export const escape = (text) => unitCells(text).map(cell).join('');

const kCell = 13;          // one character's width in the picture
const kRow = 20;           // one line's height
const kLabel = 96;         // the least room for a row's label
const kLabelChar = 8;      // a label's character, in the picture's monospace

// The room the rows' labels need in the page's language.
export function labelRoom(labels, least) {
  return Math.max(least, (Math.max(...labels.map((label) => label.length)) + 1) * kLabelChar);
}
const kCells = 48;         // the most characters in a drawn row
const kDrawings = 4;       // the most positions drawn
const kListed = 12;        // the most key lengths listed
// One colour for each place of the key, dark enough to read on white.
export const kColours = ['#b30000', '#00599c', '#006b2e', '#7a2e9e', '#8a5300', '#a3005c'];

// What the picture says, as lines of text: also the page's words for it.
export function summary(report) {
  const lines = [];
  if (!report.complete) {
    lines.push(report.error ? say('cribEndsIn', report.error) : say('cribNoList'));
    return lines;
  }
  lines.push(say('cribPositions', report.candidates), say('cribByLength'));
  for (const length of report.lengths.slice(0, kListed)) {
    const shown = length.entries.map((e) => e.position).join(', ');
    lines.push(length.count === 0 ? 'n = ' + length.n + ': ' + say('cribNone') :
        say('cribLength', length.n, length.count, shown, length.count > length.entries.length));
  }
  const more = report.lengths.length - kListed + report.moreLengths;
  if (more > 0) lines.push(say('cribMoreLengths', more));
  if (report.cut) lines.push(say('cribCut'));
  if (report.error) lines.push(say('cribEndsIn', report.error));
  return lines;
}

// The first few positions, each with the key lengths it repeats with.
function drawings(report) {
  const chosen = [];
  for (const length of report.lengths) {
    for (const entry of length.entries) {
      const same = chosen.find((d) => d.position === entry.position);
      if (same) {
        same.periods.push(length.n);
      } else if (chosen.length < kDrawings) {
        chosen.push({position: entry.position, fragment: entry.fragment, periods: [length.n]});
      }
    }
  }
  return chosen;
}

const kLeastWidth = 360;   // the picture's least width: a side panel's
const kSentenceChar = 8;   // a sentence's character, in the picture's monospace

// How wide the drawings of `report`'s first positions are, their labels'
// room given: the picture's width, and the width its sentences break at.
function drawingsWidth(report, room) {
  let width = kLeastWidth;
  for (const drawing of drawings(report)) {
    const cells = Math.min(unitCells(drawing.fragment).length, kCells) + 4 + 1;
    width = Math.max(width, room + cells * kCell);
  }
  return width;
}

// The picture, as the text of an SVG document.
export function drawSvg(report, word, ciphertext) {
  const parts = [];
  let y = 0;
  const room = labelRoom(say('cribRows'), kLabel);
  let width = drawingsWidth(report, room);
  const columns = Math.floor(width / kSentenceChar);
  const text = (x, yy, content, extra) => parts.push(
      '<text x="' + x + '" y="' + yy + '"' + (extra || '') + '>' + content + '</text>');
  const said = summary(report);
  // Its sentences broken at the picture's width, so that no line of it
  // runs past a side panel the drawings fit in.
  const sentence = (line, extra) => {
    for (const piece of brokenLines(line, columns)) {
      y += kRow;
      text(0, y, escape(piece), extra);
      width = Math.max(width, piece.length * kSentenceChar);
    }
  };
  sentence(say('cribTitle'), ' font-weight="bold"');
  for (const line of said) sentence(line);
  for (const drawing of drawings(report)) {
    const n = drawing.periods[0];
    const fragment = unitCells(drawing.fragment);
    const key = fragment.slice(0, n).join('');
    const shown = Math.min(fragment.length, kCells);
    // Two characters of context on each side of the word, where there are,
    // each edge taking an astral character whole.
    const [first, last] = wholeCharacters(ciphertext, Math.max(0, drawing.position - 2),
                                          drawing.position + shown + 2);
    const before = drawing.position - first;
    const cipherChars = unitCells(ciphertext.slice(first, last));
    const wordChars = unitCells(word).slice(0, shown);
    y += kRow / 2;
    sentence(say('cribDrawing', drawing.position, key, drawing.periods.join(', '),
                 fragment.length > shown ? shown : 0), ' font-weight="bold"');
    const row = (label, chars, offset, colour) => {
      y += kRow;
      text(0, y, escape(label), ' fill="#333"');
      chars.forEach((c, i) => {
        if (c === '') return;
        const x = room + (offset + i) * kCell;
        text(x, y, escape(c), colour ? ' fill="' + colour(i) + '"' : '');
      });
      width = Math.max(width, room + (offset + chars.length + 1) * kCell);
    };
    const [cipherLabel, wordLabel, keyLabel] = say('cribRows');
    if (cipherChars.length) row(cipherLabel, cipherChars, 0);
    row(wordLabel, wordChars, before);
    // The repeating key: each place of the period in its own colour, and
    // its first turn framed.
    row(keyLabel, fragment.slice(0, shown), before, (i) => kColours[(i % n) % kColours.length]);
    parts.push('<rect x="' + (room + before * kCell - 3) + '" y="' + (y - 14) +
               '" width="' + (Math.min(n, shown) * kCell + 2) + '" height="' + (kRow - 2) +
               '" fill="none" stroke="#b30000" stroke-width="1.5"/>');
  }
  y += kRow / 2;
  const description = escape(said.join(' '));
  // Its size in em: the picture grows with the text around it.
  const em = (size) => (Math.ceil(size) / 13).toFixed(2) + 'em';
  return '<svg xmlns="http://www.w3.org/2000/svg" role="img" aria-labelledby="crib-title" ' +
      'width="' + em(width) + '" height="' + em(y) + '" viewBox="0 0 ' +
      Math.ceil(width) + ' ' + Math.ceil(y) + '">' +
      '<title id="crib-title">' + description + '</title>' +
      // The type's size on a group, not on the picture: the picture's em is
      // then the page's, and it grows with the text around it.
      '<g font-family="monospace" font-size="13"><rect width="100%" height="100%" fill="#fff"/>' +
      parts.join('') + '</g></svg>';
}
