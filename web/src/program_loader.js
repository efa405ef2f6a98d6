// Each program's module (shiftenc.js and the others, from the WebAssembly
// build) is loaded when a run first needs it, by a script element, which
// works from a page opened from a folder as from a server; it defines the
// program's factory under its name. A run's worker starts from a Blob of
// that factory and the worker's bundled source, since a worker script
// cannot be loaded from a folder and a Blob can.
import {say} from './language.js';
import workerSource from 'ciphers:worker-source';

const loading = new Map();
const workerUrls = new Map();

export function loadProgram(name) {
  if (!loading.has(name)) {
    loading.set(name, new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = name + '.js';
      script.onload = () => resolve(globalThis[name]);
      script.onerror = () => {
        loading.delete(name);
        script.remove();
        reject(new Error(say('moduleNotLoaded', name)));
      };
      document.head.append(script);
    }));
  }
  return loading.get(name);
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
