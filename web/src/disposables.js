// What a part of the page starts, kept so that the part can end it all at
// once: its listeners on the document, the page and the language, taken
// off when it is disposed, as xterm.js's addons take theirs.

// The ends of what was started, called in reverse order by dispose().
export class Disposables {
  #ends = [];

  // Keeps `end`, a function, to be called once at dispose(); returns it.
  add(end) {
    this.#ends.push(end);
    return end;
  }

  // `target.addEventListener(...)`, taken off again at dispose().
  listen(target, type, listener, options) {
    target.addEventListener(type, listener, options);
    this.add(() => target.removeEventListener(type, listener, options));
  }

  dispose() {
    for (const end of this.#ends.splice(0).reverse()) end();
  }
}

// Listeners of one kind of event: `on(listener)` adds one and returns
// what takes it off again; `fire(...args)` calls each with the arguments
// and gives what each returned.
export class Emitter {
  #listeners = new Set();

  on(listener) {
    this.#listeners.add(listener);
    return () => this.#listeners.delete(listener);
  }

  // A copy: a listener may take itself off as it runs.
  fire(...args) {
    return [...this.#listeners].map((listener) => listener(...args));
  }
}
