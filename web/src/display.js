// How the page shows itself on a phone, a laptop or a projector: the
// terminal fills its box and follows it, one control sets the size of all
// text, the terminal's screen-reader mode is one toggle away, and on a
// touch screen a line field under the terminal sends whole lines.
import {FitAddon} from '@xterm/addon-fit';
import {Disposables} from './disposables.js';
import {sentence} from './language.js';

export class DisplaySettings {
  #parts = new Disposables();

  activate({view, term, typeLine, isRunning}) {
    const fit = this.#fitTerminal(term);
    this.#followTextSize(term, fit);
    const screenReader = document.getElementById('screen-reader');
    this.#parts.listen(screenReader, 'change', () => {
      term.options.screenReaderMode = screenReader.checked;
    });
    this.#offerLineField(view, typeLine);
    // Tab leaves the terminal while no program runs; during a run it is
    // typed, as on a console, and Shift+Tab leaves.
    term.attachCustomKeyEventHandler((event) =>
      !(event.key === 'Tab' && (event.shiftKey || !isRunning())));
    this.#parts.add(() => term.attachCustomKeyEventHandler(() => true));
  }

  dispose() {
    this.#parts.dispose();
  }

  // The terminal fitted to its box: once per frame at most, whatever
  // resizes it.
  #fitTerminal(term) {
    const box = document.getElementById('terminal');
    const fit = new FitAddon();
    term.loadAddon(fit);
    this.#parts.add(() => fit.dispose());
    let fitting = false;
    const observer = new ResizeObserver(() => {
      if (fitting) return;
      fitting = true;
      requestAnimationFrame(() => {
        fitting = false;
        fit.fit();
      });
    });
    observer.observe(box);
    this.#parts.add(() => observer.disconnect());
    return fit;
  }

  #followTextSize(term, fit) {
    const textSize = document.getElementById('text-size');
    const setTextSize = () => {
      const size = Number(textSize.value);
      document.documentElement.style.setProperty('--text-size', size + 'px');
      term.options.fontSize = size;
      // At once, not a frame later: larger cells in the old number of
      // columns would make the page wider than a phone's screen meanwhile,
      // and a phone's browser then zooms the whole page out.
      fit.fit();
    };
    this.#parts.listen(textSize, 'change', setTextSize);
    setTextSize();
  }

  // On-screen keyboards feed a terminal poorly: a text field takes their
  // words and corrections, and Send hands its line over as Enter would.
  #offerLineField(view, typeLine) {
    const lineToggle = document.getElementById('line-field-toggle');
    const lineForm = document.getElementById('line-form');
    const line = document.getElementById('line');
    lineToggle.checked = window.matchMedia('(pointer: coarse)').matches;
    const showLineField = () => {
      lineForm.hidden = !lineToggle.checked;
    };
    this.#parts.listen(lineToggle, 'change', showLineField);
    showLineField();
    this.#parts.listen(lineForm, 'submit', (event) => {
      event.preventDefault();
      if (typeLine(line.value)) {
        line.value = '';
      } else {
        view.set('status', [sentence('noReader')]);
      }
    });
  }
}
