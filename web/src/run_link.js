// A run kept in a link: the program and the input given to it, in the
// address's fragment, which a browser sends to no server:
// `#run?program=shiftenc&input=lemon%0Aattack+at+dawn%0A`, percent-encoded
// as a form is (UTF-8). Reading one checks it whole and gives the run or
// the name of the sentence (words.js) that says what is wrong with it;
// a fragment that does not
// start `#run?` is an anchor of the page, none of its business.

import {isControl} from './line_discipline.js';

export const kLinkInputMost = 64 << 10;
export const kLinkPrograms = ['shiftenc', 'cribscan', 'wheeldec'];
const kPrefix = '#run?';
// Each byte of the input takes at most three characters (%XX).
const kFragmentMost = kPrefix.length + 'program=cribscan&input='.length + 3 * kLinkInputMost;

export const kLinkSaid = {malformed: 'linkMalformed', tooLong: 'linkTooLong',
                          noProgram: 'linkNoProgram'};

const utf8Length = (text) => new TextEncoder().encode(text).length;

// The fragment for `program` run on `input`, or {error} when the input is
// longer than a link may hold.
export function runLinkFragment(program, input) {
  if (utf8Length(input) > kLinkInputMost) {
    return {error: 'linkInputTooLong'};
  }
  return {fragment: kPrefix + new URLSearchParams({program, input}).toString()};
}

// What `fragment` (an address's hash, `#` included) holds: null when it
// is no run's, {program, input} or {error}.
export function readRunLink(fragment) {
  if (!fragment.startsWith(kPrefix)) return null;
  if (fragment.length > kFragmentMost) return {error: kLinkSaid.tooLong};
  const fields = new URLSearchParams(fragment.slice(kPrefix.length));
  const names = [...fields.keys()];
  const once = (name) => names.filter((given) => given === name).length === 1;
  if (names.length !== 2 || !once('program') || !once('input')) {
    return {error: kLinkSaid.malformed};
  }
  const program = fields.get('program');
  if (!kLinkPrograms.includes(program)) return {error: kLinkSaid.noProgram};
  const input = fields.get('input');
  if (utf8Length(input) > kLinkInputMost) return {error: kLinkSaid.tooLong};
  return {program, input};
}

// The keys that type `input` into the line discipline exactly: each line
// and Enter, and every control code quoted with Ctrl-V, so that none acts
// as a key. A last line without its LF is handed over by Ctrl-D, and a
// second ends the input there, as the end of a text would.
export function typedKeys(input) {
  const quoted = (line) => Array.from(line, (c) => (isControl(c) ? '\x16' + c : c)).join('');
  const lines = input.split('\n');
  const last = lines.pop();
  return lines.map((line) => quoted(line) + '\r').concat(last ? [quoted(last) + '\x04\x04'] : []);
}

// The input handed to a run, as text, kept while it fits in a link.
export class GivenInput {
  constructor(text = '') {
    this.parts = [text];
    this.bytes = utf8Length(text);
    this.decoder = new TextDecoder();
  }

  add(bytes) {
    this.bytes += bytes.length;
    if (this.fits) this.parts.push(this.decoder.decode(bytes, {stream: true}));
    else this.parts = [];
  }

  get fits() {
    return this.bytes <= kLinkInputMost;
  }

  get text() {
    return this.parts.join('');
  }
}
