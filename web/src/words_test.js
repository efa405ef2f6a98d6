// The page's words: each in both languages, of the same kind, and the
// Czech in Czech; and the first language from the visit and the browser.
import assert from 'node:assert';
import {test} from 'node:test';
import {firstLanguage, say, sentence, setLanguage} from './language.js';
import {drawWords, PageView} from './page_view.js';
import {kWords} from './words.js';

test('every word is in English and in Czech, of the same kind', () => {
  assert.deepStrictEqual(Object.keys(kWords.cs).sort(), Object.keys(kWords.en).sort());
  for (const name of Object.keys(kWords.en)) {
    const [en, cs] = [kWords.en[name], kWords.cs[name]];
    assert.strictEqual(typeof cs, typeof en, name);
    if (typeof en === 'function') assert.strictEqual(cs.length, en.length, name);
    if (Array.isArray(en)) assert.strictEqual(cs.length, en.length, name);
  }
});

test('each word says something in each language', () => {
  const samples = ['shiftenc', 3, 7, 'x', 'y'];
  for (const code of ['en', 'cs']) {
    setLanguage(code);
    for (const name of Object.keys(kWords.en)) {
      const word = kWords[code][name];
      const said = typeof word === 'function' ? word(...samples.slice(0, word.length)) :
          say(name);
      assert.ok(String(said).trim().length > 0, code + ' ' + name);
    }
  }
  setLanguage('en');
});

test('the Czech is written with its accents', () => {
  const czech = Object.values(kWords.cs).filter((word) => typeof word === 'string').join(' ');
  for (const letter of 'áčéěířšůýž') assert.ok(czech.includes(letter), letter);
});

test('Czech counts take the right form', () => {
  setLanguage('cs');
  // 2 to 4 take the one form, 0 and 5 on the other; 22 is "many" too.
  assert.deepStrictEqual([1, 2, 3, 4, 5, 0, 22].map((count) => say('cribPositions', count)),
                         ['Slovo lze přiložit na 1 pozici.', 'Slovo lze přiložit na 2 pozice.',
                          'Slovo lze přiložit na 3 pozice.', 'Slovo lze přiložit na 4 pozice.',
                          'Slovo lze přiložit na 5 pozic.', 'Slovo lze přiložit na 0 pozic.',
                          'Slovo lze přiložit na 22 pozic.']);
  assert.deepStrictEqual([1, 4, 5].map((count) => say('outputBytes', 'hotovo', count)),
                         ['hotovo, výstup: 1 bajt', 'hotovo, výstup: 4 bajty',
                          'hotovo, výstup: 5 bajtů']);
  setLanguage('en');
});

test('the first language: the visit\'s choice, else the browser\'s', () => {
  const cases = [
    [null, ['cs-CZ', 'en'], 'cs'],
    [null, ['de-DE', 'cs'], 'cs'],
    [null, ['en-GB', 'cs'], 'en'],
    [null, ['fr'], 'en'],
    [null, [], 'en'],
    ['en', ['cs'], 'en'],
    ['cs', ['en'], 'cs'],
    ['xx', ['cs'], 'cs'],
  ];
  for (const [chosen, preferred, expected] of cases) {
    assert.strictEqual(firstLanguage(chosen, preferred), expected, JSON.stringify(preferred));
  }
});

test('a view\'s sentences are said again in each language the page changes to', () => {
  const view = new PageView();
  const status = {textContent: ''};
  const other = {textContent: ''};
  view.keep('status', (sentences) => drawWords(status, sentences), []);
  view.keep('other', (sentences) => drawWords(other, sentences), []);
  view.set('status', [sentence('stopped', 'shiftenc', sentence('stopButton'))]);
  view.set('other', [sentence('outputBytes', sentence('ended', 'wheeldec', 0), 4),
                     sentence('standardError', 'x')]);
  view.setLanguage('cs');
  assert.strictEqual(status.textContent, 'shiftenc zastaven: ukončilo ho tlačítko „Zastavit“');
  assert.strictEqual(other.textContent,
                     'wheeldec skončil s návratovým kódem 0, výstup: 4 bajty; standardní chybový ' +
                     'výstup: x');
  view.setLanguage('en');
  assert.strictEqual(status.textContent, 'shiftenc stopped: the Stop button ended the run');
  // Plain text, or nothing, stays as it is.
  view.set('status', ['plain']);
  view.setLanguage('cs');
  assert.strictEqual(status.textContent, 'plain');
  view.setLanguage('en');
  assert.throws(() => view.keep('status', () => {}, []), /twice/);
});
