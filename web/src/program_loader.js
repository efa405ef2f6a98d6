// Each program's module (shiftenc.js and the others, from the WebAssembly
// build) is loaded when a run first needs it (script_loader.js). A run's
// worker starts from a Blob of that factory and the worker's bundled
// source, since a worker script cannot be loaded from a folder and a Blob
// can.
import {say, sentence} from './language.js';
import {ScriptLoader} from './script_loader.js';
import workerSource from 'ciphers:worker-source';

// The error says why as a sentence too, for a status line that says it
// again in another language.
const scripts = new ScriptLoader(globalThis.document, (name) => Object.assign(
    new Error(say('moduleNotLoaded', name)), {said: sentence('moduleNotLoaded', name)}));
const workerUrls = new Map();

export function loadProgram(name) {
  return scripts.load(name);
}

// The factory refers to `_scriptDir`, which its script defines around it;
// with its WebAssembly inside, it needs none.
export async function startWorker(name) {
  if (!workerUrls.has(name)) {
    const factory = await loadProgram(name);
    const source = 'var _scriptDir;\nself.ciphersProgram = (' + factory + ');\n' + workerSource;
    workerUrls.set(name, URL.createObjectURL(new Blob([source], {type: 'text/javascript'})));
  }
  return new Worker(workerUrls.get(name));
}
