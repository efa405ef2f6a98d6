// A picture drawn as SVG text: shown in its box, and kept as a file that
// Save gives, its object URL revoked when the next drawing comes or the
// part that drew it ends.
export class SvgFile {
  #url = null;

  // Shows `svg` in `box`, and keeps it for Save.
  draw(box, svg) {
    const drawn = new DOMParser().parseFromString(svg, 'image/svg+xml').documentElement;
    box.replaceChildren(document.importNode(drawn, true));
    this.keep(svg);
  }

  keep(svg) {
    this.forget();
    this.#url = URL.createObjectURL(new Blob([svg], {type: 'image/svg+xml'}));
  }

  forget() {
    if (this.#url) URL.revokeObjectURL(this.#url);
    this.#url = null;
  }

  get kept() {
    return this.#url !== null;
  }

  save(name) {
    if (!this.#url) return;
    Object.assign(document.createElement('a'), {href: this.#url, download: name}).click();
  }
}
