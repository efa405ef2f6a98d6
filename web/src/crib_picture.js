// A picture of cribscan's report, drawn from the lines the program wrote
// and the two lines it was given: for each key length n, the positions
// whose key fragment repeats with period n, and for the first few of them
// the ciphertext with the word laid under it and the fragment's repeating
// key marked. Nothing of the cipher is computed here: every key letter is
// the report's own. A report of any size is read in parts and only its
// first entries are kept, with counts of the rest.
const kCandidatesHeading = 'Mozne klice:';
const kKeptHeading = 'Mozne realne klice:';
const kLengthHeading = /^Delka klice = (\d+):$/;
const kEntry = /^(\d+): /;
const kLongest = 4096;  // the most of a line that is kept

// The report's shape, line by line: how many candidates it lists, and
// under each key length how many entries it has and the first `keep` of
// them. Text is pushed in parts as it is decoded; lines end in CR LF. A
// fragment may hold CR LF itself (key letters below `a` come from
// non-letters): a line that is no entry continues the one before.
export class ReportParser {
  constructor({keep = 4, lengths = 200} = {}) {
    this.keep = keep;
    this.keepLengths = lengths;
    this.rest = '';
    this.part = 'start';  // then 'candidates', 'kept'
    this.report = {candidates: 0, lengths: [], moreLengths: 0, lines: 0,
                   complete: false, error: null};
    this.current = null;  // the key length whose entries follow
    this.last = null;     // the entry a continuation belongs to
  }

  push(text) {
    const all = this.rest ? this.rest + text : text;
    let from = 0;
    for (;;) {
      const end = all.indexOf('\r\n', from);
      if (end < 0) break;
      this.line(all, from, end);
      from = end + 2;
    }
    // Only a line's start counts: a line longer than that is not kept
    // whole while its end is awaited (its last CR may begin the break).
    this.rest = all.length - from > 2 * kLongest
        ? all.slice(from, from + kLongest) + (all.endsWith('\r') ? '\r' : '')
        : all.slice(from);
  }

  end() {
    if (this.rest !== '') this.line(this.rest, 0, this.rest.length);
    this.rest = '';
    return this.report;
  }

  // The line text[from, end): kept as a substring only where it counts.
  line(text, from, end) {
    const report = this.report;
    report.lines++;
    if (this.part === 'candidates') {
      const first = text.charCodeAt(from);
      if (first >= 48 && first <= 57) {
        report.candidates++;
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
    } else if (this.last) {
      this.last.fragment += '\r\n' + line;
    } else {
      this.noteError(line);
    }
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
// breathe between them.
export async function readReport(blob, options = {}) {
  const parser = new ReportParser(options);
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

// One code shown in a cell: control codes as their pictures, the codes
// that XML cannot carry as U+FFFD, the rest as themselves, escaped.
function cell(c) {
  const code = c.charCodeAt(0);
  if (code < 32) return String.fromCharCode(0x2400 + code);
  if (code === 127) return '\u2421';
  if ((code >= 0xd800 && code <= 0xdfff) || code === 0xfffe || code === 0xffff) return '\ufffd';
  return {'<': '&lt;', '>': '&gt;', '&': '&amp;', '"': '&quot;'}[c] || c;
}
const escape = (text) => Array.from(text, cell).join('');

const kCell = 13;          // one character's width in the picture
const kRow = 20;           // one line's height
const kLabel = 96;         // the room for a row's label
const kCells = 48;         // the most characters in a drawn row
const kDrawings = 4;       // the most positions drawn
const kListed = 12;        // the most key lengths listed
// One colour for each place of the key, dark enough to read on white.
export const kColours = ['#b30000', '#00599c', '#006b2e', '#7a2e9e', '#8a5300', '#a3005c'];

const plural = (count, one) => count.toLocaleString('en') + ' ' + one + (count === 1 ? '' : 's');

// What the picture says, as lines of text: also the page's words for it.
export function summary(report) {
  const lines = [];
  if (!report.complete) {
    lines.push(report.error ? 'The report ends in ' + report.error
                            : 'The report has no list of likely keys.');
    return lines;
  }
  lines.push(plural(report.candidates, 'position') + ' of the word.',
             'By key length, the positions whose fragment repeats:');
  for (const length of report.lengths.slice(0, kListed)) {
    const shown = length.entries.map((e) => e.position).join(', ');
    lines.push('n = ' + length.n + ': ' + (length.count === 0 ? 'none'
        : plural(length.count, 'position') + ': ' + shown +
          (length.count > length.entries.length ? ', ...' : '')));
  }
  const more = report.lengths.length - kListed + report.moreLengths;
  if (more > 0) lines.push('and ' + plural(more, 'more key length') + ' (the report has them all)');
  if (report.error) lines.push('The report ends in ' + report.error);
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

// The picture, as the text of an SVG document.
export function drawSvg(report, word, ciphertext) {
  const parts = [];
  let y = 0;
  let width = 480;
  const text = (x, yy, content, extra) => parts.push(
      '<text x="' + x + '" y="' + yy + '"' + (extra || '') + '>' + content + '</text>');
  const said = summary(report);
  y += kRow;
  text(0, y, 'cribscan: key lengths and likely keys', ' font-weight="bold"');
  for (const line of said) {
    y += kRow;
    text(0, y, escape(line));
    width = Math.max(width, line.length * 8);
  }
  for (const drawing of drawings(report)) {
    const n = drawing.periods[0];
    const fragment = Array.from(drawing.fragment);
    const key = fragment.slice(0, n).join('');
    const shown = Math.min(fragment.length, kCells);
    // Two characters of context on each side of the word, where there are.
    const before = Math.min(2, drawing.position);
    const first = drawing.position - before;
    const cipherChars = Array.from(ciphertext.slice(first, drawing.position + shown + 2));
    const wordChars = Array.from(word).slice(0, shown);
    y += kRow * 1.5;
    text(0, y, escape('position ' + drawing.position + ': key ' + key + ' (period ' +
                      drawing.periods.join(', ') + ')' +
                      (fragment.length > shown ? ', its first ' + shown + ' places' : '')),
         ' font-weight="bold"');
    const row = (label, chars, offset, colour) => {
      y += kRow;
      text(0, y, label, ' fill="#333"');
      chars.forEach((c, i) => {
        const x = kLabel + (offset + i) * kCell;
        text(x, y, escape(c), colour ? ' fill="' + colour(i) + '"' : '');
      });
      width = Math.max(width, kLabel + (offset + chars.length + 1) * kCell);
    };
    if (cipherChars.length) row('ciphertext', cipherChars, 0);
    row('word', wordChars, before);
    // The repeating key: each place of the period in its own colour, and
    // its first turn framed.
    row('key', fragment.slice(0, shown), before, (i) => kColours[(i % n) % kColours.length]);
    parts.push('<rect x="' + (kLabel + before * kCell - 3) + '" y="' + (y - 14) +
               '" width="' + (Math.min(n, shown) * kCell + 2) + '" height="' + (kRow - 2) +
               '" fill="none" stroke="#b30000" stroke-width="1.5"/>');
  }
  y += kRow / 2;
  const description = escape(said.join(' '));
  // Its size in em: the picture grows with the text around it.
  const em = (size) => (Math.ceil(size) / 13).toFixed(2) + 'em';
  return '<svg xmlns="http://www.w3.org/2000/svg" role="img" aria-labelledby="crib-title" ' +
      'width="' + em(width) + '" height="' + em(y) + '" viewBox="0 0 ' +
      Math.ceil(width) + ' ' + Math.ceil(y) + '" font-family="monospace" font-size="13">' +
      '<title id="crib-title">' + description + '</title>' +
      '<rect width="100%" height="100%" fill="#fff"/>' + parts.join('') + '</svg>';
}
