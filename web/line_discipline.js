// What a Linux terminal's line discipline does for a program that reads
// lines (canonical mode, as `stty sane` sets it), over an xterm.js
// terminal: it echoes what is typed, control codes as ^X (ESC as ^[, as
// ECHOCTL shows them), lets Backspace take back a character, and hands a
// line over at Enter. Only these keys act: Enter (CR or LF), Backspace
// (DEL), Ctrl-D, and Ctrl-C, which asks `onInterrupt` to end the run.
// Every other code, ESC, Ctrl-A, BEL and the rest, typed or pasted, goes
// into the line as it is. Ctrl-D at the start of a line is the end of
// input, for good: every later read gets it too, as from a pipe, so that a
// dialogue ends; within a line it hands over what stands so far.
'use strict';

class LineDiscipline {
  static kPiece = 4096;

  // `hand(bytes)` takes each line, an empty one the end of input.
  constructor(term, hand, onInterrupt) {
    this.term = term;
    this.handBytes = hand;
    this.onInterrupt = onInterrupt;
    this.line = [];
    this.ended = false;
    this.encoder = new TextEncoder();
  }

  static isControl(c) {
    const code = c.codePointAt(0);
    return code < 0x20 || code === 0x7f;
  }

  // How a code is echoed: a control code other than the tab as ^X.
  static echoOf(c) {
    if (c === '\t' || !LineDiscipline.isControl(c)) return c;
    return '^' + String.fromCharCode(c.charCodeAt(0) ^ 0x40);
  }

  // The echo of `data` goes to the terminal before each line is handed
  // over, in pieces between which the terminal may give the page its turn.
  echo(text) {
    for (let at = 0; at < text.length; at += LineDiscipline.kPiece)
      this.term.write(text.slice(at, at + LineDiscipline.kPiece));
  }

  type(data) {
    let echo = '';
    const hand = () => {
      this.echo(echo);
      echo = '';
      const text = this.line.join('');
      this.line = [];
      this.handBytes(this.encoder.encode(text));
    };
    for (const c of data) {
      if (this.ended) break;
      if (c === '\r' || c === '\n') {
        echo += '\r\n';
        this.line.push('\n');
        hand();
      } else if (c === '\x04') {
        this.ended = this.line.length === 0;
        hand();
      } else if (c === '\x03') {
        echo += '^C\r\n';
        this.ended = true;
        this.echo(echo);
        echo = '';
        this.onInterrupt();
      } else if (c === '\x7f') {
        const last = this.line.pop();
        if (last !== undefined) {
          const width = LineDiscipline.echoOf(last).length;
          echo += '\b'.repeat(width) + ' '.repeat(width) + '\b'.repeat(width);
        }
      } else {
        this.line.push(c);
        echo += LineDiscipline.echoOf(c);
      }
    }
    this.echo(echo);
  }
}
