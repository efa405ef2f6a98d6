// The page's one script: runs shiftenc, cribscan or wheeldec, each run a
// fresh instance of its module (shiftenc.js and the others define the
// factories of the same names), its standard input and output either the
// terminal or a text or file and a download. A program meets the page
// through the console object it is handed, as frame/host_web.js describes.
'use strict';

const factories = {shiftenc, cribscan, wheeldec};

// Resolves to the exit status of one run of `name` on `console`, or
// rejects with the reason the program stopped short.
function runProgram(name, console) {
  return new Promise((resolve, reject) => {
    factories[name]({
      ciphersConsole: console,
      onExit: resolve,
      onAbort: (what) => reject(new Error(String(what))),
    }).catch(reject);
  });
}

// The run-time ends a program by throwing its exit status out of it: that
// is no fault of the page's.
for (const kind of ['error', 'unhandledrejection']) {
  window.addEventListener(kind, (event) => {
    const thrown = event.error || event.reason;
    if (thrown && thrown.name === 'ExitStatus') event.preventDefault();
  });
}

// What a terminal's line discipline does for a program that reads lines:
// echoes what is typed, lets Backspace take back a character, and hands a
// line over at Enter. Ctrl-D at the start of a line is the end of input,
// for good: every later read gets it too, as from a pipe, so that a
// dialogue ends; within a line it hands over what stands so far. Lines
// typed ahead wait.
class TerminalInput {
  constructor(term) {
    this.term = term;
    this.line = '';
    this.queue = [];
    this.waiting = null;
    this.onWait = null;  // called when the program waits for a line
    this.ended = false;
    this.encoder = new TextEncoder();
  }

  type(data) {
    let previous = '';
    for (const c of data) {
      if (this.ended) {
        return;
      } else if (c === '\n' && previous === '\r') {
        // CR LF in pasted text is one line break.
      } else if (c === '\r' || c === '\n') {
        this.term.write('\r\n');
        this.hand(this.line + '\n');
      } else if (c === '\x04') {
        this.ended = this.line === '';
        this.hand(this.line);
      } else if (c === '\x7f' || c === '\b') {
        if (this.line !== '') {
          this.line = Array.from(this.line).slice(0, -1).join('');
          this.term.write('\b \b');
        }
      } else if (c === '\x1b') {
        return;  // arrows and function keys edit nothing here
      } else if (c >= ' ' || c === '\t') {
        this.line += c;
        this.term.write(c);
      }
      previous = c;
    }
  }

  // An empty text is the end of input.
  hand(text) {
    this.line = '';
    this.queue.push(this.encoder.encode(text));
    if (this.waiting) {
      const wake = this.waiting;
      this.waiting = null;
      wake();
    }
  }

  read(size) {
    if (this.queue.length) return this.take(size);
    if (this.ended) return new Uint8Array(0);
    return new Promise((resolve) => {
      this.waiting = () => resolve(this.take(size));
      if (this.onWait) this.onWait();
    });
  }

  take(size) {
    const first = this.queue[0];
    if (first.length <= size) {
      this.queue.shift();
      return first;
    }
    this.queue[0] = first.subarray(size);
    return first.subarray(0, size);
  }
}

// Standard input from a stream of bytes, served in the sizes asked for.
function streamReader(stream) {
  const reader = stream.getReader();
  let chunk = new Uint8Array(0);
  let done = false;
  function take(size) {
    const part = chunk.subarray(0, size);
    chunk = chunk.subarray(part.length);
    return part;
  }
  function next(result) {
    if (result.done) {
      done = true;
    } else {
      chunk = result.value;
      if (chunk.length === 0) return reader.read().then(next);
    }
    return null;
  }
  return (size) => {
    if (chunk.length || done) return take(size);
    return reader.read().then(next).then(() => take(size));
  };
}

const term = new Terminal({cols: 100, rows: 30, scrollback: 100000,
                           convertEol: false});
term.open(document.getElementById('terminal'));
const programChoice = document.getElementById('program');
const runButton = document.getElementById('run');
const runInputButton = document.getElementById('run-input');
const status = document.getElementById('status');
const inputStatus = document.getElementById('input-status');
const output = document.getElementById('output');
const download = document.getElementById('download');
let running = false;
let terminalInput = null;  // the line discipline of the terminal's run

// The page's other scripts follow its runs here: `running(value)` as a
// run starts and ends, and `cribscan(source)` at the start of a cribscan
// run, which may give back a sink for its report: push(bytes) as it is
// written, end(input) with the start of the input as text; or ended(output,
// input) with the whole output and the input as Blobs.
const hooks = {running: [], cribscan: []};

function setRunning(value) {
  running = value;
  runButton.disabled = value;
  runInputButton.disabled = value;
  for (const hook of hooks.running) hook(value);
}

// Types `line` and Enter into the terminal's run, as the keyboard would;
// false when no run reads from the terminal.
function typeLine(line) {
  if (!terminalInput || terminalInput.ended) return false;
  terminalInput.type(line + '\r');
  return true;
}

// Resolves once the terminal's run waits for a line.
function whenReading() {
  return new Promise((resolve) => {
    if (!terminalInput || terminalInput.ended || terminalInput.waiting) {
      resolve();
    } else {
      terminalInput.onWait = () => {
        terminalInput.onWait = null;
        resolve();
      };
    }
  });
}

function cribscanSinks(name) {
  if (name !== 'cribscan') return [];
  return hooks.cribscan.map((hook) => hook()).filter((sink) => sink);
}

// Standard output is a terminal here: each line shows as it is written.
async function runInTerminal(name) {
  if (running) return null;
  setRunning(true);
  term.reset();
  const input = new TerminalInput(term);
  terminalInput = input;
  const sinks = cribscanSinks(name);
  const typed = [];
  let typedSize = 0;
  const hand = input.hand.bind(input);
  input.hand = (text) => {
    if (sinks.length && typedSize < kShownBytes) {
      typed.push(text);
      typedSize += text.length;
    }
    hand(text);
  };
  const typing = term.onData((data) => input.type(data));
  const console = {
    inputIsOpen: () => true,
    outputIsOpen: () => true,
    outputIsTerminal: () => true,
    read: (size) => input.read(size),
    write: (bytes) => {
      term.write(bytes);
      for (const sink of sinks) sink.push(bytes);
      return bytes.length;
    },
    writeError: (bytes) => term.write(bytes),
  };
  status.textContent = name + ' is running';
  term.focus();
  let ended;
  try {
    ended = name + ' ended with status ' + await runProgram(name, console);
  } catch (error) {
    ended = name + ' stopped: ' + error.message;
  }
  typing.dispose();
  terminalInput = null;
  for (const sink of sinks) sink.end(typed.join(''));
  // The terminal shows what it was given before the end is reported.
  await new Promise((resolve) => term.write('', resolve));
  status.textContent = ended;
  setRunning(false);
  return ended;
}

// How much of a long output the page shows; the download holds it all.
const kShownBytes = 1 << 20;

async function runOnStream(name, stream, source) {
  if (running) return null;
  const sinks = cribscanSinks(name);
  setRunning(true);
  download.hidden = true;
  output.textContent = '';
  const chunks = [];
  const errors = [];
  let size = 0;
  const console = {
    inputIsOpen: () => true,
    outputIsOpen: () => true,
    outputIsTerminal: () => false,
    read: streamReader(stream),
    write: (bytes) => {
      chunks.push(bytes);
      size += bytes.length;
      return bytes.length;
    },
    writeError: (bytes) => errors.push(bytes),
  };
  inputStatus.textContent = name + ' is running';
  let ended;
  try {
    ended = name + ' ended with status ' + await runProgram(name, console);
  } catch (error) {
    ended = name + ' stopped: ' + error.message;
  }
  const result = new Blob(chunks, {type: 'text/plain'});
  URL.revokeObjectURL(download.href);
  download.href = URL.createObjectURL(result);
  download.download = name + '-output.txt';
  download.hidden = false;
  for (const sink of sinks) sink.ended(result, source || new Blob([]));
  const decoder = new TextDecoder();
  let shown = decoder.decode(await result.slice(0, kShownBytes).arrayBuffer());
  if (size > kShownBytes) shown += '\n[... the download holds all ' + size + ' bytes]';
  output.textContent = shown;
  const report = decoder.decode(await new Blob(errors).arrayBuffer());
  inputStatus.textContent = ended + ', ' + size + ' bytes of output' +
      (report ? '; standard error: ' + report : '');
  setRunning(false);
  return ended;
}

runButton.addEventListener('click', () => runInTerminal(programChoice.value));
runInputButton.addEventListener('click', () => {
  const file = document.getElementById('file').files[0];
  const text = document.getElementById('input').value;
  const source = file || new Blob([text]);
  runOnStream(programChoice.value, source.stream(), source);
});

// For the page's tests.
window.ciphersPage = {term, runInTerminal, runOnStream, typeLine, whenReading, hooks,
                      isRunning: () => running};
