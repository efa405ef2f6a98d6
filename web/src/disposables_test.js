import assert from 'node:assert';
import test from 'node:test';

import {Disposables, Emitter} from './disposables.js';

test('dispose ends what was started, the last first, and once', () => {
  const ended = [];
  const parts = new Disposables();
  parts.add(() => ended.push('first'));
  parts.add(() => ended.push('second'));
  parts.dispose();
  parts.dispose();
  assert.deepStrictEqual(ended, ['second', 'first']);
});

test('a listener listened through Disposables is taken off at dispose', () => {
  const target = new EventTarget();
  let heard = 0;
  const parts = new Disposables();
  parts.listen(target, 'ping', () => heard++);
  target.dispatchEvent(new Event('ping'));
  parts.dispose();
  target.dispatchEvent(new Event('ping'));
  assert.strictEqual(heard, 1);
});

test('an emitter gives what its listeners return, and forgets one taken off', () => {
  const emitter = new Emitter();
  const off = emitter.on((x) => x + 1);
  // One that takes itself off as it runs: the others still hear this one.
  const offOnce = emitter.on(() => {
    offOnce();
    return 'once';
  });
  assert.deepStrictEqual(emitter.fire(1), [2, 'once']);
  assert.deepStrictEqual(emitter.fire(1), [2]);
  off();
  assert.deepStrictEqual(emitter.fire(1), []);
});
