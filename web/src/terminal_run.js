// A run with the terminal as its console: keys go through the line
// discipline to the program's worker, and what the program writes is drawn
// as it comes, the program waiting while more than a window of it is still
// to draw (worker.js). Everything it starts is the run's (run.js).
import {LineDiscipline} from './line_discipline.js';
import {sentence} from './language.js';
import {startProgram} from './run.js';
import {TerminalWriter, terminalDrained} from './terminal_writer.js';
import {utf8Decoder} from './utf8.js';

// How much of the input a picture reads, typed or from a file: what it
// draws comes first.
export const kPictureInputBytes = 1 << 20;

// `sinks` follow the output (a picture's): typed(text, capturing), where
// they have it, with the start of what was typed so far (`capturing`
// while it is not cut short), push(bytes) as the output is written, and
// end(typed) with the start of what was typed once the run has ended. `given(bytes)` sees each line
// handed to the program, and `record(bytes)` every write, for the tests.
export async function runInTerminal(run, {term, startWorker, sinks = [], given = null,
                                          record = null}) {
  // Held until the terminal is clean.
  const writer = run.own(new TerminalWriter(term));
  writer.hold(true);
  const typed = [];
  let typedSize = 0;
  const decoder = utf8Decoder();
  let worker = null;
  // Lines typed while the program loads.
  const early = [];
  const send = (bytes) => {
    if (worker) worker.postMessage({line: bytes}, [bytes.buffer]);
    else early.push(bytes);
  };
  const discipline = new LineDiscipline({
    echo: (text) => writer.write(text),
    hand: (bytes) => {
      if (sinks.length && typedSize < kPictureInputBytes) {
        typed.push(decoder.decode(bytes, {stream: true}));
        typedSize += bytes.length;
        for (const sink of sinks) if (sink.typed) sink.typed(typed.join(''), typedSize < kPictureInputBytes);
      }
      if (given) given(bytes);
      run.setReading(false);
      send(bytes);
    },
    // As a signal does, Ctrl-C drops the output not drawn yet, and its echo
    // comes last.
    interrupt: (key, echo) => {
      writer.dispose();
      term.write(echo);
      run.finish(sentence('stopped', run.name,
                          sentence('interrupted', key === '\x03' ? 'Ctrl-C' : 'Ctrl-\\')));
    },
    flow: (stopped) => writer.hold(stopped),
  });
  run.discipline = discipline;
  run.own(term.onData((data) => discipline.type(data)));
  run.outcome.then((said) => {
    if (said !== null) for (const sink of sinks) sink.end(typed.join(''));
  });
  // A clean terminal for each run, once it has drawn the last piece the run
  // before handed it.
  await terminalDrained(term);
  if (!run.live) return;
  term.reset();
  writer.hold(discipline.stopped);
  worker = await startProgram(run, startWorker, {kind: 'terminal'}, {
    message(message) {
      if (message.reading) {
        // Once the terminal shows what came before, as the program sees it.
        writer.drained().then(() => { if (run.live) run.setReading(true); });
        return;
      }
      if (!message.terminal) return;
      const bytes = message.terminal;
      if (record) record(bytes);
      for (const sink of sinks) sink.push(bytes);
      discipline.noteOutput(bytes);
      writer.write(bytes, () => worker.postMessage({drawn: bytes.length}));
    },
    // The terminal shows all it was given before the end is reported.
    settle: () => writer.drained(),
  });
  if (worker) for (const bytes of early.splice(0)) worker.postMessage({line: bytes}, [bytes.buffer]);
}

// Types `line` and Enter into `run`, as the keyboard would; false when it
// reads no more.
export function typeLine(run, line) {
  if (!run || !run.live || !run.discipline || run.discipline.ended) return false;
  run.discipline.type(line + '\r');
  return true;
}

// Types `keys` into `run` as a person would, each once the program asks
// for a line, after a moment to read the prompt. It stops with the run.
export async function typeKeys(run, keys, pauseMs = 400) {
  for (const key of keys) {
    await run.whenReading();
    if (!(await run.sleep(pauseMs))) return false;
    if (!run.live || !run.discipline || run.discipline.ended) return false;
    run.discipline.type(key);
  }
  return true;
}

// Types each of `lines` and Enter, as typeKeys does.
export function typeExample(run, lines, pauseMs = 400) {
  return typeKeys(run, lines.map((line) => line + '\r'), pauseMs);
}
