// Beside the terminal, after a shiftenc or wheeldec run: the picture of
// its rule (rule_picture.js) for the first characters of its text, a step
// control that walks through them by buttons or the arrow keys, marking a
// letter's cell in the 26 x 26 table and saying each step in words, and
// the picture saved as SVG on request. A run the page has left draws none.
import {drawRuleSvg, ruleColumns, stepWords, tableCell, tableLetter} from './rule_picture.js';
import {Disposables} from './disposables.js';
import {kPictureInputBytes} from './terminal_run.js';
import {language, say, sentence} from './language.js';
import {SvgFile} from './svg_file.js';
import {blobText} from './utf8.js';

const byId = (id) => document.getElementById(id);
const cell = (tag, properties) => Object.assign(document.createElement(tag), properties);

// The table of `program`: row the key letter, column the text's letter.
function tableRows(program) {
  const head = cell('tr', {});
  head.append(cell('th', {textContent: say('ruleTableCorner')}));
  for (let column = 0; column < 26; column++)
    head.append(cell('th', {scope: 'col', textContent: tableLetter(column)}));
  const rows = [head];
  for (let row = 0; row < 26; row++) {
    const line = cell('tr', {});
    line.append(cell('th', {scope: 'row', textContent: tableLetter(row)}));
    for (let column = 0; column < 26; column++)
      line.append(cell('td', {textContent: tableCell(program, row, column)}));
    rows.push(line);
  }
  return rows;
}

// The cell of a step's letters, and its row's and column's letters.
function markCell(table, letters) {
  for (const marked of table.querySelectorAll('.current, .current-header'))
    marked.classList.remove('current', 'current-header');
  if (!letters) return;
  const [row, place] = letters;
  const rows = table.tBodies[0].children;
  rows[row + 1].children[place + 1].classList.add('current');
  rows[row + 1].children[0].classList.add('current-header');
  rows[0].children[place + 1].classList.add('current-header');
}

// Draws the rule's section from its slice of the page's state: the
// program chosen, the run's program (null before the first), what the
// section says, and the picture (ruleColumns) at its step, if one is
// drawn. `kept` holds the table drawn last and the SVG that Save gives.
function drawRule({chosen, program, said, picture, step}, kept) {
  byId('rule').hidden = program === null || chosen !== program;
  byId('rule-said').textContent = said ? String(said) : '';
  const count = picture ? picture.columns.length : 0;
  const [back, next, save] = ['rule-back', 'rule-next', 'rule-save'].map(byId);
  // The table of each program, once in each language; once drawn, it
  // stays, though a run draws no picture.
  const table = byId('rule-table');
  const tableOf = count ? program : kept.table && kept.table.program;
  if (tableOf && (!kept.table || kept.table.program !== tableOf ||
                  kept.table.language !== language())) {
    kept.table = {program: tableOf, language: language()};
    table.tBodies[0].replaceChildren(...tableRows(tableOf));
    table.caption.textContent = say('ruleTableCaption', tableOf);
  }
  if (!count) {
    kept.svg.forget();
    byId('rule-picture').replaceChildren();
    byId('rule-step').textContent = '';
    back.disabled = next.disabled = save.disabled = true;
    return;
  }
  kept.svg.draw(byId('rule-picture'), drawRuleSvg(program, picture, step));
  const column = picture.columns[step];
  markCell(table, column.letters);
  byId('rule-step').textContent = say('ruleStep', step + 1, count, stepWords(column));
  back.disabled = step === 0;
  next.disabled = step === count - 1;
  save.disabled = false;
}

// What the section says of a picture of `count` of the text's columns.
function pictureSaid(picture, whole) {
  const count = picture ? picture.columns.length : 0;
  if (!count) return sentence(picture ? 'ruleEmpty' : 'ruleNoResult');
  if (count === picture.total) return sentence('ruleEach');
  return whole ? sentence('ruleFirstOf', count, picture.total)
      : sentence('ruleFirstOfLonger', count);
}

export class RulePanel {
  #parts = new Disposables();
  #page = null;
  #view = null;
  #kept = {table: null, svg: new SvgFile()};

  activate(page) {
    this.#page = page;
    const view = this.#view = page.view;
    const programChoice = byId('program');
    this.#parts.add(view.keep('rule', (state) => drawRule(state, this.#kept),
                              {chosen: programChoice.value, program: null, said: null,
                               picture: null, step: 0}));
    this.#parts.add(page.runStarted.on((run) => (run.name === 'cribscan' ? null
                                                                          : this.#follow(run))));
    this.#parts.listen(programChoice, 'change', () => {
      view.update('rule', {chosen: programChoice.value});
    });
    this.#followSteps();
    this.#parts.add(() => this.#kept.svg.forget());
  }

  dispose() {
    this.#parts.dispose();
  }

  // The buttons, the keys on the picture, and Save.
  #followSteps() {
    const step = () => this.#view.get('rule').step;
    this.#parts.listen(byId('rule-back'), 'click', () => this.#showStep(step() - 1));
    this.#parts.listen(byId('rule-next'), 'click', () => this.#showStep(step() + 1));
    this.#parts.listen(byId('rule-picture'), 'keydown', (event) => {
      const {picture} = this.#view.get('rule');
      const to = {ArrowLeft: step() - 1, ArrowRight: step() + 1, Home: 0,
                  End: picture ? picture.columns.length - 1 : 0}[event.key];
      if (to === undefined || !picture) return;
      event.preventDefault();
      this.#showStep(to);
    });
    this.#parts.listen(byId('rule-save'), 'click', () => {
      this.#kept.svg.save(this.#view.get('rule').program + '-picture.svg');
    });
  }

  #showStep(index) {
    const {picture} = this.#view.get('rule');
    if (!picture || !picture.columns.length) return;
    const step = Math.max(0, Math.min(picture.columns.length - 1, index));
    this.#view.update('rule', {step});
  }

  #show(program, input, output, whole) {
    const picture = ruleColumns(program, input, output);
    this.#view.update('rule', {program, picture, step: 0, said: pictureSaid(picture, whole)});
    const section = byId('rule');
    if (picture && picture.columns.length && !section.hidden) this.#page.pictureDrawn(section);
  }

  // The sink of a shiftenc or wheeldec run's output (page.js, runStarted).
  // Nothing to save or step through until the picture is drawn.
  #follow(run) {
    const program = run.name;
    this.#view.update('rule', {program, picture: null, step: 0,
                               said: sentence('picturePending')});
    // The start of the output, where the first columns' results are.
    const start = [];
    let startBytes = 0;
    return {
      push: (bytes) => {
        if (startBytes >= kPictureInputBytes) return;
        start.push(bytes.slice(0, kPictureInputBytes - startBytes));
        startBytes += bytes.length;
      },
      end: async (typed) => {
        const output = await new Blob(start).text();
        const whole = new TextEncoder().encode(typed).length < kPictureInputBytes;
        if (!run.disposed) this.#show(program, typed, output, whole);
      },
      ended: (output, input) => this.#pictureOfFile(run, output, input),
    };
  }

  async #pictureOfFile(run, output, input) {
    let head;
    let inputHead;
    try {
      head = await output.slice(0, kPictureInputBytes).text();
      inputHead = await blobText(input.slice(0, kPictureInputBytes));
    } catch {
      // A file that changed or went during the run.
      if (!run.disposed) this.#view.update('rule', {said: sentence('inputGone')});
      return;
    }
    if (!run.disposed) this.#show(run.name, inputHead, head, input.size <= kPictureInputBytes);
  }
}
