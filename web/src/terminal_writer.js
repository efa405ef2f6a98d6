// A run's writes to the terminal: in pieces, one handed to xterm.js at a
// time and the next once it is drawn, so that the page keeps its turn
// between them and a run that ends, or is stopped, leaves at most one
// piece behind it in the terminal. Ctrl-S holds the pieces (`hold`) until
// Ctrl-Q lets them go.
export const kPieceBytes = 16 << 10;

export class TerminalWriter {
  constructor(term, pieceSize = kPieceBytes) {
    this.term = term;
    this.pieceSize = pieceSize;
    this.queue = [];
    this.writing = false;
    this.held = false;
    this.disposed = false;
    this.drainWaiters = [];
  }

  // Writes `data` (bytes or text); `drawn()` is called once all of it is
  // on the screen.
  write(data, drawn) {
    if (this.disposed) return;
    for (let at = 0; at < data.length; at += this.pieceSize) {
      const end = Math.min(data.length, at + this.pieceSize);
      const piece = typeof data === 'string' ? data.slice(at, end) : data.subarray(at, end);
      this.queue.push({data: piece, drawn: end === data.length ? drawn : null});
    }
    if (!data.length && drawn) this.queue.push({data: '', drawn});
    this.pump();
  }

  pump() {
    if (this.writing || this.held || this.disposed) return;
    const next = this.queue.shift();
    if (!next) {
      for (const wake of this.drainWaiters.splice(0)) wake();
      return;
    }
    this.writing = true;
    this.term.write(next.data, () => {
      this.writing = false;
      if (this.disposed) return;
      if (next.drawn) next.drawn();
      this.pump();
    });
  }

  hold(held) {
    this.held = held;
    this.pump();
  }

  // Resolves once everything written so far is drawn.
  drained() {
    if (this.disposed || (!this.writing && !this.queue.length)) return Promise.resolve();
    return new Promise((resolve) => this.drainWaiters.push(resolve));
  }

  // Nothing more is written: what waits to be drawn is dropped.
  dispose() {
    this.disposed = true;
    this.queue = [];
    for (const wake of this.drainWaiters.splice(0)) wake();
  }
}

// Resolves once the terminal has drawn all it was given, by anyone.
export function terminalDrained(term) {
  return new Promise((resolve) => term.write('', resolve));
}
