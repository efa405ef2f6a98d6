// Beside the terminal, for the chosen program: the English of what it
// writes, its rules, and its example, which one click types into the
// terminal line by line; after a cribscan run, the picture of its report.
// A file dropped on the input area becomes the chosen file.
import {drawSvg, inputLengths, inputLines, readReport, ReportParser} from './crib_picture.js';
import {language, onLanguage, say, sentence, show} from './language.js';
import {learnerTexts} from './learner_texts.js';
import {kPictureInputBytes, typeExample} from './terminal_run.js';
import {blobText} from './utf8.js';

export function setUpLearner(page) {
  const programChoice = document.getElementById('program');
  const heading = document.getElementById('learner-heading');
  const prompts = document.querySelector('#learner-prompts tbody');
  const note = document.getElementById('learner-note');
  const rules = document.getElementById('learner-rules');
  const example = document.getElementById('learner-example');
  const exampleButton = document.getElementById('example');
  const textBox = document.getElementById('input');
  const crib = document.getElementById('crib');
  const cribPictureBox = document.getElementById('crib-picture');
  const cribSave = document.getElementById('crib-save');
  const inputArea = document.getElementById('input-area');
  const fileChoice = document.getElementById('file');
  const inputStatus = document.getElementById('input-status');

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

  function showProgram() {
    const name = programChoice.value;
    const texts = learnerTexts.programs[name];
    heading.textContent = say('learnerHeading', name);
    const czech = language() === 'cs';
    prompts.replaceChildren(...texts.prompts.map((prompt) => {
      const row = document.createElement('tr');
      const written = document.createElement('td');
      written.textContent = prompt.written.join(', ');
      const english = document.createElement('td');
      english.textContent = prompt.english;
      row.append(written, english);
      return row;
    }));
    note.replaceChildren(marked(czech ? learnerTexts.promptsNoteCs : learnerTexts.promptsNote));
    rules.replaceChildren(marked(czech ? texts.rulesCs : texts.rules));
    example.textContent = texts.example.map((line) => line === '' ? say('emptyLine') : line)
        .join('\n');
    exampleButton.textContent = say('typeExample',
                                    texts.example.filter((line) => line !== '').join(', '));
    // The text box suggests the chosen program's own input, not another's.
    textBox.placeholder = texts.example.join('\n');
    crib.hidden = name !== 'cribscan' || !cribPictureBox.firstChild;
  }
  programChoice.addEventListener('change', showProgram);
  showProgram();
  onLanguage(() => {
    showProgram();
    if (lastPicture) showPicture(...lastPicture);
  });

  // The example, typed into a fresh run as a person would; it stops with
  // the run.
  exampleButton.addEventListener('click', () => {
    const name = programChoice.value;
    const run = page.startInTerminal(name);
    typeExample(run, learnerTexts.programs[name].example);
  });
  page.hooks.running.push((running) => {
    exampleButton.disabled = running;
  });

  // cribscan's report, read as it is written or from its output once the
  // run has ended.
  // A new cribscan run takes the last one's picture away, and a run that
  // the page has left draws none.
  page.hooks.cribscan.push((run) => {
    show(cribPictureBox, sentence('picturePending'));
    lastPicture = null;
    forgetSvg();
    const parser = new ReportParser();
    const decoder = new TextDecoder();
    let lengthsKnown = false;
    return {
      // The lengths make the report's entries exact, once the ciphertext
      // is typed whole.
      typed: (text, capturing) => {
        if (lengthsKnown) return;
        const lengths = inputLengths(text, false);
        if (lengths.text !== null || (!capturing && lengths.word !== null)) {
          parser.setLengths(lengths.word, lengths.text);
          lengthsKnown = true;
        }
      },
      push: (bytes) => parser.push(decoder.decode(bytes, {stream: true})),
      end: (input) => {
        parser.push(decoder.decode());
        if (!run.disposed) showPicture(parser.end(), input);
      },
      ended: async (output, input) => {
        let head;
        try {
          head = await blobText(input.slice(0, kPictureInputBytes));
        } catch {
          // A file that changed or went during the run.
          if (!run.disposed) {
            show(cribPictureBox, sentence('inputGone'));
          }
          return;
        }
        const sizes = inputLengths(head, input.size <= kPictureInputBytes);
        const report = await readReport(output, {sizes});
        if (!run.disposed) showPicture(report, head);
      },
    };
  });

  let svgUrl = null;
  function forgetSvg() {
    if (svgUrl) URL.revokeObjectURL(svgUrl);
    svgUrl = null;
    cribSave.disabled = true;
  }
  forgetSvg();
  let lastPicture = null;
  function showPicture(report, input) {
    lastPicture = [report, input];
    const {word, ciphertext} = inputLines(input);
    const svg = drawSvg(report, word, ciphertext);
    const drawn = new DOMParser().parseFromString(svg, 'image/svg+xml').documentElement;
    // The box's sentence, if any, gives way to the picture for good.
    show(cribPictureBox);
    cribPictureBox.replaceChildren(document.importNode(drawn, true));
    forgetSvg();
    svgUrl = URL.createObjectURL(new Blob([svg], {type: 'image/svg+xml'}));
    cribSave.disabled = false;
    crib.hidden = programChoice.value !== 'cribscan';
    if (!crib.hidden) page.pictureDrawn(crib);
  }
  cribSave.addEventListener('click', () => {
    const link = Object.assign(document.createElement('a'),
                               {href: svgUrl, download: 'cribscan-picture.svg'});
    link.click();
  });

  // A file dropped anywhere on the input area is the chosen file; dropped
  // elsewhere, it does not take the browser away from the page.
  for (const kind of ['dragover', 'drop']) {
    window.addEventListener(kind, (event) => {
      if (event.dataTransfer.types.includes('Files')) event.preventDefault();
    });
  }
  inputArea.addEventListener('dragover', (event) => {
    if (!event.dataTransfer.types.includes('Files')) return;
    event.preventDefault();
    event.dataTransfer.dropEffect = 'copy';
    inputArea.classList.add('dropping');
  });
  inputArea.addEventListener('dragleave', (event) => {
    if (!inputArea.contains(event.relatedTarget)) inputArea.classList.remove('dropping');
  });
  inputArea.addEventListener('drop', (event) => {
    inputArea.classList.remove('dropping');
    if (!event.dataTransfer.files.length) return;
    event.preventDefault();
    fileChoice.files = event.dataTransfer.files;
    // As if chosen: the page takes its size now.
    fileChoice.dispatchEvent(new Event('change'));
    const file = fileChoice.files[0];
    show(inputStatus, sentence('fileDropped', file.name, file.size));
    page.announce(inputStatus.textContent);
  });
}
