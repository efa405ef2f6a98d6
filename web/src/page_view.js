// What the page says and draws, kept as state and drawn from it in one
// place. Each part of the page keeps a slice of the state here: plain data,
// its words as sentences (language.js), and the function that draws it, a
// function of that slice and the language alone. A part changes its slice
// with `set`; `draw` draws the page from the whole state, so a change of
// language redraws every word and picture at once, each picture at its
// step, and leaves none in the other language.
import {language, setLanguage} from './language.js';

export class PageView {
  // Each slice's name, with {value, draw}, in the order they were kept:
  // the page's fixed words first, so that a part may name its own.
  #slices = new Map();

  // Keeps slice `name` with its first `value`, drawn by `draw(value)`, and
  // draws it; returns what takes the slice off again.
  keep(name, draw, value) {
    if (this.#slices.has(name)) throw new Error('slice kept twice: ' + name);
    const slice = {value, draw};
    this.#slices.set(name, slice);
    draw(value);
    return () => {
      if (this.#slices.get(name) === slice) this.#slices.delete(name);
    };
  }

  get(name) {
    return this.#slices.get(name).value;
  }

  // The slice's new value, drawn at once.
  set(name, value) {
    const slice = this.#slices.get(name);
    slice.value = value;
    slice.draw(value);
  }

  // The slice's value with `change`'s fields in place of its own.
  update(name, change) {
    this.set(name, {...this.get(name), ...change});
  }

  setLanguage(code) {
    setLanguage(code);
    this.draw();
  }

  language() {
    return language();
  }

  // The whole page, from its state in the language of the moment.
  draw() {
    for (const {value, draw} of [...this.#slices.values()]) draw(value);
  }
}

// Draws `sentences` (or texts), one after another, as the text of
// `element`: the drawing of a slice that is only words.
export function drawWords(element, sentences) {
  element.textContent = sentences.join('');
}

// Keeps the words of the element of `id` as slice `id`, at first none.
export function keepWords(view, id) {
  const element = document.getElementById(id);
  return view.keep(id, (sentences) => drawWords(element, sentences), []);
}
