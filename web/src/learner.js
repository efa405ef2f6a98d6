// Beside the terminal, for the chosen program: what it writes and what
// that means, its rules, and its example, which one click types into the
// terminal line by line.
import {Disposables} from './disposables.js';
import {language, say} from './language.js';
import {learnerTexts} from './learner_texts.js';
import {typeExample} from './terminal_run.js';

// The README's marks, `code` and **bold**, as elements.
function marked(text) {
  const fragment = document.createDocumentFragment();
  for (const piece of text.split(/(`[^`]*`|\*\*[^*]*\*\*)/)) {
    if (piece.startsWith('`')) {
      fragment.append(Object.assign(document.createElement('code'),
                                    {textContent: piece.slice(1, -1)}));
    } else if (piece.startsWith('**')) {
      fragment.append(Object.assign(document.createElement('strong'),
                                    {textContent: piece.slice(2, -2)}));
    } else {
      fragment.append(piece);
    }
  }
  return fragment;
}

// The table of what the program writes, a row for each prompt, with what
// it means in the page's language.
function promptRows(prompts, czech) {
  return prompts.map((prompt) => {
    const row = document.createElement('tr');
    const written = document.createElement('td');
    written.textContent = prompt.written.join(', ');
    const meaning = document.createElement('td');
    meaning.textContent = czech ? prompt.czech : prompt.english;
    row.append(written, meaning);
    return row;
  });
}

// The panel of `program`, in the page's language; its example's button
// waits while a run goes.
function drawLearner({program, busy}) {
  const texts = learnerTexts.programs[program];
  const czech = language() === 'cs';
  document.getElementById('learner-heading').textContent = say('learnerHeading', program);
  document.querySelector('#learner-prompts tbody').replaceChildren(
      ...promptRows(texts.prompts, czech));
  document.getElementById('learner-note').replaceChildren(
      marked(czech ? learnerTexts.promptsNoteCs : learnerTexts.promptsNote));
  document.getElementById('learner-rules').replaceChildren(
      marked(czech ? texts.rulesCs : texts.rules));
  document.getElementById('learner-example').textContent = texts.example
      .map((line) => line === '' ? say('emptyLine') : line).join('\n');
  const exampleButton = document.getElementById('example');
  exampleButton.textContent = say('typeExample',
                                  texts.example.filter((line) => line !== '').join(', '));
  exampleButton.disabled = busy;
  // The text box suggests the chosen program's own input, not another's.
  document.getElementById('input').placeholder = texts.example.join('\n');
}

export class LearnerPanel {
  #parts = new Disposables();

  activate(page) {
    const {view} = page;
    const programChoice = document.getElementById('program');
    const exampleButton = document.getElementById('example');
    this.#parts.add(view.keep('learner', drawLearner,
                              {program: programChoice.value, busy: false}));
    this.#parts.listen(programChoice, 'change', () => {
      view.update('learner', {program: programChoice.value});
    });
    // The example, typed into a fresh run as a person would; it stops
    // with the run.
    this.#parts.listen(exampleButton, 'click', () => {
      const name = programChoice.value;
      const run = page.startInTerminal(name);
      typeExample(run, learnerTexts.programs[name].example);
    });
    this.#parts.add(page.running.on((busy) => view.update('learner', {busy})));
  }

  dispose() {
    this.#parts.dispose();
  }
}
