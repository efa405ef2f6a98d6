// The page: runs shiftenc, cribscan or wheeldec, each run a fresh worker
// (worker.js) with its program's module (shiftenc.js and the others define
// the factories of the same names), its standard input and output either
// the terminal or a text or file, a bounded view (output_view.js) and a
// download. The page does none of a program's work: it hands it lines or
// a Blob, and shows what comes back.
'use strict';

const factories = {shiftenc, cribscan, wheeldec};

// The run's worker, from a Blob of the program's factory and the worker's
// own source: a worker script cannot be loaded from a page opened from a
// folder, and a Blob can. The factory refers to `_scriptDir`, which its
// script defines around it; with its WebAssembly inside, it needs none.
const workerSources = {};
function startWorker(name) {
  if (!workerSources[name]) {
    const source = 'var _scriptDir;\nvar ciphersProgram = (' + factories[name] + ');\n(' +
        ciphersWorker + ')(self, ciphersProgram);\n';
    workerSources[name] = URL.createObjectURL(new Blob([source], {type: 'text/javascript'}));
  }
  return new Worker(workerSources[name]);
}

const elements = {};
for (const id of ['program', 'run', 'run-input', 'stop', 'status', 'input-status', 'announcement',
                  'input', 'file', 'progress', 'progress-line', 'output', 'copy', 'download',
                  'terminal']) {
  elements[id] = document.getElementById(id);
}

// A scrollback of 100,000 lines held up the page for 50 to 100 ms at a
// time while a long report filled it; the download of a file run holds
// any output whole. The guard keeps the programs' output from making the
// terminal act (terminal_guard.js), for the page's life.
const term = new Terminal({cols: 100, rows: 30, scrollback: 10000, convertEol: false,
                           ...terminalGuard.kGuardedOptions});
terminalGuard.guardTerminal(term);
term.open(elements.terminal);

// The page's state: the run going on, if any, and the last output.
const state = {
  run: null,
  // The terminal run's line discipline, while one goes on.
  lineDiscipline: null,
  output: {parts: [], size: 0, name: ''},
  // Set by the tests: each terminal run's bytes, as the program wrote them.
  recordTerminal: false,
  chosen: null,
  terminalBytes: [],
  // Whether the terminal's run waits for a line, and who waits for that.
  reading: false,
  readingWaiters: [],
};
const view = new OutputView(elements.output);

// The page's other scripts follow its runs here: `running(value)` as a
// run starts and ends, and `cribscan()` at the start of a cribscan run,
// which may give back a sink for its report: push(bytes) as it is written
// to the terminal, end(typed) with the start of what was typed; or
// ended(output, input) with the whole output and the input as Blobs.
const hooks = {running: [], cribscan: []};

function cribscanSinks(name) {
  if (name !== 'cribscan') return [];
  return hooks.cribscan.map((hook) => hook()).filter((sink) => sink);
}

// The status lines are not live regions, since a file run's line ticks as
// it goes; a run's start and end are said once, here.
function announce(text) {
  elements.announcement.textContent = text;
}

function setRunning(running) {
  elements.run.disabled = running;
  elements['run-input'].disabled = running;
  elements.stop.disabled = !running;
  // A copy: a hook may take itself off as it runs.
  for (const hook of [...hooks.running]) hook(running);
}

function setReading(reading) {
  state.reading = reading;
  if (!reading) return;
  const waiters = state.readingWaiters;
  state.readingWaiters = [];
  for (const wake of waiters) wake();
}

// Starts `name` in a worker on `input` (worker.js says which), and
// resolves to what the status line says at its end. `handlers.message`
// takes the worker's other messages.
function runProgram(name, input, handlers) {
  if (state.run) return Promise.resolve(null);
  const worker = startWorker(name);
  return new Promise((resolve) => {
    const run = {name, worker};
    run.end = (ended) => {
      if (state.run !== run) return;
      worker.terminate();
      state.run = null;
      // Whoever waits for the program to read waits no more.
      setReading(true);
      Promise.resolve(handlers.end && handlers.end(ended)).then(() => {
        setRunning(false);
        announce(ended);
        resolve(ended);
      });
    };
    state.run = run;
    setRunning(true);
    announce(name + ' is running');
    worker.onmessage = (event) => {
      const message = event.data;
      if ('exit' in message) {
        handlers.settle().then(() => run.end(name + ' ended with status ' + message.exit));
      } else if ('abort' in message) {
        handlers.settle().then(() => run.end(name + ' stopped: ' + message.abort));
      } else {
        handlers.message(message);
      }
    };
    worker.onerror = (event) => {
      event.preventDefault();
      run.end(name + ' stopped: ' + (event.message || 'the worker failed'));
    };
    worker.postMessage({run: input}, input.stream ? [input.stream] : []);
  });
}

// Ends the run going on at once: its worker is terminated, and whatever it
// had not handed over yet is lost, as when a process is killed.
function stopRun(why) {
  if (state.run) state.run.end(state.run.name + ' stopped: ' + why);
}

const kTerminalPiece = 16 << 10;

// Standard output is a terminal here: each line shows as it is written,
// and the program waits while the terminal has more than a window of its
// output still to draw.
function runInTerminal(name) {
  if (state.run) return Promise.resolve(null);
  term.reset();
  state.terminalBytes = [];
  const sinks = cribscanSinks(name);
  const typed = [];
  let typedSize = 0;
  const decoder = new TextDecoder();
  let worker = null;
  const discipline = new LineDiscipline(term, (bytes) => {
    if (sinks.length && typedSize < kTypedBytes) {
      typed.push(decoder.decode(bytes, {stream: true}));
      typedSize += bytes.length;
    }
    setReading(false);
    if (worker) worker.postMessage({line: bytes}, [bytes.buffer]);
  }, () => stopRun('Ctrl-C ended the run'));
  const typing = term.onData((data) => discipline.type(data));
  state.lineDiscipline = discipline;
  elements.status.textContent = name + ' is running';
  term.focus();
  state.reading = false;
  const done = runProgram(name, {kind: 'terminal'}, {
    message(message) {
      if (message.reading) {
        // Once the terminal shows what came before, as the program sees it.
        term.write('', () => {
          if (state.run && state.run.worker === worker) setReading(true);
        });
        return;
      }
      if (!message.terminal) return;
      const bytes = message.terminal;
      if (state.recordTerminal) state.terminalBytes.push(bytes);
      for (const sink of sinks) sink.push(bytes);
      // In pieces, between which the terminal may give the page its turn.
      for (let at = 0; at < bytes.length; at += kTerminalPiece)
        term.write(bytes.subarray(at, at + kTerminalPiece));
      term.write('', () => {
        if (state.run && state.run.worker === worker) worker.postMessage({drawn: bytes.length});
      });
    },
    // The terminal shows all it was given before the end is reported.
    settle: () => new Promise((resolve) => term.write('', resolve)),
    end(ended) {
      typing.dispose();
      state.lineDiscipline = null;
      elements.status.textContent = ended;
      for (const sink of sinks) sink.end(typed.join(''));
    },
  });
  worker = state.run.worker;
  return done;
}

// What the terminal's keyboard would type, for a run in the terminal: a
// line of an example is its text and '\r'.
function typeIntoTerminal(data) {
  if (state.lineDiscipline) state.lineDiscipline.type(data);
}

// Types `line` and Enter into the terminal's run, as the keyboard would;
// false when no run reads from the terminal.
function typeLine(line) {
  if (!state.lineDiscipline || state.lineDiscipline.ended) return false;
  typeIntoTerminal(line + '\r');
  return true;
}

// Resolves once the terminal's run waits for a line, or once no run can.
function whenReading() {
  if (!state.lineDiscipline || state.lineDiscipline.ended || state.reading)
    return Promise.resolve();
  return new Promise((resolve) => state.readingWaiters.push(resolve));
}

// How much of what was typed a cribscan picture gets: its word and
// ciphertext come first.
const kTypedBytes = 1 << 20;

function mebibytes(bytes) {
  return (bytes / 1048576).toFixed(1) + ' MiB';
}

// Standard input from a Blob (a chosen file, or the text box's text) or a
// stream, read in the worker; standard output gathered there into parts,
// shown in the bounded view and offered as a download.
function runOnInput(name, input) {
  if (state.run) return Promise.resolve(null);
  const sinks = cribscanSinks(name);
  URL.revokeObjectURL(elements.download.href);
  elements.download.removeAttribute('href');
  elements.download.hidden = true;
  elements.copy.hidden = true;
  view.clear();
  const parts = [];
  const errors = [];
  let last = {head: new Uint8Array(0), tail: new Uint8Array(0), written: 0};
  let shownAt = 0;
  const progress = elements.progress;
  elements['progress-line'].hidden = false;
  progress.removeAttribute('value');
  elements['input-status'].textContent = name + ' is running';
  // The worker reports as it reads and writes; a program may also work a
  // while between the two, so the time goes on showing.
  const started = Date.now();
  let said = '';
  function sayRunning() {
    const seconds = Math.floor((Date.now() - started) / 1000);
    elements['input-status'].textContent = name + ' is running' + said + ', ' + seconds + ' s';
  }
  const clock = setInterval(sayRunning, 200);
  function showProgress(message) {
    const {read, total, written} = message.progress;
    if (total) {
      progress.max = total;
      progress.value = read;
    }
    said = ': ' + mebibytes(read) + (total ? ' of ' + mebibytes(total) : '') + ' read, ' +
        mebibytes(written) + ' written';
    sayRunning();
    last = message.view;
    const now = Date.now();
    if (now - shownAt >= 250) {
      shownAt = now;
      view.show(last.head, last.tail, last.written);
    }
  }
  return runProgram(name, input, {
    message(message) {
      if (message.part) {
        parts.push(message.part);
      } else if (message.progress) {
        showProgress(message);
      } else if (message.standardError) {
        errors.push(message.standardError);
      }
    },
    settle: () => Promise.resolve(),
    async end(ended) {
      clearInterval(clock);
      elements['progress-line'].hidden = true;
      const size = parts.reduce((sum, part) => sum + part.size, 0);
      state.output = {parts, size, name};
      view.show(last.head, last.tail, size);
      const whole = new Blob(parts, {type: 'text/plain'});
      for (const sink of sinks) sink.ended(whole, input.blob || new Blob([]));
      elements.download.href = URL.createObjectURL(whole);
      elements.download.download = name + '-output.txt';
      elements.download.hidden = false;
      elements.copy.hidden = false;
      const report = new TextDecoder().decode(await new Blob(errors).arrayBuffer());
      elements['input-status'].textContent = ended + ', ' + size + ' bytes of output' +
          (report ? '; standard error: ' + report : '');
    },
  });
}

// The whole output, if at most this long, goes to the clipboard; of a
// longer one, its start.
const kCopiedBytes = 1 << 20;

async function copyOutput() {
  const {parts, size} = state.output;
  const text = await new Blob(parts).slice(0, kCopiedBytes).text();
  await navigator.clipboard.writeText(text);
  const said = size > kCopiedBytes ?
      'The first MiB of the output is copied; the download holds all ' + size + ' bytes' :
      'The output is copied';
  elements['input-status'].textContent = said;
  announce(said);
}

elements.run.addEventListener('click', () => runInTerminal(elements.program.value));
// A chosen file's size is taken when it is chosen: one that has gone by
// the time it is read then fails as one that has changed does.
elements.file.addEventListener('change', () => {
  const file = elements.file.files[0];
  state.chosen = file ? {file, size: file.size} : null;
});
elements['run-input'].addEventListener('click', () => {
  const file = elements.file.files[0];
  // A text box's text has LF for each of its line breaks; a file keeps
  // every byte.
  if (file) {
    const size = state.chosen && state.chosen.file === file ? state.chosen.size : file.size;
    runOnInput(elements.program.value, {kind: 'blob', blob: file, size});
  } else {
    const blob = new Blob([elements.input.value]);
    runOnInput(elements.program.value, {kind: 'blob', blob, size: blob.size});
  }
});
elements.stop.addEventListener('click', () => {
  // Stop goes out of use with the run: the focus waits on Run, for the
  // next, rather than falling to the page.
  const focusRun = (running) => {
    if (running) return;
    hooks.running.splice(hooks.running.indexOf(focusRun), 1);
    elements.run.focus();
  };
  hooks.running.push(focusRun);
  stopRun('the Stop button ended the run');
});
// A key pressed in the terminal while no program runs goes nowhere: say
// how to start one.
term.onData(() => {
  if (!state.run) {
    elements.status.textContent = 'No program is running: choose one and press ' +
        'Run in the terminal, or Type its example.';
  }
});
elements.copy.addEventListener('click', () => {
  copyOutput().catch((error) => {
    elements['input-status'].textContent = 'Could not copy: ' + error.message;
  });
});

// For the page's tests, and for what drives a run in the terminal.
window.ciphersPage = {
  term, state, hooks, runInTerminal, typeIntoTerminal, typeLine, whenReading, stopRun, announce,
  isRunning: () => state.run !== null,
  runOnBlob: (name, blob) => runOnInput(name, {kind: 'blob', blob, size: blob.size}),
  runOnStream: (name, stream) => runOnInput(name, {kind: 'stream', stream}),
};
