// The language control: the browser's language at first, the reader's
// choice kept for the next visits too (localStorage, where the browser
// gives it),
// and the page's own words (index.html's data-say and data-say-label)
// redrawn in it, with the document's language.
import {Disposables} from './disposables.js';
import {firstLanguage, onLanguage, say, setLanguage} from './language.js';

const kKept = 'ciphers-language';

function kept() {
  try {
    return localStorage.getItem(kKept);
  } catch {
    return null;
  }
}

export class LanguageChoice {
  #parts = new Disposables();

  activate() {
    const choice = document.getElementById('language');
    this.#parts.add(onLanguage((code) => {
      document.documentElement.lang = code;
      choice.value = code;
      for (const element of document.querySelectorAll('[data-say]'))
        element.textContent = say(element.dataset.say);
      for (const element of document.querySelectorAll('[data-say-label]'))
        element.setAttribute('aria-label', say(element.dataset.sayLabel));
    }));
    this.#parts.listen(choice, 'change', () => {
      try {
        localStorage.setItem(kKept, choice.value);
      } catch {
        // The choice then lasts as long as the page.
      }
      setLanguage(choice.value);
    });
    setLanguage(firstLanguage(kept(), navigator.languages));
  }

  dispose() {
    this.#parts.dispose();
  }
}
