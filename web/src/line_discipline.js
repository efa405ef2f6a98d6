// What a Linux terminal's line discipline does for a program that reads
// lines (canonical mode, as `stty sane iutf8` sets it), with no terminal
// inside: keys go in through `type(data)`, and out come the echo (`echo`),
// each finished line (`hand`), Ctrl-C (`interrupt`) and Ctrl-S/Ctrl-Q
// (`flow`). The keys that act are Linux's:
//
// - Enter (CR or LF) hands the line over, with its LF;
// - Ctrl-D hands over what stands so far; at the start of a line it is the
//   end of input, and here for good, as from a pipe, so that a dialogue
//   ends: nothing typed after it is echoed or handed over;
// - Backspace (DEL), Ctrl-U and Ctrl-W erase a character, the line and a
//   word; Ctrl-V takes the next key as it is; Ctrl-R types the line again;
// - Ctrl-C and Ctrl-\ end the run; Ctrl-S holds the output and the echo
//   until Ctrl-Q.
//
// Every other code, typed or pasted, goes into the line and is echoed,
// control codes as ^X (ESC as ^[) and a tab as a tab. Erasing takes back
// the columns the terminal drew: two for a wide character or a ^X, and
// for a combining one none, so the character before it is drawn again
// without it.
import {columnsOf} from './char_width.js';

const kEnd = '\x04';
const kErase = '\x7f';
const kKill = '\x15';
const kWordErase = '\x17';
const kLiteralNext = '\x16';
const kReprint = '\x12';
const kInterrupts = new Set(['\x03', '\x1c']);
const kStop = '\x13';
const kStart = '\x11';

export function isControl(c) {
  const code = c.codePointAt(0);
  return code < 0x20 || code === 0x7f;
}

// How a code is echoed: a control code other than the tab as ^X.
export function echoOf(c) {
  if (c === '\t' || !isControl(c)) return c;
  return '^' + String.fromCharCode(c.charCodeAt(0) ^ 0x40);
}

// Whether Ctrl-W counts `c` as part of a word. Linux asks of the first
// byte of its UTF-8 form whether it is a Latin-1 letter or digit: every
// character past ASCII is, but for those led by 0xD7 (U+05C0 to U+05FF).
function isWordCode(c) {
  const code = c.codePointAt(0);
  if (code < 0x80) return /[0-9A-Za-z_]/.test(c);
  return !(code >= 0x5c0 && code < 0x600);
}

export class LineDiscipline {
  // `echo(text)` draws, `hand(bytes)` takes a line (an empty one is the end
  // of input), `interrupt(key, echo)` ends the run and draws `echo`, `flow(stopped)` holds or lets
  // go the program's output. `columns(codePoint)` is the terminal's width.
  constructor({echo, hand, interrupt, flow = () => {}, columns = columnsOf}) {
    this.draw = echo;
    this.handBytes = hand;
    this.interrupt = interrupt;
    this.flow = flow;
    this.columns = columns;
    this.encoder = new TextEncoder();
    this.decoder = new TextDecoder();
    this.line = [];
    this.ended = false;
    this.stopped = false;
    this.literalNext = false;
    // The cursor's column, and where the line being typed began on it.
    this.column = 0;
    this.lineColumn = 0;
    this.pending = '';
    this.held = '';
  }

  // The columns `c` takes as echoed.
  width(c) {
    if (c === '\t') return 0;
    if (isControl(c)) return 2;
    return this.columns(c.codePointAt(0));
  }

  // Follows the cursor over `text`, drawn by the program or echoed.
  advance(text) {
    for (const c of text) {
      // As on Linux, a line break also moves where the line began.
      if (c === '\r' || c === '\n') this.column = this.lineColumn = 0;
      else if (c === '\t') this.column = (this.column | 7) + 1;
      else if (c === '\b') this.column = Math.max(0, this.column - 1);
      else if (!isControl(c)) this.column += this.columns(c.codePointAt(0));
    }
  }

  // What the program wrote to the terminal, so that a tab typed after its
  // prompt is erased from the right column. Only the last line counts.
  noteOutput(bytes) {
    let from = bytes.length;
    while (from > 0 && bytes[from - 1] !== 0x0a && bytes[from - 1] !== 0x0d) from--;
    if (from > 0) {
      this.column = 0;
      this.decoder = new TextDecoder();
    }
    this.advance(this.decoder.decode(bytes.subarray(from), {stream: true}));
  }

  echo(text) {
    this.advance(text);
    this.pending += text;
  }

  flush() {
    if (!this.pending) return;
    if (this.stopped) {
      this.held += this.pending;
    } else {
      this.draw(this.pending);
    }
    this.pending = '';
  }

  put(c) {
    if (!this.line.length) this.lineColumn = this.column;
    this.line.push(c);
    this.echo(echoOf(c));
  }

  handLine() {
    this.flush();
    const text = this.line.join('');
    this.line = [];
    this.handBytes(this.encoder.encode(text));
  }

  // Takes back the line's last character from the screen and the line.
  eraseOne() {
    const c = this.line.pop();
    if (c === undefined) return;
    if (c === '\t') {
      // Back to where the tab began: the columns since the tab before it,
      // or since the line began.
      let columns = 0;
      let afterTab = false;
      for (let at = this.line.length - 1; at >= 0; at--) {
        if (this.line[at] === '\t') {
          afterTab = true;
          break;
        }
        columns += this.width(this.line[at]);
      }
      if (!afterTab) columns += this.lineColumn;
      this.echo('\b'.repeat(Math.min(8 - (columns & 7), this.column)));
      return;
    }
    const width = this.width(c);
    if (width) {
      this.echo('\b \b'.repeat(width));
      return;
    }
    // A combining code: the character it joined is drawn again, with the
    // marks that stay.
    let base = this.line.length;
    while (base > 0 && this.width(this.line[base - 1]) === 0 && this.line[base - 1] !== '\t')
      base--;
    if (base === 0) return;
    const cluster = this.line.slice(base - 1);
    this.echo('\b'.repeat(this.width(cluster[0])) + cluster.map(echoOf).join(''));
  }

  eraseWord() {
    let seenWord = false;
    while (this.line.length) {
      const c = this.line[this.line.length - 1];
      if (isWordCode(c)) seenWord = true;
      else if (seenWord) break;
      this.eraseOne();
    }
  }

  reprint() {
    this.echo('^R\r\n');
    this.echo(this.line.map(echoOf).join(''));
  }

  setStopped(stopped) {
    if (this.stopped === stopped) return;
    this.flush();
    this.stopped = stopped;
    this.flow(stopped);
    if (!stopped && this.held) {
      const held = this.held;
      this.held = '';
      this.draw(held);
    }
  }

  type(data) {
    for (let c of data) {
      if (this.ended) break;
      if (this.literalNext) {
        // Drawn over the ^ that stood for it.
        this.literalNext = false;
        this.put(c);
        continue;
      }
      if (c === kStop) {
        this.setStopped(true);
        continue;
      }
      if (c === kStart) {
        this.setStopped(false);
        continue;
      }
      if (kInterrupts.has(c)) {
        // Its echo is drawn by whoever ends the run, after the output it
        // drops.
        this.setStopped(false);
        this.ended = true;
        this.flush();
        this.advance(echoOf(c));
        this.interrupt(c, echoOf(c));
        break;
      }
      if (c === '\r') c = '\n';
      if (c === '\n') {
        this.echo('\r\n');
        this.line.push('\n');
        this.handLine();
      } else if (c === kEnd) {
        this.ended = this.line.length === 0;
        this.handLine();
      } else if (c === kErase) {
        this.eraseOne();
      } else if (c === kKill) {
        while (this.line.length) this.eraseOne();
      } else if (c === kWordErase) {
        this.eraseWord();
      } else if (c === kLiteralNext) {
        this.literalNext = true;
        this.echo('^\b');
      } else if (c === kReprint) {
        this.reprint();
      } else {
        this.put(c);
      }
    }
    this.flush();
  }
}
