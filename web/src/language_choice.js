// The language control: the browser's language at first, the reader's
// choice kept for the next visits too (localStorage, where the browser
// gives it),
// and the page's own words (index.html's data-say and data-say-label)
// redrawn in it, with the document's language.
import {firstLanguage, onLanguage, say, setLanguage} from './language.js';

const kKept = 'ciphers-language';

function kept() {
  try {
    return localStorage.getItem(kKept);
  } catch {
    return null;
  }
}

export function setUpLanguage() {
  const choice = document.getElementById('language');
  onLanguage((code) => {
    document.documentElement.lang = code;
    choice.value = code;
    for (const element of document.querySelectorAll('[data-say]'))
      element.textContent = say(element.dataset.say);
    for (const element of document.querySelectorAll('[data-say-label]'))
      element.setAttribute('aria-label', say(element.dataset.sayLabel));
  });
  choice.addEventListener('change', () => {
    try {
      localStorage.setItem(kKept, choice.value);
    } catch {
      // The choice then lasts as long as the page.
    }
    setLanguage(choice.value);
  });
  setLanguage(firstLanguage(kept(), navigator.languages));
}
