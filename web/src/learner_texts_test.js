#!/usr/bin/env node
// The page's texts for a learner against README.md, so that the two never
// drift apart: the table of the prompts in English, the rules of each
// program, and the example that the page types for it, which is also the
// dialogue the end-to-end table types for it.
//
// Usage: learner_texts_test.js [README.md]

import assert from 'node:assert';
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import {test} from 'node:test';
import {fileURLToPath} from 'node:url';
import {learnerTexts} from './learner_texts.js';

const readme = fs.readFileSync(process.argv[2] || new URL('../../README.md', import.meta.url),
                               'utf8');
const names = Object.keys(learnerTexts.programs);

// The lines of the section under `heading`, up to the next heading of its
// level or above.
function section(heading) {
  const lines = readme.split('\n');
  const start = lines.indexOf(heading);
  assert.notStrictEqual(start, -1, 'README.md has no "' + heading + '"');
  const level = heading.split(' ')[0];
  let end = start + 1;
  while (end < lines.length &&
         !(/^#+ /.test(lines[end]) && lines[end].split(' ')[0].length <= level.length))
    end++;
  return lines.slice(start + 1, end);
}

const squeeze = (text) => text.replace(/\s+/g, ' ').trim();

// The README table of the prompts under `heading`, for each program its
// rows of written and meaning, against the learner texts' `field`.
function checkPromptTable(heading, field) {
  const rows = {};
  let program = null;
  for (const line of section(heading)) {
    if (!line.startsWith('|')) continue;
    const cells = [null, ...line.split('|').slice(1, -1).map((cell) => cell.trim())];
    if (cells[1] === 'program' || /^-+$/.test(cells[1])) continue;
    if (cells[1] !== '') program = cells[1].replace(/`/g, '');
    (rows[program] = rows[program] || []).push([cells[2], cells[3]]);
  }
  assert.deepStrictEqual(Object.keys(rows), names);
  for (const name of names) {
    const ours = learnerTexts.programs[name].prompts.map(
        (p) => [p.written.map((w) => '`' + w + '`').join(', '), p[field]]);
    assert.deepStrictEqual(ours, rows[name], name);
  }
}

test('the prompts in English are the README table, row for row', () => {
  checkPromptTable('## The prompts in English', 'english');
  const note = section('## The prompts in English').join('\n').split('\n\n')
      .find((paragraph) => paragraph.startsWith('The Czech'));
  assert.strictEqual(learnerTexts.promptsNote, squeeze(note));
});

test('the prompts in Czech are the README\'s Czech table, row for row', () => {
  checkPromptTable('## Česky: čím se tyto šifry liší', 'czech');
});

test('the rules are the README bullets of how each cipher differs', () => {
  const bullets = section('## How this cipher differs from the common one').join('\n')
      .split(/\n(?=- |\n)/).filter((b) => b.startsWith('- '))
      .map((b) => squeeze(b.slice(2)));
  for (const name of names) {
    const bullet = bullets.find((b) => b.startsWith('`' + name + '`'));
    assert.strictEqual(learnerTexts.programs[name].rules, bullet, name);
  }
});

test('the rules in Czech, and the note on the prompts, are the README\'s Czech', () => {
  const lines = section('## Česky: čím se tyto šifry liší');
  const bullets = lines.join('\n').split(/\n(?=- |\n)/).filter((b) => b.startsWith('- '))
      .map((b) => squeeze(b.slice(2)));
  for (const name of names) {
    const bullet = bullets.find((b) => b.startsWith('`' + name + '`'));
    assert.strictEqual(learnerTexts.programs[name].rulesCs, bullet, name);
  }
  const note = lines.join('\n').split('\n\n').find((paragraph) => paragraph.startsWith('Programy'));
  assert.strictEqual(learnerTexts.promptsNoteCs, squeeze(note));
});

test('each example is the README example of its program', () => {
  for (const name of names) {
    const command = section('### ' + name).find((line) => line.startsWith('$ printf '));
    const given = /^\$ printf '(.*)' \| (\w+)$/.exec(command);
    assert.ok(given, command);
    assert.strictEqual(given[2], name);
    const lines = given[1].split('\\n');
    assert.strictEqual(lines.pop(), '', 'the example ends in a line break');
    assert.deepStrictEqual(learnerTexts.programs[name].example, lines, name);
  }
});

test('each example is the dialogue the end-to-end table types for it', () => {
  // The table's export (tests/e2e/export.py), where the typed dialogues
  // stand once.
  const exported = JSON.parse(execFileSync(
      'python3', [fileURLToPath(new URL('../../tests/e2e/export.py', import.meta.url)),
                  '--tag', 'typed'],
      {encoding: 'utf8', maxBuffer: 1 << 26}));
  for (const name of names) {
    const row = exported.find((c) => c.id === name + '/worked-example');
    assert.ok(row && row.typed, name + '/worked-example is typed in the table');
    assert.deepStrictEqual(learnerTexts.programs[name].example,
                           row.typed.answers.flatMap((answer) => answer.lines), name);
  }
});
