// A run on a text or a file: standard input from a Blob (a chosen file, or
// the text box's text) or a stream, read in the worker; standard output
// gathered there into parts, shown in the bounded view as it comes and
// offered as a download at the end, with what the program wrote to
// standard error. The page (page.js) gives it its elements and its view.
import {sentence} from './language.js';
import {startProgram} from './run.js';

const mebibytes = (bytes) => (bytes / 1048576).toFixed(1) + ' MiB';

// The last run's output taken away, for the next.
function clearOutput(elements, outputView) {
  URL.revokeObjectURL(elements.download.href);
  elements.download.removeAttribute('href');
  elements.download.hidden = true;
  elements.copy.hidden = true;
  outputView.clear();
}

// The status line and progress bar while `run` goes: the worker reports
// as it reads and writes; a program may also work a while between the
// two, so the time goes on showing. The view shows the last report's
// start and end, at most four times a second.
function followProgress(run, {elements, view, outputView}) {
  const progress = elements.progress;
  elements['progress-line'].hidden = false;
  progress.removeAttribute('value');
  view.set('input-status', [sentence('running', run.name)]);
  const started = Date.now();
  let said = '';  // the progress, a sentence once the worker reports
  let last = {head: new Uint8Array(0), tail: new Uint8Array(0), written: 0};
  let shownAt = 0;
  const sayRunning = () => {
    const seconds = Math.floor((Date.now() - started) / 1000);
    view.set('input-status', [sentence('running', run.name), said, sentence('seconds', seconds)]);
  };
  run.interval(sayRunning, 200);
  return {
    last: () => last,
    report(message) {
      const {read, total, written} = message.progress;
      if (total) {
        progress.max = total;
        progress.value = read;
      }
      said = sentence('progress', mebibytes(read), total ? mebibytes(total) : null,
                      mebibytes(written));
      sayRunning();
      last = message.view;
      const now = Date.now();
      if (now - shownAt >= 250) {
        shownAt = now;
        outputView.show(last.head, last.tail, last.written);
      }
    },
  };
}

// Runs `run` on `input`, for the page `page` ({elements, view, outputView,
// state, startWorker}); `sinks` follow its output (page.js, runStarted).
export function runOnInput(page, run, input, sinks) {
  const {elements, view, outputView, state} = page;
  clearOutput(elements, outputView);
  const parts = [];
  const errors = [];
  const progress = followProgress(run, page);
  startProgram(run, page.startWorker, input, {
    message(message) {
      if (message.part) parts.push(message.part);
      else if (message.progress) progress.report(message);
      else if (message.standardError) errors.push(message.standardError);
    },
    settle: () => Promise.resolve(),
  });
  run.outcome.then(async (ended) => {
    if (ended === null || run.disposed) return;
    elements['progress-line'].hidden = true;
    const size = parts.reduce((sum, part) => sum + part.size, 0);
    state.output = {parts, size, name: run.name};
    outputView.show(progress.last().head, progress.last().tail, size);
    const whole = new Blob(parts, {type: 'text/plain'});
    for (const sink of sinks) sink.ended(whole, input.blob || new Blob([]));
    elements.download.href = URL.createObjectURL(whole);
    elements.download.download = run.name + '-output.txt';
    elements.download.hidden = false;
    elements.copy.hidden = false;
    const outputSaid = sentence('outputBytes', ended, size);
    view.set('input-status', [outputSaid]);
    const report = new TextDecoder().decode(await new Blob(errors).arrayBuffer());
    if (report && !run.disposed) {
      view.set('input-status', [outputSaid, sentence('standardError', report)]);
    }
  });
}
