// What the page loads: its parts, put together once the document is read.
import {CribPanel} from './crib_panel.js';
import {DisplaySettings} from './display.js';
import {FileDrop} from './file_drop.js';
import {LanguageChoice} from './language_choice.js';
import {LearnerPanel} from './learner.js';
import {LinkPanel} from './link_panel.js';
import {RulePanel} from './rule_panel.js';
import {createPage} from './page.js';
import {loadProgram, startWorker} from './program_loader.js';

// Each part is an object that starts with activate(page) and takes all
// it started off again with dispose(); each keeps what it shows as a
// slice of the page's view, which draws it in the page's language. The
// language control comes first: its fixed words are drawn first.
const page = createPage(startWorker);
const parts = [new LanguageChoice(), new DisplaySettings(), new LearnerPanel(),
               new CribPanel(), new FileDrop(), new LinkPanel(), new RulePanel()];
for (const part of parts) part.activate(page);
// The chosen program's module, ahead of the first Run, once the page is
// drawn and idle.
const choice = document.getElementById('program');
const loadChosen = () => loadProgram(choice.value).catch(() => {});
choice.addEventListener('change', loadChosen);
if (window.requestIdleCallback) requestIdleCallback(loadChosen, {timeout: 1000});
else setTimeout(loadChosen, 200);
// Served over http or https, the page keeps a copy of itself for a visit
// with no network (offline.js), once it has loaded; from a folder there is
// nothing to keep.
if ('serviceWorker' in navigator && /^https?:$/.test(location.protocol)) {
  window.addEventListener('load', () => {
    navigator.serviceWorker.register('offline.js').catch(() => {});
  });
}
// For the page's tests, and for what drives a run in the terminal.
window.ciphersPage = page;
