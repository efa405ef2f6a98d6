// Beside the terminal, after a shiftenc or wheeldec run: the picture of
// its rule (rule_picture.js) for the first characters of its text, a step
// control that walks through them by buttons or the arrow keys, marking a
// letter's cell in the 26 x 26 table and saying each step in words, and
// the picture saved as SVG on request. A run the page has left draws none.
import {drawRuleSvg, ruleColumns, stepWords, tableCell, tableLetter} from './rule_picture.js';
import {Disposables} from './disposables.js';
import {kPictureInputBytes} from './terminal_run.js';
import {onLanguage, say, sentence, show} from './language.js';
import {drawSvgInto, SvgFile} from './svg_file.js';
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

export class RulePanel {
  #parts = new Disposables();
  #page = null;
  #section = byId('rule');
  #said = byId('rule-said');
  #pictureBox = byId('rule-picture');
  #back = byId('rule-back');
  #next = byId('rule-next');
  #save = byId('rule-save');
  #step = byId('rule-step');
  #table = byId('rule-table');
  // The picture shown, {program, picture}, the step, and what it was drawn
  // from, to draw it again in another language.
  #shown = null;
  #current = 0;
  #lastShown = null;
  #svg = new SvgFile();
  #tableOf = null;

  activate(page) {
    this.#page = page;
    const programChoice = byId('program');
    this.#parts.add(page.runStarted.on((run) => (run.name === 'cribscan' ? null
                                                                          : this.#follow(run))));
    this.#parts.listen(programChoice, 'change', () => {
      this.#section.hidden = !this.#shown || this.#shown.program !== programChoice.value;
    });
    // In another language: the table, whether a picture stands or not,
    // and the same picture at the same step.
    this.#parts.add(onLanguage(() => {
      const drawn = this.#tableOf;
      this.#tableOf = null;
      if (drawn) this.#drawTable(drawn);
      if (this.#lastShown) this.#show(...this.#lastShown, this.#current);
    }));
    this.#followSteps();
    this.#parts.add(() => this.#svg.forget());
  }

  dispose() {
    this.#parts.dispose();
  }

  // The buttons, the keys on the picture, and Save.
  #followSteps() {
    this.#parts.listen(this.#back, 'click', () => this.#showStep(this.#current - 1));
    this.#parts.listen(this.#next, 'click', () => this.#showStep(this.#current + 1));
    this.#parts.listen(this.#pictureBox, 'keydown', (event) => {
      const shown = this.#shown;
      const to = {ArrowLeft: this.#current - 1, ArrowRight: this.#current + 1, Home: 0,
                  End: shown ? shown.picture.columns.length - 1 : 0}[event.key];
      if (to === undefined || !shown) return;
      event.preventDefault();
      this.#showStep(to);
    });
    this.#parts.listen(this.#save, 'click', () => {
      if (this.#svg.kept) this.#svg.save(this.#shown.program + '-picture.svg');
    });
  }

  // The table of the chosen program, once.
  #drawTable(program) {
    if (this.#tableOf === program) return;
    this.#tableOf = program;
    this.#table.tBodies[0].replaceChildren(...tableRows(program));
    this.#table.caption.textContent = say('ruleTableCaption', program);
  }

  #showStep(index) {
    const shown = this.#shown;
    if (!shown || !shown.picture.columns.length) return;
    const count = shown.picture.columns.length;
    const current = this.#current = Math.max(0, Math.min(count - 1, index));
    const svg = drawRuleSvg(shown.program, shown.picture, current);
    drawSvgInto(this.#pictureBox, svg);
    this.#svg.keep(svg);
    const column = shown.picture.columns[current];
    this.#markCell(column.letters);
    this.#step.textContent = say('ruleStep', current + 1, count, stepWords(column));
    this.#back.disabled = current === 0;
    this.#next.disabled = current === count - 1;
  }

  // The cell of a step's letters, and its row's and column's letters.
  #markCell(letters) {
    for (const marked of this.#table.querySelectorAll('.current, .current-header'))
      marked.classList.remove('current', 'current-header');
    if (!letters) return;
    const [row, place] = letters;
    const rows = this.#table.tBodies[0].rows;
    rows[row + 1].cells[place + 1].classList.add('current');
    rows[row + 1].cells[0].classList.add('current-header');
    rows[0].cells[place + 1].classList.add('current-header');
  }

  #show(program, input, output, whole, at = 0) {
    this.#lastShown = [program, input, output, whole];
    const picture = ruleColumns(program, input, output);
    this.#shown = picture ? {program, picture} : null;
    this.#section.hidden = byId('program').value !== program;
    const count = picture ? picture.columns.length : 0;
    this.#save.disabled = !count;
    if (!count) {
      this.#pictureBox.replaceChildren();
      this.#step.textContent = '';
      this.#back.disabled = this.#next.disabled = true;
      show(this.#said, sentence(picture ? 'ruleEmpty' : 'ruleNoResult'));
      return;
    }
    if (count === picture.total) show(this.#said, sentence('ruleEach'));
    else if (whole) show(this.#said, sentence('ruleFirstOf', count, picture.total));
    else show(this.#said, sentence('ruleFirstOfLonger', count));
    this.#drawTable(program);
    this.#showStep(at);
    if (!this.#section.hidden) this.#page.pictureDrawn(this.#section);
  }

  // The sink of a shiftenc or wheeldec run's output (page.js, runStarted).
  #follow(run) {
    const program = run.name;
    this.#shown = null;
    this.#lastShown = null;
    this.#svg.forget();
    this.#pictureBox.replaceChildren();
    this.#step.textContent = '';
    // Nothing to save or step through until the picture is drawn.
    this.#save.disabled = this.#back.disabled = this.#next.disabled = true;
    show(this.#said, sentence('picturePending'));
    this.#section.hidden = byId('program').value !== program;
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
      if (!run.disposed) show(this.#said, sentence('inputGone'));
      return;
    }
    if (!run.disposed) this.#show(run.name, inputHead, head, input.size <= kPictureInputBytes);
  }
}
