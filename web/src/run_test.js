// The run lifecycle with a fake worker and a fake terminal: Stop at every
// step, a run asked for during a run, the example typist, and what a run
// that the page has left may still do (nothing).
import assert from 'node:assert';
import {test} from 'node:test';
import {sentence, setLanguage} from './language.js';
import {Run, Runner} from './run.js';
import {runInTerminal, typeExample} from './terminal_run.js';

const tick = () => new Promise((resolve) => setTimeout(resolve, 0));
const bytes = (text) => new TextEncoder().encode(text);

// A terminal that draws each write on the next turn, as xterm.js does.
function fakeTerminal() {
  const term = {
    drawn: '', resets: 0, listeners: new Set(), pendingDraws: 0,
    write(data, callback) {
      term.pendingDraws++;
      setTimeout(() => {
        term.pendingDraws--;
        term.drawn += typeof data === 'string' ? data : new TextDecoder().decode(data);
        if (callback) callback();
      }, 0);
    },
    reset() {
      term.resets++;
      term.drawn = '';
    },
    onData(listener) {
      term.listeners.add(listener);
      return {dispose: () => term.listeners.delete(listener)};
    },
    type(data) {
      for (const listener of [...term.listeners]) listener(data);
    },
  };
  return term;
}

function fakeWorkers() {
  const workers = [];
  const startWorker = async (name) => {
    const worker = {
      name, posted: [], terminated: false, onmessage: null, onerror: null,
      postMessage(message) { worker.posted.push(message); },
      terminate() { worker.terminated = true; },
      emit(data) { if (worker.onmessage) worker.onmessage({data}); },
    };
    workers.push(worker);
    return worker;
  };
  return {workers, startWorker};
}

function page() {
  const term = fakeTerminal();
  const {workers, startWorker} = fakeWorkers();
  const told = [];
  const runner = new Runner({running: (run, said) => told.push(run ? 'start ' + run.name
      : String(said))});
  const start = (name) => {
    const run = runner.begin(new Run(name));
    runInTerminal(run, {term, startWorker});
    return run;
  };
  return {term, workers, runner, told, start};
}

// A run's end in words (null for a run the page left).
const said = async (run) => {
  const end = await run.outcome;
  return end === null ? null : String(end);
};

const lines = (worker) => worker.posted.filter((m) => m.line)
    .map((m) => new TextDecoder().decode(m.line));

test('a run goes from its start to its end, said once each', async () => {
  const {term, workers, told, start} = page();
  const run = start('shiftenc');
  await tick();
  const [worker] = workers;
  assert.deepStrictEqual(worker.posted[0], {run: {kind: 'terminal'}});
  worker.emit({terminal: bytes('Zadejte klic:\r\n')});
  worker.emit({reading: true});
  await run.whenReading();
  assert.strictEqual(term.drawn, 'Zadejte klic:\r\n', 'drawn before the program reads');
  term.type('lemon\r');
  assert.deepStrictEqual(lines(worker), ['lemon\n']);
  worker.emit({exit: 0});
  assert.strictEqual(await said(run), 'shiftenc ended with status 0');
  await tick();
  assert.deepStrictEqual(told, ['start shiftenc', 'shiftenc ended with status 0']);
  assert.ok(worker.terminated);
  term.type('more\r');
  assert.deepStrictEqual(lines(worker), ['lemon\n'], 'no keys reach an ended run');
});

test('drawn is acknowledged only once drawn, and the end waits for the drawing', async () => {
  const {term, workers, start} = page();
  const run = start('cribscan');
  await tick();
  const [worker] = workers;
  worker.emit({terminal: bytes('x'.repeat(40000))});
  worker.emit({exit: 0});
  assert.deepStrictEqual(worker.posted.filter((m) => m.drawn), []);
  let ended = false;
  run.outcome.then(() => { ended = true; });
  await tick();
  assert.strictEqual(ended, false, 'three pieces, drawn one a turn');
  await said(run);
  assert.strictEqual(term.drawn.length, 40000);
  assert.deepStrictEqual(worker.posted.filter((m) => m.drawn), [{drawn: 40000}]);
});

// Where a run may be stopped, and what must hold after each.
const stopMoments = [
  {name: 'while its program loads', at: async () => {}},
  {name: 'while it waits for a line', at: async (worker) => worker.emit({reading: true})},
  {name: 'while its output is drawn', at: async (worker) => {
    worker.emit({terminal: bytes('r'.repeat(100000))});
    await tick();
  }},
  {name: 'after its end, before the drawing', at: async (worker) => {
    worker.emit({terminal: bytes('r'.repeat(100000))});
    worker.emit({exit: 0});
  }},
];

test('Stop at every step: the next run sees nothing of the stopped one', async () => {
  for (const moment of stopMoments) {
    const {term, workers, runner, told, start} = page();
    const first = start('cribscan');
    if (moment.name !== 'while its program loads') await tick();
    if (workers[0]) await moment.at(workers[0]);
    // Run at once after Stop, before the terminal has drawn its last piece.
    runner.stop('the Stop button ended the run');
    const second = start('shiftenc');
    const firstSaid = await said(first);
    assert.match(firstSaid, /^cribscan (stopped: the Stop button|ended with status 0)/, moment.name);
    await tick();
    await tick();
    const worker = workers[workers.length - 1];
    assert.strictEqual(worker.name, 'shiftenc', moment.name);
    assert.ok(workers.slice(0, -1).every((w) => w.terminated), moment.name + ': terminated');
    // The stopped worker's late messages go nowhere.
    for (const old of workers.slice(0, -1)) {
      old.emit({terminal: bytes('OLD')});
      old.emit({exit: 3});
    }
    worker.emit({terminal: bytes('banner\r\n')});
    worker.emit({exit: 0});
    assert.strictEqual(await said(second), 'shiftenc ended with status 0');
    while (term.pendingDraws) await tick();
    assert.strictEqual(term.drawn, 'banner\r\n', moment.name + ': a clean terminal');
    assert.ok(!told.includes('cribscan ended with status 3'), moment.name);
  }
});

test('a run asked for during a run disposes it; its end is never said', async () => {
  const {workers, told, start} = page();
  const first = start('wheeldec');
  await tick();
  const second = start('shiftenc');
  assert.strictEqual(await said(first), null);
  assert.ok(first.disposed);
  await tick();
  assert.ok(workers[0].terminated);
  workers[0].emit({exit: 0});
  workers[1].emit({exit: 0});
  await said(second);
  await tick();
  assert.deepStrictEqual(told, ['start wheeldec', 'start shiftenc', 'shiftenc ended with status 0']);
});

test('the example typist types into its own run only', async () => {
  const {workers, runner, start} = page();
  const first = start('shiftenc');
  const typing = typeExample(first, ['lemon', 'attackatdawn'], 1);
  await tick();
  workers[0].emit({reading: true});
  while (!lines(workers[0]).length) await tick();
  workers[0].emit({reading: true});
  runner.stop('the Stop button ended the run');
  assert.strictEqual(await typing, false);
  start('cribscan');
  await tick();
  await tick();
  workers[1].emit({reading: true});
  for (let turn = 0; turn < 5; turn++) await tick();
  assert.deepStrictEqual(lines(workers[0]), ['lemon\n']);
  assert.deepStrictEqual(lines(workers[1]), []);
});

test('Ctrl-C ends the run, drops what was not drawn, and shows ^C last', async () => {
  const {term, workers, start} = page();
  const run = start('cribscan');
  await tick();
  workers[0].emit({terminal: bytes('r'.repeat(100000))});
  term.type('ab\x03');
  assert.strictEqual(await said(run), 'cribscan stopped: Ctrl-C ended the run');
  while (term.pendingDraws) await tick();
  assert.ok(term.drawn.endsWith('^C'));
  assert.ok(term.drawn.length < 100000, 'the output not drawn yet is dropped');
});

test('Ctrl-S holds the output until Ctrl-Q', async () => {
  const {term, workers, start} = page();
  start('shiftenc');
  await tick();
  term.type('\x13');
  workers[0].emit({terminal: bytes('held')});
  for (let turn = 0; turn < 3; turn++) await tick();
  assert.strictEqual(term.drawn, '');
  term.type('\x11');
  while (term.pendingDraws) await tick();
  assert.strictEqual(term.drawn, 'held');
});

test('Ctrl-S holds the output, typed at any moment before it comes', async () => {
  // While the program loads, before the terminal is clean, and once it runs.
  for (const turns of [0, 1, 2]) {
    const {term, workers, start} = page();
    start('shiftenc');
    for (let turn = 0; turn < turns; turn++) await tick();
    term.type('\x13');
    while (!workers.length) await tick();
    await tick();
    workers[0].emit({terminal: bytes('held')});
    for (let turn = 0; turn < 3; turn++) await tick();
    assert.strictEqual(term.drawn, '', 'Ctrl-S after ' + turns + ' turns');
    term.type('\x11');
    while (term.pendingDraws) await tick();
    assert.strictEqual(term.drawn, 'held', 'Ctrl-Q after ' + turns + ' turns');
  }
});

test('a run ended before the terminal was cleaned leaves the terminal as it is', async () => {
  const {term, workers, start} = page();
  const run = start('cribscan');
  term.type('\x03');
  assert.strictEqual(await said(run), 'cribscan stopped: Ctrl-C ended the run');
  for (let turn = 0; turn < 4; turn++) await tick();
  assert.strictEqual(term.resets, 0);
  assert.strictEqual(term.drawn, '^C');
  assert.deepStrictEqual(workers, [], 'no program started for it');
});

test('an abort is a stop, with the reason, not an exit status', async () => {
  const {workers, told, start} = page();
  const run = start('wheeldec');
  await tick();
  workers[0].emit({abort: 'RuntimeError: unreachable'});
  assert.strictEqual(await said(run), 'wheeldec stopped: RuntimeError: unreachable');
  await tick();
  assert.deepStrictEqual(told, ['start wheeldec', 'wheeldec stopped: RuntimeError: unreachable']);
});

// Every way a run ends, and what it started: none of it may act after.
const endings = [
  ['it finishes', (run) => run.finish('over')],
  ['the page moves on', (run) => run.dispose()],
  ['Stop', (run, runner) => runner.stop('the Stop button ended the run')],
];

test('a run that has ended releases its timers, sleeps, listeners and waiters', async (t) => {
  // An interval the run forgets is cleared here, so that it fails this
  // test rather than keep the process alive.
  const intervals = [];
  const setIntervalBefore = globalThis.setInterval;
  globalThis.setInterval = (...args) => {
    intervals.push(setIntervalBefore(...args));
    return intervals[intervals.length - 1];
  };
  t.after(() => {
    globalThis.setInterval = setIntervalBefore;
    for (const id of intervals) clearInterval(id);
  });
  for (const [how, end] of endings) {
    const runner = new Runner({running() {}});
    const run = runner.begin(new Run('shiftenc'));
    let ticks = 0;
    run.interval(() => { ticks++; }, 1);
    const sleeping = run.sleep(60000);
    const reading = run.whenReading();
    let disposed = 0;
    run.own({dispose: () => { disposed++; }});
    end(run, runner);
    assert.strictEqual(await sleeping, false, how + ': the sleep');
    await reading;
    const before = ticks;
    await new Promise((resolve) => setTimeout(resolve, 20));
    assert.strictEqual(ticks, before, how + ': the interval');
    assert.strictEqual(disposed, 1, how + ': what it owned, once');
    run.own({dispose: () => { disposed++; }});
    assert.strictEqual(disposed, 2, how + ': owned after the end, disposed at once');
    assert.strictEqual(run.live, false, how);
  }
});

test('a program that could not be loaded is said so in either language', async () => {
  const {term} = page();
  const runner = new Runner({running: () => {}});
  const run = runner.begin(new Run('wheeldec'));
  const startWorker = async () => {
    throw Object.assign(new Error('not here'), {said: sentence('moduleNotLoaded', 'wheeldec')});
  };
  runInTerminal(run, {term, startWorker});
  const end = await run.outcome;
  assert.strictEqual(String(end), 'wheeldec could not start: its module, wheeldec.js, ' +
                     'did not load');
  setLanguage('cs');
  try {
    assert.strictEqual(String(end), 'wheeldec se nepodařilo spustit: jeho modul wheeldec.js ' +
                       'se nenačetl');
  } finally {
    setLanguage('en');
  }
});
