// Each program's module is a script that defines the program's factory
// under its name, loaded by a script element when a run first needs it:
// that works from a page opened from a folder as from a server. A load
// is shared while it goes and kept once it has worked; one that failed is
// forgotten, so that the next run tries again (the network back, the file
// restored).
export class ScriptLoader {
  // `document` makes the script elements; `failure(name)` is the error a
  // failed load rejects with.
  constructor(document, failure) {
    this.document = document;
    this.failure = failure;
    this.loading = new Map();
  }

  load(name) {
    if (!this.loading.has(name)) {
      this.loading.set(name, new Promise((resolve, reject) => {
        const script = this.document.createElement('script');
        script.src = name + '.js';
        script.onload = () => resolve(globalThis[name]);
        script.onerror = () => {
          this.loading.delete(name);
          script.remove();
          reject(this.failure(name));
        };
        this.document.head.append(script);
      }));
    }
    return this.loading.get(name);
  }
}
