// A run shared by a link (run_link.js): "Link to this run" puts the last
// run's program, its input and whether that ended into the address, and a
// page opened at such an address chooses the program, shows the input and
// offers to type it into the terminal or run it as the text. Nothing runs
// by itself, and a run going on goes on: the offer waits beside it, its
// buttons saying that taking it stops the run. A link that cannot be read
// says why in one sentence and changes nothing else.
import {visibleCode} from './output_view.js';
import {readRunLink, runLinkFragment, typedKeys} from './run_link.js';
import {typeKeys} from './terminal_run.js';
import {Disposables} from './disposables.js';
import {say, sentence} from './language.js';
import {keepWords} from './page_view.js';

// The input as the page shows it: a line each, control codes as ^X.
function shownInput(input) {
  const lines = input.split('\n');
  if (lines.length > 1 && lines[lines.length - 1] === '') lines.pop();
  return lines.map((line) => Array.from(line, visibleCode).join('')).join('\n');
}

const byId = (id) => document.getElementById(id);

// The offer of a link's run, if any: its program and input; while a run
// goes, its buttons say that taking it stops that run.
function drawOffer({offered, busy}) {
  const typeButton = byId('link-type');
  const runButton = byId('link-run');
  typeButton.dataset.say = busy ? 'linkTypeStopping' : 'linkType';
  runButton.dataset.say = busy ? 'linkRunStopping' : 'linkRun';
  typeButton.textContent = say(typeButton.dataset.say);
  runButton.textContent = say(runButton.dataset.say);
  byId('link-offer').hidden = !offered;
  byId('link-offer-said').textContent = offered ? say('linkOffer', offered.program) : '';
  byId('link-input').textContent = !offered ? ''
      : offered.input === '' ? say('linkNoInput') : shownInput(offered.input);
}

export class LinkPanel {
  #parts = new Disposables();
  #page = null;
  #view = null;
  #makeButton = byId('make-link');

  activate(page) {
    this.#page = page;
    const view = this.#view = page.view;
    // What opening a link says, at the top of the page, and what making one
    // says, under its button.
    this.#parts.add(keepWords(view, 'link-status'));
    this.#parts.add(keepWords(view, 'link-said'));
    this.#parts.add(view.keep('link-offer', drawOffer, {offered: null, busy: false}));
    const made = byId('link-made');
    // Another run, or the address changed by hand, takes the old link away.
    this.#parts.add(page.running.on((busy) => {
      if (busy) {
        made.hidden = true;
        view.set('link-said', []);
      }
      this.#makeButton.disabled = busy || !page.runner.current;
      view.update('link-offer', {busy});
    }));
    this.#makeButton.disabled = true;
    this.#parts.listen(this.#makeButton, 'click', () => this.#makeLink());
    this.#followOffer();
    this.#parts.listen(window, 'hashchange', () => this.#open());
    this.#open();
  }

  dispose() {
    this.#parts.dispose();
  }

  #choose(program) {
    const programChoice = byId('program');
    if (programChoice.value === program) return;
    programChoice.value = program;
    programChoice.dispatchEvent(new Event('change'));
  }

  // `said` as slice `where`'s words, and announced.
  #tell(where, said) {
    this.#view.set(where, [said]);
    this.#page.announce(said);
  }

  #makeLink() {
    const run = this.#page.runner.current;
    if (!run) return;
    if (!run.given) {
      this.#tell('link-said', sentence('linkFileRun'));
      return;
    }
    const link = run.given.fits ? runLinkFragment(run.name, run.given.text, run.given.ended)
        : {error: 'linkInputTooLong'};
    if (link.error) {
      this.#tell('link-said', sentence(link.error));
      return;
    }
    // The address itself, without a step in the history; a page from a
    // folder may refuse, and then the field still holds the link.
    const address = byId('link-address');
    const href = location.href.replace(/#.*$/, '') + link.fragment;
    try {
      history.replaceState(history.state, '', link.fragment);
    } catch {
      // The field below is the link.
    }
    address.value = href;
    byId('link-made').hidden = false;
    this.#tell('link-said', sentence('linkMade'));
    address.focus();
    address.select();
  }

  #open() {
    const link = readRunLink(location.hash);
    if (link === null) return;
    if (link.error) {
      this.#tell('link-status', sentence(link.error));
      return;
    }
    // The program is chosen once the offer is taken, should a run go on.
    if (!this.#page.runner.busy) this.#choose(link.program);
    this.#view.update('link-offer', {offered: link});
    this.#view.set('link-status', []);
    this.#page.announce(sentence('linkOffer', link.program));
  }

  // The offer's buttons. Taking it stops the run going on, for the link's.
  #followOffer() {
    const page = this.#page;
    const take = (start) => {
      const {offered} = this.#view.get('link-offer');
      if (!offered) return;
      page.stopRun(sentence('linkTaken'));
      this.#choose(offered.program);
      start(offered);
    };
    // Each line as soon as the program asks for it: a link's input is
    // typed as fast as the program reads, each line still echoed as typed.
    this.#parts.listen(byId('link-type'), 'click', () => take((offered) => {
      const run = page.startInTerminal(offered.program);
      typeKeys(run, typedKeys(offered.input, offered.ended), 0);
    }));
    this.#parts.listen(byId('link-run'), 'click', () => take((offered) => {
      byId('input').value = offered.input;
      page.runOnText(offered.program, offered.input);
    }));
  }
}
