// The page's parts on the page's own document, in a DOM for Node
// (happy-dom): what each draws and how it follows the page's runs, and that
// dispose() takes off everything it started.
import assert from 'node:assert';
import fs from 'node:fs';
import test from 'node:test';
import {Window} from 'happy-dom';

const win = new Window({url: 'http://localhost/',
                        settings: {disableJavaScriptFileLoading: true,
                                   disableCSSFileLoading: true}});
win.document.write(fs.readFileSync(new URL('../index.html', import.meta.url), 'utf8'));
for (const name of ['document', 'window', 'location', 'history', 'Event', 'DOMParser',
                    'ResizeObserver', 'requestAnimationFrame', 'localStorage']) {
  Object.defineProperty(globalThis, name, {value: win[name], configurable: true, writable: true});
}
Object.defineProperty(globalThis, 'navigator', {value: win.navigator, configurable: true});

const {Emitter} = await import('./disposables.js');
const {language, sentence} = await import('./language.js');
const {keepWords, PageView} = await import('./page_view.js');
const {OutputView} = await import('./output_view.js');
const {CribPanel} = await import('./crib_panel.js');
const {DisplaySettings} = await import('./display.js');
const {FileDrop} = await import('./file_drop.js');
const {LanguageChoice} = await import('./language_choice.js');
const {LearnerPanel} = await import('./learner.js');
const {LinkPanel} = await import('./link_panel.js');
const {RulePanel} = await import('./rule_panel.js');

const byId = (id) => document.getElementById(id);

// The page as its parts see it, its runs fired by hand.
function fakePage() {
  const term = {options: {}, loadAddon: (addon) => addon.activate(term),
                attachCustomKeyEventHandler: () => {}};
  const view = new PageView();
  for (const id of ['status', 'input-status']) keepWords(view, id);
  new OutputView(view, byId('output'));
  return {
    view, term, running: new Emitter(), runStarted: new Emitter(),
    runner: {current: null, busy: false},
    announced: [],
    announce(text) {
      this.announced.push(String(text));
    },
    pictureDrawn() {},
    typeLine: () => true,
    isRunning: () => false,
  };
}

function chooseProgram(name) {
  byId('program').value = name;
  byId('program').dispatchEvent(new Event('change'));
}

test('the learner panel shows the chosen program in the page\'s language', () => {
  const page = fakePage();
  const panel = new LearnerPanel();
  page.view.setLanguage('en');
  panel.activate(page);
  chooseProgram('wheeldec');
  assert.strictEqual(byId('learner-heading').textContent, 'wheeldec in English');
  assert.match(byId('example').textContent, /lemon/);
  page.view.setLanguage('cs');
  assert.notStrictEqual(byId('learner-heading').textContent, 'wheeldec in English');
  page.running.fire(true, {name: 'wheeldec'});
  assert.strictEqual(byId('example').disabled, true);
  page.running.fire(false, null);
  assert.strictEqual(byId('example').disabled, false);
  panel.dispose();
  page.view.setLanguage('en');
});

test('a cribscan run is followed by the crib picture, any other by the rule', () => {
  const page = fakePage();
  const parts = [new CribPanel(), new RulePanel()];
  for (const part of parts) part.activate(page);
  const sinks = (name) => page.runStarted.fire({name, disposed: false})
      .map((sink) => (sink ? Object.keys(sink).sort().join() : null));
  assert.deepStrictEqual(sinks('cribscan'), ['end,ended,push,typed', null]);
  assert.deepStrictEqual(sinks('shiftenc'), [null, 'end,ended,push']);
  // Nothing to save or step through while the picture is pending.
  assert.strictEqual(byId('rule-save').disabled, true);
  assert.strictEqual(byId('rule-next').disabled, true);
  for (const part of parts) part.dispose();
});

test('a link that cannot be read says why and changes nothing else', () => {
  const cases = [
    ['#run?program=rm&input=a', 'names none of this page\'s programs'],
    ['#run?program=shiftenc', 'holds no run that this page can read'],
    ['#run?input=a', 'holds no run that this page can read'],
    ['#run?program=shiftenc&input=' + 'a'.repeat((64 << 10) + 1), 'longer than the 64 KiB'],
    ['#run?program=shiftenc&input=' + '%C3%A9'.repeat((32 << 10) + 1), 'longer than the 64 KiB'],
  ];
  for (const [fragment, said] of cases) {
    const page = fakePage();
    chooseProgram('shiftenc');
    location.hash = fragment;
    const panel = new LinkPanel();
    panel.activate(page);
    try {
      assert.match(byId('link-status').textContent, new RegExp(said), fragment.slice(0, 40));
      assert.deepStrictEqual([byId('program').value, byId('link-offer').hidden,
                              page.announced.length], ['shiftenc', true, 1]);
    } finally {
      panel.dispose();
      location.hash = '';
    }
  }
});

test('a link offers its program and input; while a run goes, the offer says it stops it',
     () => {
       const page = fakePage();
       const panel = new LinkPanel();
       location.hash = '#run?' + new URLSearchParams({program: 'cribscan',
                                                      input: 'lemon\nattack\x01at dawn'});
       try {
         panel.activate(page);
         assert.deepStrictEqual([byId('program').value, byId('link-offer').hidden,
                                 byId('link-input').textContent, byId('link-status').textContent],
                                ['cribscan', false, 'lemon\nattack^Aat dawn', '']);
         page.running.fire(true, {name: 'shiftenc'});
         assert.strictEqual(byId('link-type').dataset.say, 'linkTypeStopping');
         assert.strictEqual(byId('make-link').disabled, true);
         page.running.fire(false, null);
         assert.strictEqual(byId('link-type').dataset.say, 'linkType');
       } finally {
         panel.dispose();
         location.hash = '';
         chooseProgram('shiftenc');
       }
     });

test('the text box suggests the chosen program\'s example', () => {
  const page = fakePage();
  const panel = new LearnerPanel();
  panel.activate(page);
  const placeholders = ['shiftenc', 'cribscan', 'wheeldec'].map((name) => {
    chooseProgram(name);
    return byId('input').placeholder;
  });
  panel.dispose();
  assert.deepStrictEqual(placeholders, ['lemon\nattackatdawn', 'apple\nwrkizeo',
                                        'lemon\nLXFOPV EFRNHR\n\n']);
});

test('each part, disposed, follows nothing of the page any more', () => {
  const page = fakePage();
  page.view.setLanguage('en');
  byId('link-status').textContent = '';
  const parts = [new LanguageChoice(), new DisplaySettings(), new LearnerPanel(),
                 new CribPanel(), new FileDrop(), new LinkPanel(), new RulePanel()];
  for (const part of parts) part.activate(page);
  for (const part of parts) part.dispose();
  assert.deepStrictEqual(page.running.fire(true, {name: 'shiftenc'}), []);
  assert.deepStrictEqual(page.runStarted.fire({name: 'cribscan'}), []);
  // The choices, the language and the address change: no part answers.
  const heading = byId('learner-heading').textContent;
  const example = byId('example').disabled;
  chooseProgram('cribscan');
  byId('language').value = 'cs';
  byId('language').dispatchEvent(new Event('change'));
  assert.strictEqual(language(), 'en', 'the language control no longer sets it');
  page.view.setLanguage('cs');
  assert.strictEqual(document.documentElement.lang, 'en');
  assert.strictEqual(byId('learner-heading').textContent, heading);
  assert.strictEqual(byId('example').disabled, example);
  byId('text-size').value = '28';
  byId('text-size').dispatchEvent(new Event('change'));
  assert.notStrictEqual(page.term.options.fontSize, 28);
  location.hash = '#run?program=nothing';
  window.dispatchEvent(new Event('hashchange'));
  assert.strictEqual(byId('link-status').textContent, '');
  page.view.setLanguage('en');
  location.hash = '';
});

// Every text and accessible name of the page's own words, by where it
// stands (as the browser test reads them): not what the programs write,
// nor the input a link holds, nor the announcement, said once in its
// moment's language.
function pageWords() {
  const theirs = '#terminal, #output, #input, #link-input, #announcement, ' +
      '#learner-prompts td:first-child, #learner-example, code, script, style';
  const found = {};
  const all = Array.from(document.body.querySelectorAll('*'));
  all.forEach((element, at) => {
    if (element.parentElement.closest(theirs)) return;
    const where = (element.id ? '#' + element.id : element.tagName + ' ' + at);
    const own = Array.from(element.childNodes, (node) => (node.nodeType === 3 ? node.textContent
                                                                            : '')).join('').trim();
    if (!element.matches(theirs) && /\p{L}{2}/u.test(own)) found[where] = own;
    for (const name of ['aria-label', 'title', 'placeholder', 'alt']) {
      const value = element.getAttribute(name);
      if (value && !(element.matches(theirs) && name === 'placeholder')) {
        found[where + ' ' + name] = value;
      }
    }
  });
  return found;
}

// Words that are the same in English and Czech: names, the languages' own
// names, and words the two languages share.
const kSameInBothLanguages = new Set(['ciphers', 'English', 'Čeština', 'Program', 'Licence',
                                      'text', 'shiftenc', 'cribscan', 'wheeldec']);

const encoded = (text) => new TextEncoder().encode(text);
const lines = (...all) => all.map((line) => line + '\r\n').join('');

// A terminal run of `name` given `typed`, its output `output`, ended.
async function terminalRun(page, name, typed, output) {
  const run = {name, disposed: false};
  page.running.fire(true, run);
  const sinks = page.runStarted.fire(run).filter((sink) => sink);
  for (const sink of sinks) {
    if (sink.typed) sink.typed(typed, false);
    sink.push(encoded(output));
  }
  page.running.fire(false, null);
  await Promise.all(sinks.map((sink) => sink.end(typed)));
}

// The states the page's parts draw, each reached from the last.
const kStates = [
  ['nothing run yet', () => {}],
  ['a link that cannot be read', () => {
    location.hash = '#run?program=nothing';
    window.dispatchEvent(new Event('hashchange'));
  }],
  ['a link offered, a run going', (page) => {
    location.hash = '#run?program=shiftenc&input=lemon%0Aattack%0A';
    window.dispatchEvent(new Event('hashchange'));
    page.view.set('status', [sentence('running', 'shiftenc')]);
    page.running.fire(true, {name: 'shiftenc'});
  }],
  ['the rule picture pending', (page) => {
    page.runStarted.fire({name: 'shiftenc', disposed: false});
  }],
  ['the rule picture at its third step, a run stopped', async (page) => {
    await terminalRun(page, 'shiftenc', 'lemon\nattack\n', lines(
        '-- Sifrovator Viegenrovy sifry --', 'Zadejte klic:', 'Zadejte plaintext:',
        'Vysledek:', 'lxfopv'));
    byId('rule-next').click();
    byId('rule-next').click();
    assert.match(byId('rule-step').textContent, /^Column 3 of 6: ‘t’ under key ‘m’/);
    page.view.set('status', [sentence('stopped', 'shiftenc', sentence('stopButton'))]);
  }],
  ['wheeldec\'s rule, a file run\'s output', async (page) => {
    chooseProgram('wheeldec');
    await terminalRun(page, 'wheeldec', 'lemon\nLXFOPV\n\n', lines(
        '-- Desifrovator Albertiho sifry --', 'Key:?', 'Input:?', 'output:', 'ATTACK'));
    page.view.set('input-status', [sentence('outputBytes', sentence('ended', 'wheeldec', 0),
                                            4), sentence('standardError', 'x')]);
  }],
  ['no result, the table of the picture before', async (page) => {
    await terminalRun(page, 'wheeldec', 'lemon\n', lines('-- Desifrovator Albertiho sifry --',
                                                         'Key:?', 'Input:?'));
    assert.match(byId('rule-table').caption.textContent, /wheeldec/);
  }],
  ['the crib picture pending', () => {
    chooseProgram('cribscan');
    page.runStarted.fire({name: 'cribscan', disposed: false});
  }],
  ['the crib picture drawn', async (page) => {
    await terminalRun(page, 'cribscan', 'apple\nwrkizeo\n', lines(
        '-- Desifrovator Viegenrovy sifry --',
        'Zadejte slovo, ktere se ma v plainetxtu vyskytovat:', 'Zadejte zasifrovany text:',
        'Mozne klice:', '0: wcvxv', '1: rvtoa', '2: ktktk', '3: ikpd', '4: zpz', '5: ez',
        '6: o', 'Mozne realne klice:', 'Delka klice = 2:', '2: ktktk', 'Delka klice = 3:',
        'Delka klice = 4:', '2: ktktk'));
  }],
];
const page = fakePage();

test('each state drawn in Czech keeps no English word, and in English again is as it was',
     async () => {
       const parts = [new LanguageChoice(), new DisplaySettings(), new LearnerPanel(),
                      new CribPanel(), new FileDrop(), new LinkPanel(), new RulePanel()];
       for (const part of parts) part.activate(page);
       page.view.setLanguage('en');
       chooseProgram('shiftenc');
       try {
         for (const [name, reach] of kStates) {
           await reach(page);
           const english = pageWords();
           page.view.setLanguage('cs');
           const czech = pageWords();
           const left = Object.keys(english).filter(
               (where) => english[where] === czech[where] &&
                   !kSameInBothLanguages.has(english[where]));
           assert.deepStrictEqual(left.map((where) => where + ': ' + english[where]), [],
                                  name + ': English left in Czech');
           page.view.setLanguage('en');
           assert.deepStrictEqual(pageWords(), english, name + ': English again');
         }
         assert.strictEqual(byId('crib-save').disabled, false);
       } finally {
         for (const part of parts) part.dispose();
         location.hash = '';
       }
     });

test.after(() => win.happyDOM.close());
