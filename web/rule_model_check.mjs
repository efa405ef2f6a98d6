#!/usr/bin/env node
// The page's model of shiftenc's and wheeldec's rules against the programs
// themselves: every 16-bit code under every key letter, of either case,
// and under the non-letter keys a learner may type, through the built
// programs in a UTF-8 locale, read back column by column through the
// picture's own parser. Each code's result must be the model's, and the
// part of the rule the step sentence names must be the one that gave it.
// Left out are the codes a line cannot hold (LF, CR, the code 26 that
// ends a line, lone surrogates), wheeldec's blank, which takes no key, and
// the codes whose result would be a lone surrogate, which UTF-8 cannot
// write.
//
// Usage: rule_model_check.mjs SHIFTENC WHEELDEC

import {spawnSync} from 'node:child_process';
import {appliedRule, ruleColumns} from './src/rule_picture.js';

const [shiftenc, wheeldec] = process.argv.slice(2);
if (!shiftenc || !wheeldec) {
  console.error('usage: rule_model_check.mjs SHIFTENC WHEELDEC');
  process.exit(2);
}

const isSurrogate = (code) => code >= 0xd800 && code <= 0xdfff;
const letters = 'abcdefghijklmnopqrstuvwxyz';
const keys = [...letters, ...letters.toUpperCase(), ' ', '1', '{', '`', '~', '\t', '\u00e9',
              '\u20ac', '\ufeff'];

function run(program, input) {
  const done = spawnSync(program, [], {input: Buffer.from(input, 'utf8'),
                                       env: {LC_ALL: 'C.UTF-8'}, maxBuffer: 1 << 26});
  if (done.error) throw done.error;
  return new TextDecoder('utf-8', {ignoreBOM: true}).decode(done.stdout);
}

let checked = 0;
const faults = [];
for (const [name, path] of [['shiftenc', shiftenc], ['wheeldec', wheeldec]]) {
  for (const key of keys) {
    const keyCode = key.charCodeAt(0);
    const codes = [];
    for (let code = 0; code < 0x10000; code++) {
      if (code === 10 || code === 13 || code === 26 || isSurrogate(code)) continue;
      if (name === 'wheeldec' && code === 32) continue;
      if (isSurrogate(appliedRule(name, code, keyCode).result)) continue;
      codes.push(code);
    }
    const text = String.fromCharCode(...codes);
    const input = key + '\n' + text + '\n' + (name === 'wheeldec' ? '\n\n' : '');
    const picture = ruleColumns(name, input, run(path, input), Infinity);
    // wheeldec's text is its lines, each with the CR LF it writes after
    // it: one column, an Enter.
    const columns = codes.length + (name === 'wheeldec' ? 1 : 0);
    if (!picture || picture.columns.length !== columns) {
      faults.push(name + ' under ' + JSON.stringify(key) + ': ' +
                  (picture ? picture.columns.length : 'no') + ' columns of ' + columns);
      continue;
    }
    codes.forEach((code, i) => {
      const column = picture.columns[i];
      const model = appliedRule(name, code, keyCode);
      checked++;
      if (column.result !== String.fromCharCode(model.result) || column.how !== model.how) {
        if (faults.length < 20) {
          faults.push(name + ': U+' + code.toString(16).padStart(4, '0') + ' under ' +
                      JSON.stringify(key) + ': the program gives U+' +
                      column.result.charCodeAt(0).toString(16).padStart(4, '0') +
                      ', the model U+' + model.result.toString(16).padStart(4, '0') +
                      ' (' + model.how + ', the picture says ' + column.how + ')');
        }
      }
    });
  }
}
for (const fault of faults) console.log('FAIL ' + fault);
console.log(checked + ' codes under ' + keys.length + ' keys in each program: ' + faults.length +
            (faults.length === 20 ? ' or more' : '') + ' faults');
process.exit(faults.length ? 1 : 0);
