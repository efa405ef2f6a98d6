// The page: runs shiftenc, cribscan or wheeldec, one run at a time
// (run.js), each in a fresh worker with its program loaded when first
// needed (program_loader.js), its standard input and output either the
// terminal (terminal_run.js) or a text or file, shown in a bounded view
// (output_view.js) and offered as a download. The page does none of a
// program's work: it hands it lines or a Blob, and shows what comes back.
import {Terminal} from '@xterm/xterm';
import {Unicode11Addon} from '@xterm/addon-unicode11';
import {brokenLines} from './broken_lines.js';
import {Emitter} from './disposables.js';
import {OutputView} from './output_view.js';
import {runOnInput} from './input_run.js';
import {Run, Runner} from './run.js';
import {GivenInput} from './run_link.js';
import {say, sentence} from './language.js';
import {keepWords, PageView} from './page_view.js';
import {guardTerminal, kGuardedOptions} from './terminal_guard.js';
import {runInTerminal, typeLine} from './terminal_run.js';

const kElementIds = ['program', 'run', 'run-input', 'stop', 'status', 'input-status',
                     'announcement', 'input', 'file', 'progress', 'progress-line', 'output',
                     'copy', 'download', 'terminal', 'picture-below', 'to-picture'];

// The whole output, if at most this long, goes to the clipboard; of a
// longer one, its start.
const kCopiedBytes = 1 << 20;

// The terminal, in the page's box. A scrollback of 100,000 lines held up
// the page for 50 to 100 ms at a time while a long report filled it; the
// download of a file run holds any output whole. The guard keeps the
// programs' output from making the terminal act (terminal_guard.js), for
// the page's life; the widths are Unicode 11's, which the line discipline
// erases by too.
function makeTerminal(box) {
  const term = new Terminal({cols: 100, rows: 30, scrollback: 10000, convertEol: false,
                             allowProposedApi: true, ...kGuardedOptions});
  term.loadAddon(new Unicode11Addon());
  term.unicode.activeVersion = '11';
  guardTerminal(term);
  term.open(box);
  return term;
}

// The terminal's slice of the page's words: xterm.js's own, its input's
// name and what screen-reader mode says of a flood of output, and until
// the first run ({idle: true}) how to start one, written in the terminal
// itself; the first run clears it.
function drawTerminal(term, {idle}) {
  Terminal.strings.promptLabel = say('terminalInput');
  Terminal.strings.tooMuchOutput = say('terminalTooMuch');
  if (term.textarea) term.textarea.setAttribute('aria-label', say('terminalInput'));
  if (!idle) return;
  // Broken between words at the terminal's width, and cleared in the same
  // stream as the words, so that a redraw queued behind another clears it
  // too.
  term.write('\x1b[H\x1b[2J' + brokenLines(say('idleKey'), term.cols).join('\r\n'));
}

// The terminal's words, drawn again at each width; a key pressed in it
// while no program runs goes nowhere: the status says how to start one.
function followIdleTerminal(view, term, runner) {
  view.keep('terminal', (state) => drawTerminal(term, state), {idle: true, cols: term.cols});
  term.onResize(({cols}) => view.update('terminal', {cols}));
  term.onData(() => {
    if (!runner.busy) view.set('status', [sentence('idleKey')]);
  });
}

// On a narrow screen the pictures stand below the terminal: after a run
// that draws one, a button by the status leads to it (page.css shows it
// only there). Gives what a picture calls once it is drawn.
function followPictureBelow(elements, running) {
  let pictured = null;
  running.on((busy) => {
    if (!busy) return;
    pictured = null;
    elements['picture-below'].hidden = true;
  });
  elements['to-picture'].addEventListener('click', () => {
    if (!pictured) return;
    pictured.scrollIntoView({block: 'start'});
    const heading = pictured.querySelector('h3');
    if (heading) {
      heading.tabIndex = -1;
      heading.focus({preventScroll: true});
    }
  });
  return (section) => {
    pictured = section;
    elements['picture-below'].hidden = false;
  };
}

// The last output, or of a longer one its start, to the clipboard.
async function copyToClipboard({parts, size}, view, announce) {
  const text = await new Blob(parts).slice(0, kCopiedBytes).text();
  await navigator.clipboard.writeText(text);
  const said = size > kCopiedBytes ? sentence('copiedStart', size) : sentence('copied');
  view.set('input-status', [said]);
  announce(said);
}

// Run, Run on this input, Stop, the file chosen, the program changed, Copy.
function followControls(elements, {view, runner, state, startInTerminal, startOnInput,
                                   startOnText, copyOutput}) {
  elements.run.addEventListener('click', () => startInTerminal(elements.program.value));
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
      startOnInput(elements.program.value, {kind: 'blob', blob: file, size});
    } else {
      startOnText(elements.program.value, elements.input.value);
    }
  });
  elements.stop.addEventListener('click', () => {
    // Stop goes out of use with the run: the focus waits on Run, for the
    // next, rather than falling to the page.
    elements.run.disabled = false;
    elements.run.focus();
    runner.stop(sentence('stopButton'));
  });
  // Another program ends the run going on.
  elements.program.addEventListener('change', () => runner.stop(sentence('otherProgram')));
  elements.copy.addEventListener('click', () => {
    copyOutput().catch((error) => {
      view.set('input-status', [sentence('couldNotCopy', error.message)]);
    });
  });
}

// The status lines are not live regions, since a file run's line ticks
// as it goes; a run's start and end are said once, in the element
// `announcement`. Said in one language, an announcement is not said again
// in another. Gives what announces a sentence.
function keepAnnouncement(view, announcement) {
  view.keep('announcement', ({said, language}) => {
    announcement.textContent = said && language === view.language() ? String(said) : '';
  }, {said: null, language: null});
  return (said) => view.set('announcement', {said, language: view.language()});
}

// `startWorker(name)` resolves to a worker running `name`.
export function createPage(startWorker) {
  const elements = {};
  for (const id of kElementIds) elements[id] = document.getElementById(id);
  const view = new PageView();
  const term = makeTerminal(elements.terminal);
  const state = {output: {parts: [], size: 0, name: ''}, chosen: null,
                 // Set by the tests: each terminal run's bytes, as written.
                 recordTerminal: false, terminalBytes: []};
  const outputView = new OutputView(view, elements.output);
  for (const id of ['status', 'input-status']) keepWords(view, id);

  // The page's other parts follow its runs here: `running` is fired with
  // (busy, run) as a run starts and as it ends, and `runStarted` with the
  // run as it starts; a listener of that may give back a sink for its
  // output: push(bytes) as it is written to the terminal, end(typed) with
  // the start of what was typed; or ended(output, input) with the whole
  // output and the input as Blobs.
  const running = new Emitter();
  const runStarted = new Emitter();

  const announce = keepAnnouncement(view, elements.announcement);
  const pictureDrawn = followPictureBelow(elements, running);

  const runner = new Runner({
    running(run, said) {
      const busy = run !== null;
      elements.run.disabled = busy;
      elements['run-input'].disabled = busy;
      elements.stop.disabled = !busy;
      announce(busy ? sentence('running', run.name) : said);
      if (busy) view.update('terminal', {idle: false});
      running.fire(busy, run);
    },
  });
  const outputSinks = (run) => runStarted.fire(run).filter((sink) => sink);

  // Standard output is a terminal here: each line shows as it is written.
  function startInTerminal(name) {
    const run = runner.begin(new Run(name));
    // What the program is given, for a link to the run.
    run.given = new GivenInput();
    state.terminalBytes = [];
    view.set('status', [sentence('running', name)]);
    // The terminal, its line field and its status in view together, where
    // the screen has room for them.
    elements.status.parentElement.scrollIntoView({block: 'nearest'});
    term.focus();
    const record = (bytes) => { if (state.recordTerminal) state.terminalBytes.push(bytes); };
    runInTerminal(run, {term, startWorker, sinks: outputSinks(run), record,
                        given: (bytes) => run.given.add(bytes)});
    // A run stopped and followed at once by the next leaves its line to it.
    run.outcome.then((said) => {
      if (said !== null && !run.disposed) view.set('status', [said]);
    });
    return run;
  }

  // `text` is the input's text where a link may hold it: none for a file.
  function startOnInput(name, input, text = null) {
    const run = runner.begin(new Run(name));
    run.given = text === null ? null : new GivenInput(text, true);
    runOnInput({elements, view, outputView, state, startWorker}, run, input, outputSinks(run));
    return run;
  }

  // A text as the whole input, which a link to the run may hold.
  function startOnText(name, text) {
    const blob = new Blob([text]);
    return startOnInput(name, {kind: 'blob', blob, size: blob.size}, text);
  }

  const copyOutput = () => copyToClipboard(state.output, view, announce);
  followControls(elements, {view, runner, state, startInTerminal, startOnInput, startOnText,
                            copyOutput});
  followIdleTerminal(view, term, runner);
  return pageApi({view, term, state, running, runStarted, runner, announce, pictureDrawn,
                  startInTerminal, startOnInput, startOnText});
}

// What the page's other parts and its tests use.
function pageApi(page) {
  const {runner, startInTerminal, startOnInput, startOnText} = page;
  const current = () => runner.current;
  // A run's end as its words, in the page's language (null if it was left).
  const asText = (outcome) => outcome.then((end) => (end === null ? null : String(end)));
  return {
    view: page.view, term: page.term, state: page.state, running: page.running, runStarted: page.runStarted,
    runner, announce: page.announce, pictureDrawn: page.pictureDrawn,
    runInTerminal: (name) => asText(startInTerminal(name).outcome),
    startInTerminal,
    typeIntoTerminal: (data) => {
      const run = current();
      if (run && run.live && run.discipline) run.discipline.type(data);
    },
    typeLine: (line) => typeLine(current(), line),
    whenReading: () => (current() ? current().whenReading() : Promise.resolve()),
    stopRun: (why) => runner.stop(why),
    isRunning: () => runner.busy,
    runOnBlob: (name, blob) => asText(startOnInput(name, {kind: 'blob', blob, size: blob.size})
        .outcome),
    runOnText: (name, text) => asText(startOnText(name, text).outcome),
    runOnStream: (name, stream) => asText(startOnInput(name, {kind: 'stream', stream}).outcome),
  };
}
