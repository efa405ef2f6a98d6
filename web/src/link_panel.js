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
import {onLanguage, say, sentence, show} from './language.js';

// The input as the page shows it: a line each, control codes as ^X.
function shownInput(input) {
  const lines = input.split('\n');
  if (lines.length > 1 && lines[lines.length - 1] === '') lines.pop();
  return lines.map((line) => Array.from(line, visibleCode).join('')).join('\n');
}

const byId = (id) => document.getElementById(id);

export class LinkPanel {
  #parts = new Disposables();
  #page = null;
  #offered = null;
  #makeButton = byId('make-link');
  // What opening a link says, at the top of the page, and what making one
  // says, under its button.
  #linkStatus = byId('link-status');
  #madeSaid = byId('link-said');
  #offerSaid = byId('link-offer-said');
  #offerInput = byId('link-input');

  activate(page) {
    this.#page = page;
    const made = byId('link-made');
    // Another run, or the address changed by hand, takes the old link away.
    this.#parts.add(page.running.on((busy) => {
      if (busy) {
        made.hidden = true;
        show(this.#madeSaid);
      }
      this.#makeButton.disabled = busy || !page.runner.current;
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

  #tell(where, text) {
    show(where, text);
    this.#page.announce(text);
  }

  #makeLink() {
    const run = this.#page.runner.current;
    if (!run) return;
    if (!run.given) {
      this.#tell(this.#madeSaid, sentence('linkFileRun'));
      return;
    }
    const link = run.given.fits ? runLinkFragment(run.name, run.given.text, run.given.ended)
        : {error: 'linkInputTooLong'};
    if (link.error) {
      this.#tell(this.#madeSaid, sentence(link.error));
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
    this.#tell(this.#madeSaid, sentence('linkMade'));
    address.focus();
    address.select();
  }

  #open() {
    const link = readRunLink(location.hash);
    if (link === null) return;
    if (link.error) {
      this.#tell(this.#linkStatus, sentence(link.error));
      return;
    }
    this.#offered = link;
    // The program is chosen once the offer is taken, should a run go on.
    if (!this.#page.runner.busy) this.#choose(link.program);
    this.#sayOffer();
    byId('link-offer').hidden = false;
    show(this.#linkStatus);
    this.#page.announce(this.#offerSaid.textContent);
  }

  #sayOffer() {
    const {program, input} = this.#offered;
    this.#offerSaid.textContent = say('linkOffer', program);
    this.#offerInput.textContent = input === '' ? say('linkNoInput') : shownInput(input);
  }

  // The offer's buttons. Taking it stops the run going on, for the link's.
  #followOffer() {
    const page = this.#page;
    const typeButton = byId('link-type');
    const runButton = byId('link-run');
    const take = (start) => {
      const offered = this.#offered;
      if (!offered) return;
      page.stopRun(sentence('linkTaken'));
      this.#choose(offered.program);
      start(offered);
    };
    // Each line as soon as the program asks for it: a link's input is
    // typed as fast as the program reads, each line still echoed as typed.
    this.#parts.listen(typeButton, 'click', () => take((offered) => {
      const run = page.startInTerminal(offered.program);
      typeKeys(run, typedKeys(offered.input, offered.ended), 0);
    }));
    this.#parts.listen(runButton, 'click', () => take((offered) => {
      byId('input').value = offered.input;
      page.runOnText(offered.program, offered.input);
    }));
    // While a run goes, the buttons say what taking the offer does to it.
    this.#parts.add(page.running.on((busy) => {
      typeButton.dataset.say = busy ? 'linkTypeStopping' : 'linkType';
      runButton.dataset.say = busy ? 'linkRunStopping' : 'linkRun';
      typeButton.textContent = say(typeButton.dataset.say);
      runButton.textContent = say(runButton.dataset.say);
    }));
    this.#parts.add(onLanguage(() => {
      if (this.#offered) this.#sayOffer();
    }));
  }
}
