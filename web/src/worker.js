// The worker that runs one program, so that no run of any size holds up
// the page: `runWorker(scope, factory)` makes a run of `factory`'s
// module (shiftenc.js and the others define the factories) once the page
// sends {run: input}, over one of three consoles (frame/host_web.js says
// what a console answers):
//
// - {kind: 'blob', blob, size}: a file (of `size` bytes when it was
//   chosen) or a text, read here a slice at a time through its stream,
//   each read waiting for its slice; the output is gathered into Blob
//   parts, which go to the page as {part}, beside a bounded head and tail
//   for its view;
// - {kind: 'stream', stream}: the same from a ReadableStream, each read
//   waiting for its chunk;
// - {kind: 'terminal'}: the lines the page's line discipline sends as
//   {line}, an empty one the end of input; the output goes to the page as
//   {terminal: bytes} and waits, past a window, for {drawn: count}, so
//   that the terminal is never handed more than it can draw; {reading}
//   says that the program waits for a line.
//
// It tells the page {progress}, at most every kReportMs while it reads or
// writes, {standardError: bytes}, and at the end {exit: status} or
// {abort: why}. The page starts the worker from a Blob of its bundled
// source (program_loader.js), which works where a worker script cannot be
// loaded, as from a page opened from a folder.

// Bytes written to the terminal and not yet drawn, before a write waits.
const kUndrawnMost = 1 << 20;
// The slice of a file read at once (each slice costs the program a wait),
// and the output gathered into a part. Both are small enough to leave
// little held at once (a part is a copy in this process until the browser
// has taken it), large enough to cost little time: 1 MiB of each holds a
// 16 MiB run to about half the memory that 4 MiB did, as fast.
const kSliceBytes = 1 << 20;
const kPartBytes = 1 << 20;
// How much of the start and of the end of the output the view gets.
const kViewBytes = 64 << 10;
const kReportMs = 100;

// A read failure as the program's console reports it: an EIO, which
// the frame turns into its read failure line.
function readFailure(error) {
  const failure = new Error(String(error && error.name || error));
  failure.code = 'EIO';
  return failure;
}

// The last kViewBytes of what is kept, in a window of twice that size,
// slid back when full.
function tailWindow() {
  const tail = new Uint8Array(2 * kViewBytes);
  let end = 0;
  return {
    keep(bytes) {
      if (bytes.length >= kViewBytes) {
        tail.set(bytes.subarray(bytes.length - kViewBytes));
        end = kViewBytes;
        return;
      }
      if (end + bytes.length > tail.length) {
        const kept = kViewBytes - bytes.length;
        tail.copyWithin(0, end - kept, end);
        end = kept;
      }
      tail.set(bytes, end);
      end += bytes.length;
    },
    last: () => tail.slice(Math.max(0, end - kViewBytes), end),
  };
}

// The output of a file or text run: parts of at most kPartBytes, gathered
// in one buffer that a Blob copies as it is made (so that a 16 MiB output
// leaves no 16 MiB of copies for the collector), the first kViewBytes and
// the last up to kViewBytes. write() copies what it keeps: the program
// hands it a view of its own memory.
function gatheredOutput(post, progress) {
  let gathered = new Uint8Array(0);
  let gatheredBytes = 0;
  let written = 0;
  const head = new Uint8Array(kViewBytes);
  let headBytes = 0;
  const tail = tailWindow();
  function flush() {
    if (gatheredBytes) post({part: new Blob([gathered.subarray(0, gatheredBytes)])});
    gatheredBytes = 0;
  }
  function gather(bytes) {
    for (let at = 0; at < bytes.length;) {
      if (gatheredBytes === gathered.length) {
        if (gathered.length < kPartBytes) {
          // Grown by doubling, so that a short output takes little.
          const grown = new Uint8Array(Math.min(kPartBytes, Math.max(kViewBytes, 2 * gathered.length)));
          grown.set(gathered.subarray(0, gatheredBytes));
          gathered = grown;
        } else {
          flush();
        }
      }
      const piece = bytes.subarray(at, at + gathered.length - gatheredBytes);
      gathered.set(piece, gatheredBytes);
      gatheredBytes += piece.length;
      at += piece.length;
    }
  }
  return {
    written: () => written,
    write(bytes) {
      written += bytes.length;
      gather(bytes);
      let rest = bytes;
      if (headBytes < kViewBytes) {
        const part = rest.subarray(0, kViewBytes - headBytes);
        head.set(part, headBytes);
        headBytes += part.length;
        rest = rest.subarray(part.length);
      }
      if (rest.length) tail.keep(rest);
      progress(false);
      return bytes.length;
    },
    // The view's bytes: the head, and of the rest its last kViewBytes.
    view: () => ({head: head.slice(0, headBytes), tail: tail.last(), written}),
    flush,
  };
}

// What a console that reads a whole input and gathers its output has of
// its own: `read(size)` and the bytes used so far, `used()`, of `total`
// (null where unknown). It tells the page how far it is, at most every
// kReportMs unless `report(true)`.
function gatheringConsole(post, read, used, total) {
  let reported = 0;
  const output = gatheredOutput(post, report);
  function report(now) {
    const time = Date.now();
    if (!now && time - reported < kReportMs) return;
    reported = time;
    post({progress: {read: used(), total, written: output.written()},
          view: output.view()});
  }
  return {
    output,
    report,
    inputIsOpen: () => true,
    outputIsOpen: () => true,
    outputIsTerminal: () => false,
    read,
    write: (bytes) => output.write(bytes),
    writeError: (bytes) => post({standardError: bytes}),
  };
}

// A file that has gone, or shrunk, since it was chosen ends short: as a
// file reader would say.
function endedShort() {
  const error = new Error('the file ended before its size');
  error.name = 'NotReadableError';
  return error;
}

// A read of `stream` into a view, as a BYOB reader's read: the bytes in
// the view's buffer, which it hands back. Where the browser's Blob streams
// have no such reader, their chunks are copied in.
function streamReader(stream) {
  try {
    const reader = stream.getReader({mode: 'byob'});
    return (view) => reader.read(view);
  } catch {
    // Not a stream of bytes: read as it comes.
  }
  const reader = stream.getReader();
  let chunk = new Uint8Array(0);
  return async (view) => {
    while (!chunk.length) {
      const {value, done} = await reader.read();
      if (done) return {value: undefined, done};
      chunk = value;
    }
    const n = Math.min(view.length, chunk.length);
    view.set(chunk.subarray(0, n));
    chunk = chunk.subarray(n);
    return {value: view.subarray(0, n), done: false};
  };
}

// `chosenSize` is the file's size when it was chosen: a file that has gone
// since then may answer a size of 0. The file is read through its stream
// into one buffer, filled again for each slice: a fresh buffer for each
// would leave the whole file's worth of them to the collector while the
// program runs.
export function blobConsole(post, blob, chosenSize) {
  let readInto = null;
  let buffer = new ArrayBuffer(Math.min(kSliceBytes, chosenSize));
  let slice = new Uint8Array(0);
  let read = 0;
  // The next slice, in as many reads of the stream as fill it; each read
  // hands the buffer over and gives it back.
  async function readSlice() {
    const want = Math.min(kSliceBytes, chosenSize - read);
    let filled = 0;
    try {
      readInto ??= streamReader(blob.stream());
      while (filled < want) {
        const {value, done} = await readInto(new Uint8Array(buffer, filled, want - filled));
        if (done) throw endedShort();
        buffer = value.buffer;
        filled += value.length;
      }
    } catch (error) {
      throw readFailure(error);
    }
    slice = new Uint8Array(buffer, 0, filled);
    read += filled;
  }
  function take(size) {
    const part = slice.subarray(0, size);
    slice = slice.subarray(part.length);
    gathering.report(false);
    return part;
  }
  const gathering = gatheringConsole(post,
      (size) => (slice.length || read >= chosenSize ? take(size) : readSlice().then(() => take(size))),
      () => read - slice.length, chosenSize);
  // The program reserves a long line's memory from it at once.
  gathering.inputBytesLeft = () => chosenSize - (read - slice.length);
  return gathering;
}

export function streamConsole(post, stream) {
  const reader = stream.getReader();
  let chunk = new Uint8Array(0);
  let done = false;
  let read = 0;
  function take(size) {
    const part = chunk.subarray(0, size);
    chunk = chunk.subarray(part.length);
    read += part.length;
    gathering.report(false);
    return part;
  }
  async function next(size) {
    while (!chunk.length && !done) {
      let result;
      try {
        result = await reader.read();
      } catch (error) {
        throw readFailure(error);
      }
      if (result.done) {
        done = true;
      } else {
        chunk = result.value;
      }
    }
    return take(size);
  }
  const gathering = gatheringConsole(post,
      (size) => (chunk.length || done ? take(size) : next(size)), () => read, null);
  return gathering;
}

export function terminalConsole(post) {
  const lines = [];
  let ended = false;
  let lineWaiter = null;
  let undrawn = 0;
  let drawWaiter = null;
  function take(size) {
    const first = lines[0];
    if (first.length <= size) {
      lines.shift();
      return first;
    }
    lines[0] = first.subarray(size);
    return first.subarray(0, size);
  }
  return {
    receive(message) {
      if (message.line) {
        if (ended) return;
        // An empty line is the end of input, for good.
        ended = message.line.length === 0;
        if (!ended) lines.push(message.line);
        if (lineWaiter) {
          const wake = lineWaiter;
          lineWaiter = null;
          wake();
        }
      } else if (message.drawn) {
        undrawn -= message.drawn;
        if (drawWaiter && undrawn <= kUndrawnMost) {
          const wake = drawWaiter;
          drawWaiter = null;
          wake();
        }
      }
    },
    inputIsOpen: () => true,
    outputIsOpen: () => true,
    outputIsTerminal: () => true,
    read(size) {
      if (lines.length) return take(size);
      if (ended) return new Uint8Array(0);
      // The page may be waiting to type the next line until asked.
      post({reading: true});
      return new Promise((resolve) => {
        lineWaiter = () => resolve(lines.length ? take(size) : new Uint8Array(0));
      });
    },
    write(view) {
      const bytes = view.slice();
      const count = bytes.length;
      undrawn += count;
      post({terminal: bytes}, [bytes.buffer]);
      if (undrawn <= kUndrawnMost) return count;
      return new Promise((resolve) => {
        drawWaiter = () => resolve(count);
      });
    },
    writeError: (bytes) => post({terminal: bytes}, [bytes.buffer]),
  };
}

// Runs `factory`'s program once the page sends {run: input}, telling the
// page through `scope` as above.
export function runWorker(scope, factory) {
  const post = (message, transfer) => scope.postMessage(message, transfer || []);
  // The run-time ends a program by throwing its exit status out of it:
  // that is no fault of the worker's.
  for (const kind of ['error', 'unhandledrejection']) {
    scope.addEventListener(kind, (event) => {
      const thrown = event.error || event.reason;
      if (thrown && thrown.name === 'ExitStatus') event.preventDefault();
    });
  }

  let binding = null;
  function ended(message) {
    if (binding.output) {
      binding.output.flush();
      binding.report(true);
    }
    post(message);
  }
  scope.onmessage = (event) => {
    const message = event.data;
    if (!message.run) {
      if (binding && binding.receive) binding.receive(message);
      return;
    }
    const input = message.run;
    binding = input.kind === 'terminal' ? terminalConsole(post)
        : input.kind === 'stream' ? streamConsole(post, input.stream)
        : blobConsole(post, input.blob, input.size);
    factory({
      ciphersConsole: binding,
      onExit: (status) => ended({exit: status}),
      onAbort: (what) => ended({abort: String(what)}),
    }).catch((error) => ended({abort: String(error && error.message || error)}));
  };
}
