// The language control: the browser's language at first, the reader's
// choice kept for the next visits too (localStorage, where the browser
// gives it), and the page's fixed words (index.html's data-say and
// data-say-label) as a slice of its view.
import {Disposables} from './disposables.js';
import {firstLanguage, language, say} from './language.js';

const kKept = 'ciphers-language';

function kept() {
  try {
    return localStorage.getItem(kKept);
  } catch {
    return null;
  }
}

// The page's fixed words in the language of the moment, with the
// document's language and the control's choice.
function drawFixedWords(choice) {
  document.documentElement.lang = language();
  choice.value = language();
  for (const element of document.querySelectorAll('[data-say]'))
    element.textContent = say(element.dataset.say);
  for (const element of document.querySelectorAll('[data-say-label]'))
    element.setAttribute('aria-label', say(element.dataset.sayLabel));
}

export class LanguageChoice {
  #parts = new Disposables();

  activate({view}) {
    const choice = document.getElementById('language');
    this.#parts.add(view.keep('words', () => drawFixedWords(choice), null));
    this.#parts.listen(choice, 'change', () => {
      try {
        localStorage.setItem(kKept, choice.value);
      } catch {
        // The choice then lasts as long as the page.
      }
      view.setLanguage(choice.value);
    });
    view.setLanguage(firstLanguage(kept(), navigator.languages));
  }

  dispose() {
    this.#parts.dispose();
  }
}
