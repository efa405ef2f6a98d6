// After a cribscan run, beside the terminal: the picture of its report,
// read as it is written or from its output once the run has ended, and
// saved as SVG on request. A new cribscan run takes the last one's
// picture away, and a run that the page has left draws none.
import {drawSvg, inputLengths, inputLines, readReport, ReportParser} from './crib_picture.js';
import {Disposables} from './disposables.js';
import {onLanguage, sentence, show} from './language.js';
import {drawSvgInto, SvgFile} from './svg_file.js';
import {kPictureInputBytes} from './terminal_run.js';
import {blobText} from './utf8.js';

export class CribPanel {
  #parts = new Disposables();
  #page = null;
  #svg = new SvgFile();
  #lastPicture = null;
  #section = document.getElementById('crib');
  #box = document.getElementById('crib-picture');
  #save = document.getElementById('crib-save');

  activate(page) {
    this.#page = page;
    const programChoice = document.getElementById('program');
    const showFor = () => {
      this.#section.hidden = programChoice.value !== 'cribscan' || !this.#box.firstChild;
    };
    this.#parts.listen(programChoice, 'change', showFor);
    showFor();
    this.#parts.add(onLanguage(() => {
      if (this.#lastPicture) this.#showPicture(...this.#lastPicture);
    }));
    this.#parts.add(page.runStarted.on((run) => (run.name === 'cribscan' ? this.#follow(run)
                                                                          : null)));
    this.#parts.listen(this.#save, 'click', () => this.#svg.save('cribscan-picture.svg'));
    this.#forgetSvg();
    this.#parts.add(() => this.#forgetSvg());
  }

  dispose() {
    this.#parts.dispose();
  }

  // The sink of a cribscan run's output (page.js, runStarted).
  #follow(run) {
    show(this.#box, sentence('picturePending'));
    this.#lastPicture = null;
    this.#forgetSvg();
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
      if (!run.disposed) show(this.#box, sentence('inputGone'));
      return;
    }
    const sizes = inputLengths(head, input.size <= kPictureInputBytes);
    const report = await readReport(output, {sizes});
    if (!run.disposed) this.#showPicture(report, head);
  }

  #forgetSvg() {
    this.#svg.forget();
    this.#save.disabled = true;
  }

  #showPicture(report, input) {
    this.#lastPicture = [report, input];
    const {word, ciphertext} = inputLines(input);
    const svg = drawSvg(report, word, ciphertext);
    // The box's sentence, if any, gives way to the picture for good.
    show(this.#box);
    drawSvgInto(this.#box, svg);
    this.#svg.keep(svg);
    this.#save.disabled = false;
    this.#section.hidden = document.getElementById('program').value !== 'cribscan';
    if (!this.#section.hidden) this.#page.pictureDrawn(this.#section);
  }
}
