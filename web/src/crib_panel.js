// After a cribscan run, beside the terminal: the picture of its report,
// read as it is written or from its output once the run has ended, and
// saved as SVG on request. A new cribscan run takes the last one's
// picture away, and a run that the page has left draws none.
import {drawSvg, inputLengths, inputLines, readReport, ReportParser} from './crib_picture.js';
import {Disposables} from './disposables.js';
import {say} from './language.js';
import {SvgFile} from './svg_file.js';
import {kPictureInputBytes} from './terminal_run.js';
import {blobText} from './utf8.js';

const byId = (id) => document.getElementById(id);

// The section, for the program chosen, and what its box holds: nothing
// before the first cribscan run, the sentence of a picture waiting
// ('picturePending') or of an input gone ('inputGone'), or the picture of
// `report` over `input`, which Save then gives.
function drawCrib({chosen, said, report, input}, svgFile) {
  const box = byId('crib-picture');
  byId('crib').hidden = chosen !== 'cribscan' || (!said && !report);
  byId('crib-save').disabled = !report;
  if (!report) {
    svgFile.forget();
    box.textContent = said ? say(said) : '';
    return;
  }
  const {word, ciphertext} = inputLines(input);
  svgFile.draw(box, drawSvg(report, word, ciphertext));
}

export class CribPanel {
  #parts = new Disposables();
  #page = null;
  #view = null;
  #svg = new SvgFile();

  activate(page) {
    this.#page = page;
    const view = this.#view = page.view;
    const programChoice = byId('program');
    this.#parts.add(view.keep('crib', (state) => drawCrib(state, this.#svg),
                              {chosen: programChoice.value, said: null, report: null}));
    this.#parts.listen(programChoice, 'change', () => {
      view.update('crib', {chosen: programChoice.value});
    });
    this.#parts.add(page.runStarted.on((run) => (run.name === 'cribscan' ? this.#follow(run)
                                                                          : null)));
    this.#parts.listen(byId('crib-save'), 'click',
                       () => this.#svg.save('cribscan-picture.svg'));
    this.#parts.add(() => this.#svg.forget());
  }

  dispose() {
    this.#parts.dispose();
  }

  // The sink of a cribscan run's output (page.js, runStarted).
  #follow(run) {
    this.#view.update('crib', {said: 'picturePending', report: null, input: null});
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
        if (!run.disposed) this.#showPicture(parser.end(), input);
      },
      ended: (output, input) => this.#pictureOfFile(run, output, input),
    };
  }

  async #pictureOfFile(run, output, input) {
    let head;
    try {
      head = await blobText(input.slice(0, kPictureInputBytes));
    } catch {
      // A file that changed or went during the run.
      if (!run.disposed) this.#view.update('crib', {said: 'inputGone', report: null});
      return;
    }
    const sizes = inputLengths(head, input.size <= kPictureInputBytes);
    const report = await readReport(output, {sizes});
    if (!run.disposed) this.#showPicture(report, head);
  }

  #showPicture(report, input) {
    this.#view.update('crib', {said: null, report, input});
    const section = byId('crib');
    if (!section.hidden) this.#page.pictureDrawn(section);
  }
}
