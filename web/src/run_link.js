// A run kept in a link: the program, the input given to it and whether
// that input ended there, in the address's fragment, which a browser
// sends to no server:
// `#run?program=shiftenc&input=lemon%0Aattack+at+dawn%0A`, percent-encoded
// as a form is (UTF-8). `end=1` says the input ended after the text given
// (Ctrl-D at the start of a line, or the end of a text), `end=0` that it
// did not; without `end`, as in the first links, an input ended where its
// last line has no LF. Reading one checks it whole and gives the run or
// the name of the sentence (words.js) that says what is wrong with it; a
// fragment that does not start `#run?` is an anchor of the page, none of
// its business.

import {isControl} from './line_discipline.js';
import {utf8Decoder} from './utf8.js';

export const kLinkInputMost = 64 << 10;
export const kLinkPrograms = ['shiftenc', 'cribscan', 'wheeldec'];
const kPrefix = '#run?';
// Each byte of the input takes at most three characters (%XX).
const kFragmentMost = kPrefix.length + 'program=cribscan&input=&end=1'.length +
    3 * kLinkInputMost;

export const kLinkSaid = {malformed: 'linkMalformed', tooLong: 'linkTooLong',
                          noProgram: 'linkNoProgram'};

const utf8Length = (text) => new TextEncoder().encode(text).length;

// Whether an input read from a link with no `end` ended: where its last
// line has no LF, as such a line can only be handed over by ending it.
const endedByItsForm = (input) => input !== '' && !input.endsWith('\n');

// The fragment for `program` run on `input`, which `ended` there or not,
// or {error} when the input is longer than a link may hold. `end` is
// written only where the input's form does not say it.
export function runLinkFragment(program, input, ended = false) {
  if (utf8Length(input) > kLinkInputMost) {
    return {error: 'linkInputTooLong'};
  }
  const fields = {program, input};
  if (ended !== endedByItsForm(input)) fields.end = ended ? '1' : '0';
  return {fragment: kPrefix + new URLSearchParams(fields).toString()};
}

// What `fragment` (an address's hash, `#` included) holds: null when it
// is no run's, {program, input} or {error}.
export function readRunLink(fragment) {
  if (!fragment.startsWith(kPrefix)) return null;
  if (fragment.length > kFragmentMost) return {error: kLinkSaid.tooLong};
  const fields = new URLSearchParams(fragment.slice(kPrefix.length));
  const names = [...fields.keys()];
  const once = (name) => names.filter((given) => given === name).length === 1;
  const withEnd = once('end') && ['0', '1'].includes(fields.get('end'));
  if (names.length !== (withEnd ? 3 : 2) || !once('program') || !once('input')) {
    return {error: kLinkSaid.malformed};
  }
  const program = fields.get('program');
  if (!kLinkPrograms.includes(program)) return {error: kLinkSaid.noProgram};
  const input = fields.get('input');
  if (utf8Length(input) > kLinkInputMost) return {error: kLinkSaid.tooLong};
  const ended = withEnd ? fields.get('end') === '1' : endedByItsForm(input);
  return {program, input, ended};
}

// The keys that type `input` into the line discipline exactly: each line
// and Enter, and every control code quoted with Ctrl-V, so that none acts
// as a key. A last line without its LF is handed over by Ctrl-D; where the
// input `ended`, a Ctrl-D at the start of the next line ends it there.
export function typedKeys(input, ended = endedByItsForm(input)) {
  const quoted = (line) => Array.from(line, (c) => (isControl(c) ? '\x16' + c : c)).join('');
  const lines = input.split('\n');
  const last = lines.pop();
  const keys = lines.map((line) => quoted(line) + '\r');
  if (last) keys.push(quoted(last) + '\x04');
  if (ended) keys.push('\x04');
  return keys;
}

// The input handed to a run, as text, kept while it fits in a link, and
// whether it has ended: a text's at its end, a terminal's by the empty
// hand-over of Ctrl-D at the start of a line. Every character counts, a
// byte-order mark at the start too.
export class GivenInput {
  constructor(text = '', ended = false) {
    this.parts = [text];
    this.bytes = utf8Length(text);
    this.ended = ended;
    this.decoder = utf8Decoder();
  }

  add(bytes) {
    if (!bytes.length) this.ended = true;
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
