// The page's language: English or Czech, the browser's or the reader's
// choice. `say(name, ...)` gives a word of words.js in it; the page's view
// (page_view.js) draws every word again when it changes.
import {kWords} from './words.js';

export const kLanguages = ['en', 'cs'];
let current = 'en';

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
}

export function say(name, ...args) {
  const word = kWords[current][name];
  if (word === undefined) throw new Error('no word ' + name);
  return typeof word === 'function' ? word(...args) : word;
}

// A sentence kept as its word's name and arguments (any of them a sentence
// too), said in the language of the moment it is drawn.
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
