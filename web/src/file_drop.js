// A file dropped anywhere on the input area is the chosen file; dropped
// elsewhere, it does not take the browser away from the page.
import {Disposables} from './disposables.js';
import {sentence} from './language.js';

const hasFiles = (event) => event.dataTransfer.types.includes('Files');

export class FileDrop {
  #parts = new Disposables();

  activate(page) {
    const area = document.getElementById('input-area');
    for (const kind of ['dragover', 'drop']) {
      this.#parts.listen(window, kind, (event) => {
        if (hasFiles(event)) event.preventDefault();
      });
    }
    this.#parts.listen(area, 'dragover', (event) => {
      if (!hasFiles(event)) return;
      event.preventDefault();
      event.dataTransfer.dropEffect = 'copy';
      area.classList.add('dropping');
    });
    this.#parts.listen(area, 'dragleave', (event) => {
      if (!area.contains(event.relatedTarget)) area.classList.remove('dropping');
    });
    this.#parts.listen(area, 'drop', (event) => {
      area.classList.remove('dropping');
      if (event.dataTransfer.files.length) this.#take(page, event);
    });
  }

  dispose() {
    this.#parts.dispose();
  }

  #take(page, event) {
    event.preventDefault();
    const fileChoice = document.getElementById('file');
    fileChoice.files = event.dataTransfer.files;
    // As if chosen: the page takes its size now.
    fileChoice.dispatchEvent(new Event('change'));
    const file = fileChoice.files[0];
    const said = sentence('fileDropped', file.name, file.size);
    page.view.set('input-status', [said]);
    page.announce(said);
  }
}
