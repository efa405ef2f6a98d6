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
const {setLanguage, language, show} = await import('./language.js');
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
  return {
    term, running: new Emitter(), runStarted: new Emitter(),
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
  setLanguage('en');
  panel.activate(page);
  chooseProgram('wheeldec');
  assert.strictEqual(byId('learner-heading').textContent, 'wheeldec in English');
  assert.match(byId('example').textContent, /lemon/);
  setLanguage('cs');
  assert.notStrictEqual(byId('learner-heading').textContent, 'wheeldec in English');
  page.running.fire(true, {name: 'wheeldec'});
  assert.strictEqual(byId('example').disabled, true);
  page.running.fire(false, null);
  assert.strictEqual(byId('example').disabled, false);
  panel.dispose();
  setLanguage('en');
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

test('a link that cannot be read says why; while a run goes, the offer says it stops it',
     () => {
       const page = fakePage();
       const panel = new LinkPanel();
       location.hash = '#run?program=nothing';
       panel.activate(page);
       assert.notStrictEqual(byId('link-status').textContent, '');
       assert.strictEqual(byId('link-offer').hidden, true);
       page.running.fire(true, {name: 'shiftenc'});
       assert.strictEqual(byId('link-type').dataset.say, 'linkTypeStopping');
       assert.strictEqual(byId('make-link').disabled, true);
       page.running.fire(false, null);
       assert.strictEqual(byId('link-type').dataset.say, 'linkType');
       panel.dispose();
       location.hash = '';
     });

test('each part, disposed, follows nothing of the page any more', () => {
  setLanguage('en');
  show(byId('link-status'));
  const page = fakePage();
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
  setLanguage('cs');
  assert.strictEqual(document.documentElement.lang, 'en');
  assert.strictEqual(byId('learner-heading').textContent, heading);
  assert.strictEqual(byId('example').disabled, example);
  byId('text-size').value = '28';
  byId('text-size').dispatchEvent(new Event('change'));
  assert.notStrictEqual(page.term.options.fontSize, 28);
  location.hash = '#run?program=nothing';
  window.dispatchEvent(new Event('hashchange'));
  assert.strictEqual(byId('link-status').textContent, '');
  setLanguage('en');
  location.hash = '';
});

test.after(() => win.happyDOM.close());
