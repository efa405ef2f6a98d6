// The page's language: English or Czech, the browser's choice at first
// and the reader's for the rest of the visit. `say(name, ...)` gives a
// word of words.js in it; the page redraws its words when it changes.
import {kWords} from './words.js';

export const kLanguages = ['en', 'cs'];
let current = 'en';
const listeners = [];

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
  for (const listener of listeners) listener(code);
}

// `listener(code)` each time the language changes.
export function onLanguage(listener) {
  listeners.push(listener);
}

export function say(name, ...args) {
  const word = kWords[current][name];
  if (word === undefined) throw new Error('no word ' + name);
  return typeof word === 'function' ? word(...args) : word;
}
