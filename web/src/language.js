// The page's language: English or Czech, the browser's choice at first
// and the reader's for the rest of the visit. `say(name, ...)` gives a
// word of words.js in it; the page redraws its words when it changes.
import {kWords} from './words.js';

export const kLanguages = ['en', 'cs'];
let current = 'en';
const listeners = new Set();

// The language of the visit's choice (`chosen`), else the first of the
// browser's languages that the page has, else English.
export function firstLanguage(chosen, preferred) {
  if (kLanguages.includes(chosen)) return chosen;
  for (const tag of preferred || []) {
    const code = String(tag).toLowerCase().split('-')[0];
    if (kLanguages.includes(code)) return code;
  }
  return 'en';
}

export const language = () => current;

export function setLanguage(code) {
  if (!kLanguages.includes(code)) return;
  current = code;
  for (const [element, sentences] of shown) element.textContent = sentences.join('');
  for (const listener of [...listeners]) listener(code);
}

// `listener(code)` each time the language changes; returns what takes
// the listener off again.
export function onLanguage(listener) {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

export function say(name, ...args) {
  const word = kWords[current][name];
  if (word === undefined) throw new Error('no word ' + name);
  return typeof word === 'function' ? word(...args) : word;
}

// A sentence kept as its word's name and arguments (any of them a sentence
// too), said in the language of the moment it is drawn: a status line
// says it again when the language changes.
export class Sentence {
  constructor(name, args) {
    this.name = name;
    this.args = args;
  }

  toString() {
    return say(this.name, ...this.args.map((arg) => (arg instanceof Sentence ? String(arg) : arg)));
  }
}

export const sentence = (name, ...args) => new Sentence(name, args);

// The elements that show sentences, with them.
const shown = new Map();

// Shows `sentences` (or texts) one after another in `element`, and again in
// each language the page changes to; none empties it.
export function show(element, ...sentences) {
  element.textContent = sentences.join('');
  if (sentences.some((said) => said instanceof Sentence)) shown.set(element, sentences);
  else shown.delete(element);
}
