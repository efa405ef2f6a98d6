// Beside the terminal, after a shiftenc or wheeldec run: the picture of
// its rule (rule_picture.js) for the first characters of its text, a step
// control that walks through them by buttons or the arrow keys, marking a
// letter's cell in the 26 x 26 table and saying each step in words, and
// the picture saved as SVG on request. A run the page has left draws none.
import {drawRuleSvg, ruleColumns, stepWords, tableCell, tableLetter} from './rule_picture.js';
import {kPictureInputBytes} from './terminal_run.js';
import {onLanguage, say, sentence, show as showSaid} from './language.js';
import {blobText} from './utf8.js';


export function setUpRulePanel(page) {
  const byId = (id) => document.getElementById(id);
  const programChoice = byId('program');
  const section = byId('rule');
  const said = byId('rule-said');
  const pictureBox = byId('rule-picture');
  const back = byId('rule-back');
  const next = byId('rule-next');
  const save = byId('rule-save');
  const step = byId('rule-step');
  const table = byId('rule-table');
  let shown = null;
  let current = 0;
  let svgUrl = null;

  // The table of the chosen program, once: row the key letter, column the
  // text's letter.
  let tableOf = null;
  function drawTable(program) {
    if (tableOf === program) return;
    tableOf = program;
    const head = document.createElement('tr');
    head.append(Object.assign(document.createElement('th'), {textContent: say('ruleTableCorner')}));
    for (let column = 0; column < 26; column++) {
      head.append(Object.assign(document.createElement('th'),
                                {scope: 'col', textContent: tableLetter(column)}));
    }
    const rows = [head];
    for (let row = 0; row < 26; row++) {
      const line = document.createElement('tr');
      line.append(Object.assign(document.createElement('th'),
                                {scope: 'row', textContent: tableLetter(row)}));
      for (let column = 0; column < 26; column++) {
        line.append(Object.assign(document.createElement('td'),
                                  {textContent: tableCell(program, row, column)}));
      }
      rows.push(line);
    }
    table.tBodies[0].replaceChildren(...rows);
    table.caption.textContent = say('ruleTableCaption', program);
  }

  function forgetSvg() {
    if (svgUrl) URL.revokeObjectURL(svgUrl);
    svgUrl = null;
  }

  function showStep(index) {
    if (!shown || !shown.picture.columns.length) return;
    current = Math.max(0, Math.min(shown.picture.columns.length - 1, index));
    const svg = drawRuleSvg(shown.program, shown.picture, current);
    const drawn = new DOMParser().parseFromString(svg, 'image/svg+xml').documentElement;
    pictureBox.replaceChildren(document.importNode(drawn, true));
    forgetSvg();
    svgUrl = URL.createObjectURL(new Blob([svg], {type: 'image/svg+xml'}));
    for (const marked of table.querySelectorAll('.current, .current-header')) {
      marked.classList.remove('current', 'current-header');
    }
    const column = shown.picture.columns[current];
    if (column.letters) {
      // The cell, and its row's and column's letters.
      const [row, place] = column.letters;
      const rows = table.tBodies[0].rows;
      rows[row + 1].cells[place + 1].classList.add('current');
      rows[row + 1].cells[0].classList.add('current-header');
      rows[0].cells[place + 1].classList.add('current-header');
    }
    step.textContent = say('ruleStep', current + 1, shown.picture.columns.length,
                           stepWords(column));
    back.disabled = current === 0;
    next.disabled = current === shown.picture.columns.length - 1;
  }

  let lastShown = null;
  function show(program, input, output, whole, at = 0) {
    lastShown = [program, input, output, whole];
    const picture = ruleColumns(program, input, output);
    shown = picture ? {program, picture} : null;
    section.hidden = programChoice.value !== program;
    save.disabled = !picture || !picture.columns.length;
    if (!picture || !picture.columns.length) {
      pictureBox.replaceChildren();
      step.textContent = '';
      back.disabled = next.disabled = true;
      showSaid(said, sentence(picture ? 'ruleEmpty' : 'ruleNoResult'));
      return;
    }
    const count = picture.columns.length;
    if (count === picture.total) showSaid(said, sentence('ruleEach'));
    else if (whole) showSaid(said, sentence('ruleFirstOf', count, picture.total));
    else showSaid(said, sentence('ruleFirstOfLonger', count));
    drawTable(program);
    showStep(at);
    if (!section.hidden) page.pictureDrawn(section);
  }

  page.hooks.rule.push((run) => {
    const program = run.name;
    shown = null;
    lastShown = null;
    forgetSvg();
    pictureBox.replaceChildren();
    step.textContent = '';
    // Nothing to save or step through until the picture is drawn.
    save.disabled = back.disabled = next.disabled = true;
    showSaid(said, sentence('picturePending'));
    section.hidden = programChoice.value !== program;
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
        if (!run.disposed) show(program, typed, output, whole);
      },
      ended: async (output, input) => {
        let head;
        let inputHead;
        try {
          head = await output.slice(0, kPictureInputBytes).text();
          inputHead = await blobText(input.slice(0, kPictureInputBytes));
        } catch {
          // A file that changed or went during the run.
          if (!run.disposed) showSaid(said, sentence('inputGone'));
          return;
        }
        if (!run.disposed) show(program, inputHead, head, input.size <= kPictureInputBytes);
      },
    };
  });

  programChoice.addEventListener('change', () => {
    section.hidden = !shown || shown.program !== programChoice.value;
  });
  // In another language: the same picture at the same step.
  onLanguage(() => {
    // The table in the new language, whether a picture stands or not.
    const drawn = tableOf;
    tableOf = null;
    if (drawn) drawTable(drawn);
    if (lastShown) show(...lastShown, current);
  });
  back.addEventListener('click', () => showStep(current - 1));
  next.addEventListener('click', () => showStep(current + 1));
  pictureBox.addEventListener('keydown', (event) => {
    const to = {ArrowLeft: current - 1, ArrowRight: current + 1, Home: 0,
                End: shown ? shown.picture.columns.length - 1 : 0}[event.key];
    if (to === undefined || !shown) return;
    event.preventDefault();
    showStep(to);
  });
  save.addEventListener('click', () => {
    if (!svgUrl) return;
    Object.assign(document.createElement('a'),
                  {href: svgUrl, download: shown.program + '-picture.svg'}).click();
  });
}
