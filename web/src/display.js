// How the page shows itself on a phone, a laptop or a projector: the
// terminal fills its box and follows it, one control sets the size of all
// text, the terminal's screen-reader mode is one toggle away, and on a
// touch screen a line field under the terminal sends whole lines.
import {FitAddon} from '@xterm/addon-fit';
import {sentence, show} from './language.js';

export function setUpDisplay({term, typeLine, isRunning}) {
  const box = document.getElementById('terminal');
  const textSize = document.getElementById('text-size');
  const screenReader = document.getElementById('screen-reader');
  const lineToggle = document.getElementById('line-field-toggle');
  const lineForm = document.getElementById('line-form');
  const line = document.getElementById('line');
  const status = document.getElementById('status');

  const fit = new FitAddon();
  term.loadAddon(fit);
  // Fitting measures the box: once per frame at most, whatever resizes it.
  let fitting = false;
  function refit() {
    if (fitting) return;
    fitting = true;
    requestAnimationFrame(() => {
      fitting = false;
      fit.fit();
    });
  }
  new ResizeObserver(refit).observe(box);

  function setTextSize() {
    const size = Number(textSize.value);
    document.documentElement.style.setProperty('--text-size', size + 'px');
    term.options.fontSize = size;
    // At once, not a frame later: larger cells in the old number of
    // columns would make the page wider than a phone's screen meanwhile,
    // and a phone's browser then zooms the whole page out.
    fit.fit();
  }
  textSize.addEventListener('change', setTextSize);
  setTextSize();

  screenReader.addEventListener('change', () => {
    term.options.screenReaderMode = screenReader.checked;
  });

  // On-screen keyboards feed a terminal poorly: a text field takes their
  // words and corrections, and Send hands its line over as Enter would.
  lineToggle.checked = window.matchMedia('(pointer: coarse)').matches;
  function showLineField() {
    lineForm.hidden = !lineToggle.checked;
  }
  lineToggle.addEventListener('change', showLineField);
  showLineField();
  lineForm.addEventListener('submit', (event) => {
    event.preventDefault();
    if (typeLine(line.value)) {
      line.value = '';
    } else {
      show(status, sentence('noReader'));
    }
  });

  // Tab leaves the terminal while no program runs; during a run it is
  // typed, as on a console, and Shift+Tab leaves.
  term.attachCustomKeyEventHandler((event) =>
    !(event.key === 'Tab' && (event.shiftKey || !isRunning())));
}
