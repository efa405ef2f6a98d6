import {sentence} from './language.js';

// One run of a program, and everything it starts: its worker, its timers,
// its writes to the terminal, the keys it listens to and whoever waits on
// it. A run ends once (`finish`), by itself or by Stop, with the sentence
// the status says, and releases all it started: its worker is terminated,
// its timers cleared, its listeners taken off, and every promise of its
// own settles. It is disposed when the page moves on (a new run, another
// program), and a disposed run changes nothing on the page again: what it
// still draws once ended, as a picture of its output, checks `disposed`.
export class Run {
  constructor(name) {
    this.name = name;
    this.finished = false;
    this.disposed = false;
    this.disposables = [];
    this.outcome = new Promise((resolve) => { this.settle = resolve; });
    // Whether the program waits for a line, and who waits for that.
    this.reading = false;
    this.readingWaiters = [];
  }

  get live() {
    return !this.finished && !this.disposed;
  }

  // Takes `disposable` ({dispose()}) until the run ends; one given to a
  // run that has ended is disposed at once.
  own(disposable) {
    if (!this.live) disposable.dispose();
    else this.disposables.push(disposable);
    return disposable;
  }

  interval(callback, ms) {
    const id = setInterval(callback, ms);
    this.own({dispose: () => clearInterval(id)});
  }

  // Resolves to true after `ms`, or to false as soon as the run is over.
  sleep(ms) {
    if (!this.live) return Promise.resolve(false);
    return new Promise((resolve) => {
      const id = setTimeout(() => resolve(this.live), ms);
      this.own({dispose: () => { clearTimeout(id); resolve(false); }});
    });
  }

  setReading(reading) {
    this.reading = reading;
    if (reading) for (const wake of this.readingWaiters.splice(0)) wake();
  }

  // Resolves once the program waits for a line, or once it never will.
  whenReading() {
    if (this.reading || !this.live) return Promise.resolve();
    return new Promise((resolve) => this.readingWaiters.push(resolve));
  }

  release() {
    this.setReading(true);
    for (const disposable of this.disposables.splice(0).reverse()) disposable.dispose();
  }

  finish(said) {
    if (!this.live) return;
    this.finished = true;
    this.release();
    this.settle(said);
  }

  dispose() {
    if (this.disposed) return;
    this.disposed = true;
    this.release();
    this.settle(null);
  }
}

// Starts `run`'s worker (from `startWorker(name)`, which may load the
// program first) on `input`, and hands it every message but the end,
// which finishes the run once `settle()` resolves. Resolves to the worker,
// or to null if the run was over before it had started.
export async function startProgram(run, startWorker, input, {message, settle}) {
  let worker;
  try {
    worker = await startWorker(run.name);
  } catch (error) {
    run.finish(sentence('couldNotStart', run.name, error.said || error.message));
    return null;
  }
  if (!run.live) {
    worker.terminate();
    return null;
  }
  run.own({dispose: () => {
    worker.onmessage = null;
    worker.onerror = null;
    worker.terminate();
  }});
  const end = (said) => settle().then(() => run.finish(said));
  worker.onmessage = (event) => {
    const data = event.data;
    if ('exit' in data) end(sentence('ended', run.name, data.exit));
    else if ('abort' in data) end(sentence('stopped', run.name, data.abort));
    else message(data);
  };
  worker.onerror = (event) => {
    event.preventDefault();
    run.finish(sentence('stopped', run.name, event.message || sentence('workerFailed')));
  };
  worker.postMessage({run: input}, input.stream ? [input.stream] : []);
  return worker;
}

// The page's one run at a time. `running(run)` is told as a run starts,
// and `running(null, said)` once it has ended and still is the page's.
export class Runner {
  constructor({running}) {
    this.running = running;
    this.current = null;
  }

  get busy() {
    return this.current !== null && this.current.live;
  }

  // Disposes the run before, if any, and makes `run` the page's.
  begin(run) {
    if (this.current) this.current.dispose();
    this.current = run;
    this.running(run);
    run.outcome.then((said) => {
      if (said !== null && this.current === run) this.running(null, said);
    });
    return run;
  }

  // Ends the run going on, as a killed process ends: what it had not
  // handed over yet is lost.
  stop(why) {
    const run = this.current;
    if (run && run.live) run.finish(sentence('stopped', run.name, why));
  }
}
