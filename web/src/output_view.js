// The view of a file or text run's output: whatever its size and bytes,
// at most kViewLines lines of the start and of the end, each cut at
// kViewColumns characters, so that laying it out costs the same for any
// output; the download holds it all. Control codes show as a terminal
// echoes them (caret notation: U+0016 as ^V, DEL as ^?, and U+0080 to
// U+009F as M-^@ to M-^_); CR LF and LF break the line, a tab stays a tab.
import {say} from './language.js';

export const kViewLines = 200;
export const kViewColumns = 240;

// The visible form of one code of decoded output.
export function visibleCode(c) {
  const code = c.codePointAt(0);
  if (code === 9) return c;
  if (code < 0x20) return '^' + String.fromCharCode(code + 0x40);
  if (code === 0x7f) return '^?';
  if (code >= 0x80 && code < 0xa0) return 'M-^' + String.fromCharCode(code - 0x40);
  return c;
}

// The first `count` lines of `text` (the last ones if `fromEnd`), each in
// its visible form and cut at kViewColumns.
function visibleLines(text, count, fromEnd) {
  let lines = text.split('\n');
  lines = fromEnd ? lines.slice(-count) : lines.slice(0, count);
  return lines.map((line) => {
    if (line.endsWith('\r')) line = line.slice(0, -1);
    let shown = '';
    let columns = 0;
    for (const c of line) {
      if (columns === kViewColumns) {
        shown += ' [...]';
        break;
      }
      shown += visibleCode(c);
      columns++;
    }
    return shown;
  });
}

// The view's text of an output of `size` bytes: `head` is its first bytes,
// `tail` the last of those after them.
export function viewText(head, tail, size) {
  const decoder = new TextDecoder();
  const gap = say('viewGap', size);
  let lines;
  if (head.length + tail.length === size) {
    const all = new Uint8Array(size);
    all.set(head);
    all.set(tail, head.length);
    const text = decoder.decode(all).replace(/\r?\n$/, '');
    lines = text.split('\n');
    if (lines.length <= 2 * kViewLines) {
      lines = visibleLines(text, lines.length, false);
    } else {
      lines = visibleLines(text, kViewLines, false).concat(
          [gap], visibleLines(text, kViewLines, true));
    }
  } else {
    // The tail starts where a line of the output may be half-way.
    const rest = decoder.decode(tail).replace(/^[^\n]*\n?/, '');
    lines = visibleLines(decoder.decode(head), kViewLines, false).concat(
        [gap], rest ? visibleLines(rest.replace(/\r?\n$/, ''), kViewLines, true) : []);
  }
  return lines.join('\n');
}

// The view as a slice of the page's state (page_view.js): the bytes it
// shows, or none, its gap said in the page's language.
export class OutputView {
  #view;

  constructor(view, element) {
    this.#view = view;
    view.keep('output', (shown) => {
      element.textContent = shown ? viewText(shown.head, shown.tail, shown.size) : '';
    }, null);
  }

  clear() {
    this.#view.set('output', null);
  }

  show(head, tail, size) {
    this.#view.set('output', {head, tail, size});
  }
}
