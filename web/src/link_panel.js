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
import {onLanguage, say, sentence, show} from './language.js';

// The input as the page shows it: a line each, control codes as ^X.
function shownInput(input) {
  const lines = input.split('\n');
  if (lines.length > 1 && lines[lines.length - 1] === '') lines.pop();
  return lines.map((line) => Array.from(line, visibleCode).join('')).join('\n');
}

export function setUpLinkPanel(page) {
  const byId = (id) => document.getElementById(id);
  const programChoice = byId('program');
  const makeButton = byId('make-link');
  const made = byId('link-made');
  const address = byId('link-address');
  // What opening a link says, at the top of the page, and what making one
  // says, under its button.
  const linkStatus = byId('link-status');
  const madeSaid = byId('link-said');
  const offer = byId('link-offer');
  const offerSaid = byId('link-offer-said');
  const offerInput = byId('link-input');
  const typeButton = byId('link-type');
  const runButton = byId('link-run');
  const textBox = byId('input');
  let offered = null;

  function choose(program) {
    if (programChoice.value === program) return;
    programChoice.value = program;
    programChoice.dispatchEvent(new Event('change'));
  }

  function tell(where, text) {
    show(where, text);
    page.announce(text);
  }

  // Another run, or the address changed by hand, takes the old link away.
  page.hooks.running.push((busy) => {
    if (busy) {
      made.hidden = true;
      show(madeSaid);
    }
    makeButton.disabled = busy || !page.runner.current;
  });
  makeButton.disabled = true;

  makeButton.addEventListener('click', () => {
    const run = page.runner.current;
    if (!run) return;
    if (!run.given) {
      tell(madeSaid, sentence('linkFileRun'));
      return;
    }
    const link = run.given.fits ? runLinkFragment(run.name, run.given.text, run.given.ended)
        : {error: 'linkInputTooLong'};
    if (link.error) {
      tell(madeSaid, sentence(link.error));
      return;
    }
    // The address itself, without a step in the history; a page from a
    // folder may refuse, and then the field still holds the link.
    const href = location.href.replace(/#.*$/, '') + link.fragment;
    try {
      history.replaceState(history.state, '', link.fragment);
    } catch {
      // The field below is the link.
    }
    address.value = href;
    made.hidden = false;
    tell(madeSaid, sentence('linkMade'));
    address.focus();
    address.select();
  });

  function open() {
    const link = readRunLink(location.hash);
    if (link === null) return;
    if (link.error) {
      tell(linkStatus, sentence(link.error));
      return;
    }
    offered = link;
    // The program is chosen once the offer is taken, should a run go on.
    if (!page.runner.busy) choose(link.program);
    offerSaid.textContent = say('linkOffer', link.program);
    offerInput.textContent = link.input === '' ? say('linkNoInput') : shownInput(link.input);
    offer.hidden = false;
    show(linkStatus);
    page.announce(offerSaid.textContent);
  }

  // Taking the offer stops the run going on, for the link's.
  function take() {
    page.stopRun(sentence('linkTaken'));
    choose(offered.program);
  }
  // Each line as soon as the program asks for it: a link's input is typed
  // as fast as the program reads, each line still echoed as typed.
  typeButton.addEventListener('click', () => {
    if (!offered) return;
    take();
    const run = page.startInTerminal(offered.program);
    typeKeys(run, typedKeys(offered.input, offered.ended), 0);
  });
  runButton.addEventListener('click', () => {
    if (!offered) return;
    take();
    textBox.value = offered.input;
    page.runOnText(offered.program, offered.input);
  });
  // While a run goes, the buttons say what taking the offer does to it.
  page.hooks.running.push((busy) => {
    typeButton.dataset.say = busy ? 'linkTypeStopping' : 'linkType';
    runButton.dataset.say = busy ? 'linkRunStopping' : 'linkRun';
    typeButton.textContent = say(typeButton.dataset.say);
    runButton.textContent = say(runButton.dataset.say);
  });

  onLanguage(() => {
    if (!offered) return;
    offerSaid.textContent = say('linkOffer', offered.program);
    if (offered.input === '') offerInput.textContent = say('linkNoInput');
  });
  window.addEventListener('hashchange', open);
  open();
}
