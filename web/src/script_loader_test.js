// The programs' modules loaded by script elements of a fake document: one
// load while it goes, kept once it has worked, tried again once it failed.
import assert from 'node:assert';
import {test} from 'node:test';
import {ScriptLoader} from './script_loader.js';

function fakeDocument() {
  const added = [];
  return {
    added,
    head: {append: (script) => added.push(script)},
    createElement: () => {
      const script = {removed: false, remove() { script.removed = true; }};
      return script;
    },
  };
}

test('a failed load is tried again; a loaded module is kept', async () => {
  const document = fakeDocument();
  const loader = new ScriptLoader(document, (name) => new Error(name + ' not loaded'));
  const first = loader.load('wheeldec');
  assert.strictEqual(loader.load('wheeldec'), first, 'one load while it goes');
  assert.strictEqual(document.added.length, 1);
  document.added[0].onerror();
  await assert.rejects(first, /wheeldec not loaded/);
  assert.ok(document.added[0].removed, 'the failed element taken away');

  globalThis.wheeldec = () => 'factory';
  const second = loader.load('wheeldec');
  assert.strictEqual(document.added.length, 2, 'tried again');
  assert.strictEqual(document.added[1].src, 'wheeldec.js');
  document.added[1].onload();
  assert.strictEqual(await second, globalThis.wheeldec);
  assert.strictEqual(await loader.load('wheeldec'), globalThis.wheeldec);
  assert.strictEqual(document.added.length, 2, 'kept once loaded');
  delete globalThis.wheeldec;
});
