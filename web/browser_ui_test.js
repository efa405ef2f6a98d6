// The page as a learner meets it, in the browser test (browser_test.js
// runs each section on a fresh page): axe-core over every state, the keyboard alone,
// the examples typed by their button, the line field, a file dropped on
// the input area, the picture of cribscan's report, the text size, and
// the page on a phone and on a projector, with a screenshot of each.

'use strict';

const fs = require('fs');
const path = require('path');
// The page's own texts, an ES module, taken as the cases start.
let learnerTexts = null;

const axeSource = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');

// Each example's lines, grouped under the line of the screen they follow.
const exampleAnswers = {
  shiftenc: [{after: 'Zadejte klic:', count: 1}, {after: 'Zadejte plaintext:', count: 1}],
  cribscan: [{after: 'Zadejte slovo, ktere se ma v plainetxtu vyskytovat:', count: 1},
             {after: 'Zadejte zasifrovany text:', count: 1}],
  wheeldec: [{after: 'Key:?', count: 1}, {after: 'Input:?', count: 2},
             {after: 'ATTACK ATDAWN', count: 1}],
};
function answersOf(name) {
  const lines = learnerTexts.programs[name].example.slice();
  return exampleAnswers[name].map((a) => ({after: a.after, lines: lines.splice(0, a.count)}));
}
// Resolves once the terminal shows `line`.
function waitForLine(page, line) {
  return page.waitForFunction((wanted) => {
    const buffer = window.ciphersPage.term.buffer.active;
    let line = '';
    for (let i = 0; i < buffer.length; i++) {
      const row = buffer.getLine(i);
      line = (row.isWrapped ? line : '') + row.translateToString(false);
      if (line.trimEnd() === wanted) return true;
    }
    return false;
  }, line, {timeout: 60000});
}

// Texts of the page that are the same in English and Czech: names, the
// languages' own names, and words the two languages share.
const kSameInBothLanguages = new Set(['ciphers', 'English', 'Čeština', 'Program', 'Licence',
                                      'text']);

// Every text and accessible name of the page's own parts, by where it
// stands, hidden ones too: not the terminal, the output, the text box,
// the input a link holds, the announcement (said once, in its moment's
// language), nor the programs' own words (their prompts, names and
// examples).
function pageWords(page) {
  return page.evaluate(() => {
    // The learner's table: what the program writes is its own, what that
    // means the page's.
    const theirs = '#terminal, #output, #input, #link-input, #announcement, ' +
        '#learner-prompts td:first-child, #learner-example, code, script, style';
    const found = {};
    // Where an element stands: its id, or its nearest ancestor's and its
    // place among the elements of its kind there.
    const placeOf = (element) => {
      if (element.id) return '#' + element.id;
      const anchor = element.parentElement.closest('[id]');
      const tag = element.tagName.toLowerCase();
      const kin = Array.from((anchor || document.body).querySelectorAll(tag));
      return (anchor ? '#' + anchor.id : 'body') + ' ' + tag + ' ' + kin.indexOf(element);
    };
    for (const element of document.body.querySelectorAll('*')) {
      // The programs' words are theirs; the names of the boxes they fill
      // are the page's.
      if (element.parentElement.closest(theirs)) continue;
      const where = placeOf(element);
      const own = Array.from(element.childNodes, (node) => (node.nodeType === 3 ? node.textContent
                                                                            : '')).join('').trim();
      if (!element.matches(theirs) && /\p{L}{2}/u.test(own)) found[where] = own;
      // A box the programs fill suggests their input as its placeholder.
      const names = element.matches(theirs) ? ['aria-label', 'title']
          : ['aria-label', 'title', 'placeholder', 'alt'];
      for (const name of names) {
        const value = element.getAttribute(name);
        if (value) found[where + ' ' + name] = value;
      }
    }
    return found;
  });
}

// Clicks Run and resolves once the new run's program waits for its first
// line. Its terminal is then its own, cleared of the run before, so no
// prompt an earlier run left on the screen can satisfy a later wait.
async function startTerminalRun(page) {
  await page.evaluate(() => { window.ciphersRunBefore = window.ciphersPage.runner.current; });
  await page.click('#run');
  await page.waitForFunction(() => {
    const run = window.ciphersPage.runner.current;
    return run !== window.ciphersRunBefore && (run.reading || !run.live);
  }, null, {timeout: 60000});
}

function endedOn(page, selector) {
  return page.waitForFunction((s) => /ended with|stopped:/.test(
      document.querySelector(s).textContent), selector, {timeout: 120000});
}

// Runs `name`'s example by its button, to its end.
async function typedExample(page, name) {
  await page.selectOption('#program', name);
  await page.click('#example');
  await endedOn(page, '#status');
}

// Whether the terminal has as many columns as its box has room for,
// beside its scroll bar.
async function fitsItsBox(page) {
  const {cols, screen, room} = await page.evaluate(() => ({
    cols: window.ciphersPage.term.cols,
    screen: document.querySelector('#terminal .xterm-screen').getBoundingClientRect().width,
    room: document.getElementById('terminal').clientWidth,
  }));
  const fits = cols > 20 && screen <= room && room - screen < 2 * screen / cols + 30;
  if (!fits) console.log('  ' + cols + ' columns, ' + screen + ' px in a box of ' + room + ' px');
  return fits;
}

const inputOf = (lines) => Buffer.from(lines.map((line) => line + '\n').join(''));

// axe-core over the page as it stands, every rule of every impact; it
// comes in through the test's own channel, so the page's content policy
// stays as it ships. `check` records the violations found, if any.
async function axeCheck(page, state, check) {
  if (!await page.evaluate(() => typeof window.axe !== 'undefined')) await page.evaluate(axeSource);
  const {violations, passes, incomplete} = await page.evaluate(async () => {
    const results = await window.axe.run(document);
    return {violations: results.violations.map((v) => v.impact + ' ' + v.id + ': ' +
                                                v.nodes.map((n) => n.target.join(' ')).join(', ')),
            passes: results.passes.length,
            incomplete: results.incomplete.map((v) => v.id + ' (' + v.nodes.slice(0, 3).map(
                (n) => n.target.join(' ') + ': ' + (n.any[0] || {}).message).join('; ') + ')')};
  });
  console.log('  axe-core, ' + state + ': ' + passes + ' rules pass; to be reviewed by a person: ' +
              (incomplete.join(', ') || 'none'));
  check('axe-core, ' + state + ': no violation', violations, []);
  await languageRoundTrip(page, state, check);
}

// In each state axe-core is run in, the page in its other language keeps
// no word of the first, and in the first again, while no run goes on
// (a file run's status ticks), is word for word as it was.
async function languageRoundTrip(page, state, check) {
  const first = await page.inputValue('#language');
  const before = await pageWords(page);
  await page.selectOption('#language', first === 'en' ? 'cs' : 'en');
  const other = await pageWords(page);
  check(state + ': in the other language, no word of the first left',
        Object.keys(before).filter((where) => before[where] === other[where] &&
                                   !kSameInBothLanguages.has(before[where]))
            .map((where) => where + ': ' + before[where]), []);
  await page.selectOption('#language', first);
  if (!await page.evaluate(() => window.ciphersPage.isRunning())) {
    check(state + ': in the first language again, the same words', await pageWords(page),
          before);
  }
}

// What each section uses on its page: screenshots named by state, axe-core,
// and a wait for a run's end.
function helpers(page, t) {
  const start = Date.now();
  const shot = (name) => console.log('  ' + name + ' at ' + (Date.now() - start) / 1000 + ' s') ||
      page.screenshot({path: path.join(t.out, name + '.png'), fullPage: true});
  const axeOn = (on, state) => axeCheck(on, state, t.check);
  return {shot, axeOn, axe: (state) => axeOn(page, state), ended: (selector) => endedOn(page, selector)};
}

// The sections of the page's interface, each run on a fresh page by the
// browser test: `run(page, t)`, t holding check, out, origin, screen,
// expectedScreen and linux.
const sections = [
  {
    name: 'the keyboard alone: Tab, a run, the announcement, the picture and its SVG',
    async run(page, t) {
      const h = helpers(page, t);
      await h.axe('idle');
      await h.shot('idle');

      // The keyboard alone: Tab to the program, choose cribscan, Tab to Run,
      // Enter, and type the dialogue into the terminal.
      await page.evaluate(() => document.activeElement.blur());
      const reached = [];
      for (let i = 0; i < 40; i++) {
        await page.keyboard.press('Tab');
        const id = await page.evaluate(() => document.activeElement.id ||
                                              document.activeElement.className);
        if (id === reached[0]) break;
        reached.push(id);
      }
      for (const id of ['text-size', 'screen-reader', 'line-field-toggle', 'program', 'run',
                        'example', 'xterm-helper-textarea', 'input', 'file', 'run-input']) {
        t.check('Tab reaches #' + id, reached.includes(id), true);
      }
      await page.evaluate(() => document.activeElement.blur());
      let tabs = 0;
      while (await page.evaluate(() => document.activeElement.id) !== 'program' && tabs++ < 10)
        await page.keyboard.press('Tab');
      await page.keyboard.press('ArrowDown');  // shiftenc to cribscan
      t.check('the keyboard chooses cribscan', await page.inputValue('#program'), 'cribscan');
      await page.keyboard.press('Tab');
      t.check('Tab goes on to Run', await page.evaluate(() => document.activeElement.id), 'run');
      await page.keyboard.press('Enter');
      const answers = answersOf('cribscan');
      await page.waitForFunction(() => window.ciphersPage.isRunning());
      await page.waitForFunction(() => /Zadejte slovo/.test(
          document.querySelector('#terminal').textContent));
      await h.axe('running');
      await h.shot('keyboard-running');
      // During the run Shift+Tab leaves the terminal and Tab comes back to it.
      const focused = () => page.evaluate(() => document.activeElement.id ||
                                                 document.activeElement.className);
      await page.keyboard.press('Shift+Tab');
      // (Run and its example are disabled while it runs; Stop is not.)
      t.check('Shift+Tab leaves the running terminal for Stop', await focused(), 'stop');
      await page.keyboard.press('Tab');
      t.check('Tab comes back to it', await focused(), 'xterm-helper-textarea');
      for (const answer of answers) {
        await waitForLine(page, answer.after);
        for (const line of answer.lines) {
          await page.keyboard.type(line);
          await page.keyboard.press('Enter');
        }
      }
      await h.ended('#status');
      const cribscanLinux = t.linux('cribscan', inputOf(learnerTexts.programs.cribscan.example));
      t.check('the keyboard alone: cribscan\'s screen', await t.screen(page),
            t.expectedScreen(cribscanLinux.stdout, answers));
      // Said once, from a live region of its own: the status lines change as
      // a run goes on, and are not live.
      t.check('the end is announced', await page.evaluate(() => {
        const said = document.getElementById('announcement');
        return [said.getAttribute('aria-live'), said.textContent,
                ...['status', 'input-status'].map((id) => {
                  const line = document.getElementById(id);
                  return line.getAttribute('aria-live') || line.getAttribute('role');
                })];
      }), ['polite', 'cribscan ended with status 0', null, null]);

      // The picture of its report: the key kt at position 2, and its SVG.
      await page.waitForSelector('#crib-picture svg');
      const drawn = await page.textContent('#crib-picture svg');
      t.check('the picture: key kt at position 2 with periods 2 and 4',
            drawn.includes('position 2: key kt (period 2, 4)'), true);
      const [download] = await Promise.all([page.waitForEvent('download'),
                                            page.click('#crib-save')]);
      const svgPath = path.join(t.out, 'cribscan-picture.svg');
      await download.saveAs(svgPath);
      t.check('the picture saved as SVG', /^<svg xmlns="http:\/\/www.w3.org\/2000\/svg"/.test(
          fs.readFileSync(svgPath, 'utf8')), true);
      await h.axe('ended, with the picture');
      await h.shot('cribscan-picture');
    },
  },
  {
    name: 'each example by its button, an error line, the line field',
    async run(page, t) {
      const h = helpers(page, t);
      // Each example by its button: the same screen as the lines typed.
      for (const name of Object.keys(learnerTexts.programs)) {
        await page.selectOption('#program', name);
        await page.click('#example');
        await h.ended('#status');
        const want = t.linux(name, inputOf(learnerTexts.programs[name].example));
        t.check(name + '\'s example by its button: status', await page.textContent('#status'),
              name + ' ended with status ' + want.status);
        t.check(name + '\'s example by its button: screen', await t.screen(page),
              t.expectedScreen(want.stdout, answersOf(name)));
        await h.shot(name + '-example-button');
      }

      // An error line, in the state it leaves.
      await page.selectOption('#program', 'shiftenc');
      await startTerminalRun(page);
      await waitForLine(page, 'Zadejte klic:');
      await page.keyboard.press('Enter');
      await waitForLine(page, 'Zadejte plaintext:');
      await page.keyboard.type('attackatdawn');
      await page.keyboard.press('Enter');
      await h.ended('#status');
      t.check('an empty key: the error line', (await t.screen(page)).pop(),
            'EDivByZero: Division by zero');
      await h.axe('error');
      await h.shot('error-line');

      // The line field, as a touch screen shows it: each Send is one Enter.
      await page.check('#line-field-toggle');
      await page.selectOption('#program', 'wheeldec');
      await startTerminalRun(page);
      for (const answer of answersOf('wheeldec')) {
        await waitForLine(page, answer.after);
        for (const line of answer.lines) {
          await page.fill('#line', line);
          await page.click('#send');
        }
      }
      await h.ended('#status');
      const wheeldecLinux = t.linux('wheeldec', inputOf(learnerTexts.programs.wheeldec.example));
      t.check('the line field: wheeldec\'s screen', await t.screen(page),
            t.expectedScreen(wheeldecLinux.stdout, answersOf('wheeldec')));
      await h.axe('ended, with the line field');
      await h.shot('line-field');
    },
  },
  {
    name: 'screen-reader mode, the larger text, a dropped file, a projector',
    async run(page, t) {
      const h = helpers(page, t);
      // Screen-reader mode, and the larger text: the terminal refits.
      await page.check('#screen-reader');
      t.check('screen-reader mode', await page.evaluate(
          () => window.ciphersPage.term.options.screenReaderMode), true);
      await h.axe('screen-reader mode');
      await h.shot('screen-reader-mode');
      await page.uncheck('#screen-reader');
      const before = await page.evaluate(() => window.ciphersPage.term.cols);
      await page.selectOption('#text-size', '28');
      await page.waitForFunction((cols) => window.ciphersPage.term.cols < cols, before);
      t.check('the larger text: the terminal\'s font', await page.evaluate(
          () => window.ciphersPage.term.options.fontSize), 28);
      await page.selectOption('#text-size', '15');

      // A file dropped on the input area is the input, every byte of it: a
      // lone CR stays a code of the line, as from a file on Linux.
      const bytes = Buffer.from('lemon\rx\nattack\n', 'latin1');
      const transfer = await page.evaluateHandle((given) => {
        const data = new DataTransfer();
        data.items.add(new File([new Uint8Array(given)], 'dropped.txt'));
        return data;
      }, [...bytes]);
      await page.dispatchEvent('#input-area', 'dragover', {dataTransfer: transfer});
      await page.dispatchEvent('#input-area', 'drop', {dataTransfer: transfer});
      t.check('the dropped file is the chosen file', await page.evaluate(
          () => document.getElementById('file').files[0].name), 'dropped.txt');
      await page.fill('#input', '');
      await page.selectOption('#program', 'shiftenc');
      await page.click('#run-input');
      await h.ended('#input-status');
      const [output] = await Promise.all([page.waitForEvent('download'), page.click('#download')]);
      const saved = path.join(t.out, 'dropped-output.txt');
      await output.saveAs(saved);
      t.check('the dropped file: shiftenc\'s output', fs.readFileSync(saved).equals(
          t.linux('shiftenc', bytes).stdout), true);
      fs.unlinkSync(saved);
      await h.axe('ended, from a file');
      await h.shot('dropped-file');

      // A projector: the larger text, the terminal refitted to its box.
      await page.setViewportSize({width: 1920, height: 1080});
      await page.selectOption('#text-size', '28');
      await typedExample(page, 'cribscan');
      t.check('projector: the terminal fills its box', await fitsItsBox(page), true);
      await h.axe('projector-1920x1080');
      await h.shot('projector-1920x1080');
      await page.setViewportSize({width: 1000, height: 1000});
      await page.selectOption('#text-size', '15');
    },
  },
  {
    name: 'a phone: the first screen, the line field, every text size',
    async run(page, t) {
      const h = helpers(page, t);
      // A phone, as a phone lays the page out: touch, a coarse pointer, and
      // the viewport the page asks for. The line field shows by itself, a
      // line sent with it is one Enter, and nothing overflows 390 px.
      const phoneContext = await page.context().browser().newContext({
        viewport: {width: 390, height: 844}, isMobile: true, hasTouch: true});
      const phone = await phoneContext.newPage();
      const problems = [];
      phone.on('pageerror', (error) => problems.push(String(error)));
      try {
        await phone.goto(t.origin + '/');
        await phone.waitForFunction(() => window.ciphersPage !== undefined);
        t.check('phone: the layout viewport is the screen\'s width', await phone.evaluate(
            () => window.innerWidth), 390);
        t.check('phone: the line field shows on a touch screen', await phone.isVisible('#line'), true);
        // The terminal, its line field and the status within the first screen.
        const inView = () => phone.evaluate(() => ['terminal', 'line-form', 'status'].map((id) => {
          const box = document.getElementById(id).getBoundingClientRect();
          return id + (box.top >= 0 && box.bottom <= window.innerHeight ? ' in view' : ' out of view');
        }));
        const allInView = ['terminal in view', 'line-form in view', 'status in view'];
        t.check('phone: the terminal and its line field on the first screen', await inView(),
              allInView);
        await phone.evaluate(() => window.scrollTo(0, document.body.scrollHeight));
        await phone.tap('#run');
        await phone.waitForFunction(() => window.ciphersPage.isRunning());
        t.check('phone: after Run, the terminal, the line field and the status in view',
              await inView(), allInView);
        for (const answer of answersOf('shiftenc')) {
          await waitForLine(phone, answer.after);
          for (const line of answer.lines) {
            await phone.fill('#line', line);
            await phone.tap('#send');
          }
        }
        await endedOn(phone, '#status');
        t.check('phone: shiftenc\'s screen by the line field', await t.screen(phone),
              t.expectedScreen(t.linux('shiftenc', inputOf(learnerTexts.programs.shiftenc.example))
                  .stdout, answersOf('shiftenc')));
        await typedExample(phone, 'cribscan');
        await phone.waitForFunction(() => document.querySelector('#crib-picture svg'));
        await phone.evaluate(() => window.scrollTo(0, 0));
        await phone.tap('#to-picture');
        t.check('phone: after a run, the button by the status leads to its picture',
                await phone.evaluate(() => {
                  const box = document.getElementById('crib').getBoundingClientRect();
                  return box.top >= 0 && box.top < window.innerHeight &&
                      document.activeElement.id === 'crib-heading';
                }), true);
        t.check('phone: nothing overflows the width', await phone.evaluate(
            () => document.documentElement.scrollWidth <= window.innerWidth), true);
        t.check('phone: the terminal fills its box', await fitsItsBox(phone), true);
        // Every text size, the largest too: nothing wider than the screen, and
        // a tap on Run in the text box's section lands on it.
        for (const size of ['12', '15', '20', '28']) {
          await phone.selectOption('#text-size', size);
          // A page wider than the screen widens a phone's layout viewport
          // too: the width is checked once both are the screen's, or after
          // 10 s.
          await phone.waitForFunction(() => window.innerWidth === 390 &&
              document.documentElement.scrollWidth === 390, null, {timeout: 10000})
              .catch(() => {});
          t.check('phone, text size ' + size + ': no wider than the screen', await phone.evaluate(
              () => [document.documentElement.scrollWidth, window.innerWidth]), [390, 390]);
          t.check('phone, text size ' + size + ': the line field holds 10 characters or more',
                  await phone.evaluate(() => {
                    const field = document.getElementById('line');
                    const probe = Object.assign(document.createElement('span'),
                                                {textContent: '0123456789'});
                    probe.style.font = getComputedStyle(field).font;
                    document.body.append(probe);
                    const ten = probe.getBoundingClientRect().width;
                    probe.remove();
                    return field.clientWidth >= ten;
                  }), true);
          t.check('phone, text size ' + size + ': a tap on Run on this input lands on it',
                await phone.evaluate(() => {
                  const button = document.getElementById('run-input');
                  button.scrollIntoView({block: 'center'});
                  const box = button.getBoundingClientRect();
                  return document.elementFromPoint(box.left + box.width / 2,
                                                   box.top + box.height / 2) === button;
                }), true);
          if (size === '28') {
            await phone.evaluate(() => window.scrollTo(0, 0));
            await phone.screenshot({path: path.join(t.out, 'phone-390x844-largest-text.png')});
          }
        }
        await phone.selectOption('#text-size', '15');
        await h.axeOn(phone, 'phone-390x844');
        await phone.screenshot({path: path.join(t.out, 'phone-390x844.png'), fullPage: true});
        t.check('phone: no error in the page', problems, []);
      } finally {
        await phoneContext.close();
      }
    },
  },
  {
    name: 'Stop by keyboard, a key in the idle terminal',
    async run(page, t) {
      const h = helpers(page, t);
      // Stop by keyboard leaves the focus on Run; a key in the idle terminal
      // says how to start.
      await page.selectOption('#program', 'shiftenc');
      await page.click('#run');
      await page.waitForFunction(() => window.ciphersPage.isRunning());
      await page.focus('#stop');
      await page.keyboard.press('Enter');
      await h.ended('#status');
      await page.waitForFunction(() => !document.querySelector('#run').disabled);
      t.check('after Stop by keyboard, the focus is on Run',
            await page.evaluate(() => document.activeElement.id), 'run');
      await page.click('#terminal');
      await page.keyboard.type('x');
      t.check('a key in the idle terminal says how to start', await page.textContent('#status'),
            'No program is running: choose one and press Run in the terminal, or Type its ' +
            'example.');
      await page.selectOption('#program', 'wheeldec');
      await page.setViewportSize({width: 1920, height: 1080});
      await h.shot('desktop-1920x1080');
    },
  },
  {
    name: 'only the chosen program loads; a stopped report leaves a clean terminal',
    async run(page, t) {
      // On a fresh page: only the chosen program's module is loaded; and a
      // long report stopped midway leaves nothing on the next run's screen.
      const fresh = await page.context().newPage();
      try {
        await fresh.goto(t.origin + '/');
        await fresh.waitForFunction(() => window.ciphersPage !== undefined &&
            typeof window.shiftenc === 'function');
        t.check('only the chosen program\'s module is loaded', await fresh.evaluate(
            () => performance.getEntriesByType('resource').map((entry) => entry.name.split('/').pop())
                .filter((name) => name.endsWith('.js')).sort()), ['page.js', 'shiftenc.js']);
        const rows = () => fresh.evaluate(() => {
          const buffer = window.ciphersPage.term.buffer.active;
          const all = [];
          for (let y = 0; y < buffer.length; y++) {
            const row = buffer.getLine(y).translateToString(true);
            if (row) all.push(row);
          }
          return all;
        });
        await fresh.selectOption('#program', 'cribscan');
        await fresh.click('#run');
        await fresh.evaluate(async () => {
          const running = window.ciphersPage;
          await running.whenReading();
          running.typeLine('a'.repeat(300));
          await running.whenReading();
          running.typeLine('b'.repeat(30000));
        });
        await fresh.waitForFunction(() => window.ciphersPage.term.buffer.active.length > 500);
        await fresh.click('#stop');
        await fresh.selectOption('#program', 'shiftenc');
        await startTerminalRun(fresh);
        await fresh.waitForFunction(() => window.ciphersPage.isRunning() &&
            window.ciphersPage.term.buffer.active.getLine(1).translateToString(true) ===
            'Zadejte klic:');
        t.check('after Stop, the next run starts on a clean terminal', await rows(),
              ['-- Sifrovator Viegenrovy sifry --', 'Zadejte klic:']);
        await fresh.click('#stop');
      } finally {
        await fresh.close();
      }
    },
  },
  {
    name: 'the rule step by step: shiftenc and wheeldec, the table, a long text',
    async run(page, t) {
      const h = helpers(page, t);
      // The result row of the rule's picture, as drawn.
      const drawnRow = (y) => page.evaluate((row) => Array.from(
          document.querySelectorAll('#rule-picture svg text[text-anchor="middle"][y="' + row + '"]'),
          (cell) => cell.textContent), y);
      const resultOf = (stdout, heading) => {
        const text = stdout.toString('utf8');
        return text.slice(text.indexOf(heading) + heading.length).split('\r\n')[0];
      };
      const pictured = () => page.waitForFunction(() => document.querySelector('#rule-picture svg'));

      await typedExample(page, 'shiftenc');
      await pictured();
      const shiftenc = t.linux('shiftenc', inputOf(learnerTexts.programs.shiftenc.example));
      t.check('shiftenc\'s picture: each result is the program\'s',
              (await drawnRow(120)).join(''), resultOf(shiftenc.stdout, 'Vysledek:\r\n'));
      t.check('shiftenc\'s picture: the key under every character', (await drawnRow(72)).join(''),
              'lemonlemonle');
      t.check('the first step in words', await page.textContent('#rule-step'),
              'Column 1 of 12: ‘a’ under key ‘l’: shift 11, gives ‘l’.');
      await page.focus('#rule-picture');
      await page.keyboard.press('ArrowRight');
      t.check('an arrow key steps on', await page.textContent('#rule-step'),
              'Column 2 of 12: ‘t’ under key ‘e’: shift 4, gives ‘x’.');
      t.check('the step marks its cell of the table', await page.evaluate(() => {
        const cell = document.querySelector('#rule-table .current');
        return [cell.parentElement.cells[0].textContent, cell.cellIndex, cell.textContent];
      }), ['e', 20, 'x']);
      t.check('the step marks its row\'s and column\'s letters', await page.evaluate(
          () => Array.from(document.querySelectorAll('#rule-table .current-header'),
                           (cell) => cell.textContent).sort()), ['e', 't']);
      t.check('beside the terminal, no pointer to the picture', await page.isVisible('#to-picture'),
              false);
      await h.axe('shiftenc picture');
      // The picture's type is the page's: it grows with the text size.
      const pictureWidth = () => page.evaluate(
          () => document.querySelector('#rule-picture svg').getBoundingClientRect().width);
      const normalWidth = await pictureWidth();
      await page.selectOption('#text-size', '28');
      t.check('the picture at the projector\'s text size: 28/15 as wide',
              Math.round(await pictureWidth() / normalWidth * 15), 28);
      await page.selectOption('#text-size', '15');
      await page.setViewportSize({width: 390, height: 844});
      await page.locator('#rule').scrollIntoViewIfNeeded();
      t.check('the picture fits a phone', await page.evaluate(
          () => document.documentElement.scrollWidth <= window.innerWidth), true);
      await h.shot('shiftenc-rule-390x844');
      await page.setViewportSize({width: 1920, height: 1080});
      await h.shot('shiftenc-rule-1920x1080');

      await typedExample(page, 'wheeldec');
      await pictured();
      const wheeldec = t.linux('wheeldec', inputOf(learnerTexts.programs.wheeldec.example));
      t.check('wheeldec\'s picture: each result is the program\'s',
              (await drawnRow(120)).join('').replace('\u2423', ' '),
              resultOf(wheeldec.stdout, 'output:\r\n').slice(0, 13) + '\u21b5');
      t.check('wheeldec\'s picture: a blank takes no key', (await drawnRow(72)).join(''),
              'lemonlemonle');
      await page.click('#rule-next');
      await page.focus('#rule-picture');
      for (let i = 1; i < 6; i++) await page.keyboard.press('ArrowRight');
      t.check('a blank in words', await page.textContent('#rule-step'),
              'Column 7 of 14: a blank takes no key character: it stays a blank, and the key ' +
              'waits for the next character.');
      await h.axe('wheeldec picture');
      await h.shot('wheeldec-rule');

      // A long text draws its first screenful and says so.
      await page.selectOption('#program', 'shiftenc');
      await page.setInputFiles('#file', []);
      await page.fill('#input', 'key\n' + 'x'.repeat(100000) + '\n');
      await page.click('#run-input');
      await h.ended('#input-status');
      await page.waitForFunction(() => /100,000/.test(document.getElementById('rule-said').textContent));
      t.check('a long text: its first columns', await page.textContent('#rule-said'),
              'The first 40 of the text\'s 100,000 characters.');
    },
  },
  {
    name: 'in Czech: the browser\'s language, a run, the pictures, the switch kept for the visit',
    async run(page, t) {
      const h = helpers(page, t);
      const context = await page.context().browser().newContext(
          {viewport: {width: 1920, height: 1080}, locale: 'cs-CZ'});
      const czech = await context.newPage();
      const problems = [];
      czech.on('pageerror', (error) => problems.push(String(error)));
      try {
        await czech.goto(t.origin + '/');
        await czech.waitForFunction(() => window.ciphersPage !== undefined);
        t.check('in Czech: the browser\'s language chooses', [
          await czech.evaluate(() => document.documentElement.lang),
          await czech.textContent('#terminal-heading'), await czech.textContent('#run'),
          await czech.inputValue('#language')], ['cs', 'Program v terminálu',
                                                 'Spustit v terminálu', 'cs']);
        await h.axeOn(czech, 'Czech, idle');
        await czech.click('#example');
        await czech.waitForFunction(() => /skončil s návratovým kódem/.test(
            document.getElementById('status').textContent));
        t.check('in Czech: the status', await czech.textContent('#status'),
                'shiftenc skončil s návratovým kódem 0');
        await czech.waitForFunction(() => document.querySelector('#rule-picture svg'));
        t.check('in Czech: a step in words', await czech.textContent('#rule-step'),
                'Sloupec 1 z 12: „a“ pod klíčem „l“: posun 11, dá „l“.');
        t.check('in Czech: the rules', (await czech.textContent('#learner-rules'))
            .startsWith('shiftenc posouvá každý znak'), true);
        await h.axeOn(czech, 'Czech, shiftenc picture');
        await czech.screenshot({path: path.join(t.out, 'czech-1920x1080.png'), fullPage: true});
        await czech.setViewportSize({width: 390, height: 844});
        await czech.screenshot({path: path.join(t.out, 'czech-390x844.png'), fullPage: true});
        await czech.setViewportSize({width: 1920, height: 1080});

        // The switch: the page's words at once, the picture with them, and
        // the choice kept when the page is loaded again.
        await czech.selectOption('#language', 'en');
        t.check('the switch to English', [
          await czech.evaluate(() => document.documentElement.lang),
          await czech.textContent('#terminal-heading'), await czech.textContent('#rule-step')],
          ['en', 'A program in the terminal',
           'Column 1 of 12: ‘a’ under key ‘l’: shift 11, gives ‘l’.']);
        await czech.reload();
        await czech.waitForFunction(() => window.ciphersPage !== undefined);
        t.check('the choice kept for the visit', await czech.textContent('#terminal-heading'),
                'A program in the terminal');
        const nextVisit = await context.newPage();
        await nextVisit.goto(t.origin + '/');
        await nextVisit.waitForFunction(() => window.ciphersPage !== undefined);
        t.check('the choice kept for the next visit, in another tab',
                await nextVisit.textContent('#terminal-heading'), 'A program in the terminal');
        await nextVisit.close();
        await czech.selectOption('#language', 'cs');
        await czech.selectOption('#program', 'cribscan');
        await czech.click('#example');
        await czech.waitForFunction(() => document.querySelector('#crib-picture svg'));
        t.check('in Czech: cribscan\'s picture', (await czech.textContent('#crib-picture svg'))
            .startsWith('Slovo lze přiložit na 7 pozic. Podle délky klíče'), true);
        const cribWidth = () => czech.evaluate(
            () => document.querySelector('#crib-picture svg').getBoundingClientRect().width);
        const cribNormal = await cribWidth();
        await czech.selectOption('#text-size', '28');
        t.check('cribscan\'s picture at the projector\'s text size: 28/15 as wide',
                Math.round(await cribWidth() / cribNormal * 15), 28);
        await czech.selectOption('#text-size', '15');
        await h.axeOn(czech, 'Czech, cribscan picture');
        await czech.screenshot({path: path.join(t.out, 'czech-cribscan.png'), fullPage: true});

        // A link opened in Czech.
        await czech.goto(t.origin + '/?cs#run?program=wheeldec&input=lemon%0ALXFOPV+EFRNHR%0A%0A');
        await czech.waitForFunction(() => window.ciphersPage !== undefined &&
            !document.getElementById('link-offer').hidden);
        t.check('in Czech: a link opened', await czech.textContent('#link-offer-said'),
                'Tento odkaz obsahuje spuštění programu wheeldec se vstupem níže. Nic se nespustí, ' +
                'dokud si nevyberete.');
        await h.axeOn(czech, 'Czech, link opened');
        await czech.screenshot({path: path.join(t.out, 'czech-link-opened-1920x1080.png'),
                                fullPage: true});
        await czech.setViewportSize({width: 390, height: 844});
        await czech.screenshot({path: path.join(t.out, 'czech-link-opened-390x844.png'),
                                fullPage: true});
        t.check('in Czech: no error in the page', problems, []);
      } finally {
        await context.close();
      }
    },
  },
  {
    name: 'a run shared by a link: made, opened, typed, run as the text, and bad links',
    async run(page, t) {
      const h = helpers(page, t);
      // A run's link holds its program and what it was given.
      await typedExample(page, 'shiftenc');
      await page.click('#make-link');
      const link = await page.inputValue('#link-address');
      t.check('the link holds the program and the typed lines', link,
              t.origin + '/#run?program=shiftenc&input=lemon%0Aattackatdawn%0A');
      t.check('the address is the link', page.url(), link);
      t.check('the link field has the focus', await page.evaluate(() => document.activeElement.id),
              'link-address');
      await h.axe('link made');
      await h.shot('link-made');

      // Opened, it chooses the program and shows the input; nothing runs.
      // The input holds a control code and no LF at its end, which the
      // terminal is typed exactly (Ctrl-V, Ctrl-D) and the text keeps.
      const input = 'lemon\nattack\x01at dawn';
      const fragment = '#run?' + new URLSearchParams({program: 'cribscan', input}).toString();
      const opened = await page.context().newPage();
      try {
        await opened.goto(t.origin + '/' + fragment);
        await opened.waitForFunction(() => window.ciphersPage !== undefined &&
            !document.getElementById('link-offer').hidden);
        t.check('a link chooses its program', await opened.inputValue('#program'), 'cribscan');
        t.check('a link shows its input', await opened.textContent('#link-input'),
                'lemon\nattack^Aat dawn');
        t.check('nothing runs by itself', await opened.evaluate(
            () => window.ciphersPage.runner.current), null);
        await h.axeOn(opened, 'link opened');
        await opened.setViewportSize({width: 390, height: 844});
        await opened.screenshot({path: path.join(t.out, 'link-opened-390x844.png'),
                                 fullPage: true});
        await opened.setViewportSize({width: 1920, height: 1080});
        await opened.screenshot({path: path.join(t.out, 'link-opened-1920x1080.png'),
                                 fullPage: true});

        const want = t.linux('cribscan', Buffer.from(input));
        await opened.evaluate(() => { window.ciphersPage.state.recordTerminal = true; });
        await opened.click('#link-type');
        await endedOn(opened, '#status');
        t.check('typed from a link: the program\'s bytes',
                (await t.terminalBytes(opened)).equals(want.stdout), true);
        await opened.click('#link-run');
        await endedOn(opened, '#input-status');
        t.check('run as the text from a link: the output',
                (await t.downloaded(opened)).equals(want.stdout), true);
      } finally {
        await opened.close();
      }

      // A link that cannot be read, as a page opened at it shows it (the
      // kinds of bad link are parts_test.js's table).
      await page.goto(t.origin + '/#run?program=rm&input=a');
      await page.waitForFunction(() => window.ciphersPage !== undefined);
      await page.waitForFunction(() => document.getElementById('link-status').textContent);
      t.check('a bad link says so and changes nothing', [
        (await page.textContent('#link-status')).includes('names none of this page\'s programs'),
        await page.inputValue('#program'), await page.isHidden('#link-offer')],
              [true, 'shiftenc', true]);
      await h.axe('bad link');
      await h.shot('link-bad');
    },
  },
  {
    name: 'a link keeps where its input ended and every character; opening one stops nothing',
    async run(page, t) {
      const h = helpers(page, t);
      const linkOf = async () => {
        await page.click('#make-link');
        return decodeURIComponent(new URL(await page.inputValue('#link-address')).hash);
      };
      // Ctrl-D at the start of a line ends wheeldec's text and its closing
      // read; at shiftenc's first prompt, its key. Each link ends there too.
      const runs = [
        ['wheeldec', ['a', 'abc'], true, '#run?program=wheeldec&input=a\nabc\n&end=1'],
        ['shiftenc', [], true, '#run?program=shiftenc&input=&end=1'],
        ['shiftenc', ['\ufeffkey', 'abc'], false,
         '#run?program=shiftenc&input=\ufeffkey\nabc\n'],
      ];
      for (const [name, lines, endsInput, fragment] of runs) {
        await page.selectOption('#program', name);
        await startTerminalRun(page);
        for (const line of lines) {
          await page.evaluate(async (typed) => {
            await window.ciphersPage.whenReading();
            window.ciphersPage.typeLine(typed);
          }, line);
        }
        if (endsInput) {
          await page.evaluate(() => window.ciphersPage.whenReading());
          await page.keyboard.press('Control+d');
        }
        await endedOn(page, '#status');
        const ended = await page.textContent('#status');
        const link = await linkOf();
        t.check(name + ' typed ' + JSON.stringify(lines) + ': its link', link, fragment);
        const want = t.linux(name, Buffer.from(lines.map((line) => line + '\n').join('')));
        // Typed again from its link: the same run, to the same end.
        // Another address each time: a new page, not the old one's hash.
        await page.goto(t.origin + '/?' + runs.findIndex((row) => row[3] === fragment) +
                        new URL(await page.inputValue('#link-address')).hash);
        await page.waitForFunction(() => window.ciphersPage !== undefined &&
            !document.getElementById('link-offer').hidden);
        await page.evaluate(() => { window.ciphersPage.state.recordTerminal = true; });
        await page.click('#link-type');
        await endedOn(page, '#status');
        t.check(name + ' typed again from its link: its end', await page.textContent('#status'),
                ended);
        t.check(name + ' typed again from its link: the program\'s bytes',
                (await t.terminalBytes(page)).equals(want.stdout), true);
      }
      // The key's U+FEFF in the rule's picture too, typed and as a text:
      // its shift is its low byte less 97, -98.
      const firstShift = () => page.evaluate(() => {
        const cell = document.querySelector('#rule-picture svg text[text-anchor="middle"][y="96"]');
        return cell && cell.textContent;
      });
      await page.waitForFunction(() => document.querySelector('#rule-picture svg'));
      t.check('a key\'s U+FEFF in the picture, typed', await firstShift(), '-98');
      await page.evaluate(() => window.ciphersPage.runOnText('shiftenc', '\ufeffab\nxyz\n'));
      await page.waitForFunction(() => document.querySelector('#rule-picture svg'));
      t.check('a key\'s U+FEFF in the picture, as a text', await firstShift(), '-98');

      // A link opened while a run goes: the run goes on beside the offer
      // until the offer is taken.
      await page.selectOption('#program', 'shiftenc');
      await startTerminalRun(page);
      await page.evaluate(() => {
        location.hash = '#run?program=cribscan&input=apple%0Awrkizeo%0A';
      });
      await page.waitForFunction(() => !document.getElementById('link-offer').hidden);
      t.check('a link opened during a run: the run goes on',
              [await page.evaluate(() => window.ciphersPage.isRunning()),
               await page.inputValue('#program'), await page.textContent('#status'),
               await page.textContent('#link-type')],
              [true, 'shiftenc', 'shiftenc is running',
               'Stop the run going on and type this one into the terminal']);
      await h.shot('link-offer-beside-a-run');
      const many = Array.from({length: 104}, (_, at) => 'line ' + at).join('\n');
      await page.evaluate((input) => {
        location.hash = '#run?' + new URLSearchParams({program: 'wheeldec', input: 'key\n' +
                                                        input + '\n\n\n'});
      }, many);
      await page.waitForFunction(() => /wheeldec/.test(
          document.getElementById('link-offer-said').textContent));
      const start = Date.now();
      await page.click('#link-type');
      await endedOn(page, '#status');
      const said = await page.textContent('#status');
      console.log('  a link of 107 lines typed in ' + (Date.now() - start) / 1000 + ' s');
      t.check('taken, the offer stops the run for its own', [said,
          await page.inputValue('#program')], ['wheeldec ended with status 0', 'wheeldec']);
    },
  },
  {
    name: 'the page redrawn in the other language; what a run leaves as the page moves on',
    async run(page, t) {
      const h = helpers(page, t);
      // Before any run, the terminal says how to start one, in either
      // language.
      await page.waitForFunction(() => window.ciphersPage.term.buffer.active.getLine(0)
          .translateToString(true) !== '');
      t.check('the idle terminal says how to start', (await t.screen(page)).join(' '),
              'No program is running: choose one and press Run in the terminal, or Type its ' +
              'example.');
      await page.selectOption('#language', 'cs');
      await page.waitForFunction(() => /^Žádný/.test(window.ciphersPage.term.buffer.active
          .getLine(0).translateToString(true)));
      await page.selectOption('#language', 'en');
      // A link's offer, the run it types and its rule picture and table:
      // the page's own words all drawn, then said in the other language.
      await page.goto(t.origin + '/#run?program=shiftenc&input=lemon%0Aattackatdawn%0A');
      await page.waitForFunction(() => window.ciphersPage !== undefined &&
          !document.getElementById('link-offer').hidden);
      t.check('a run\'s start is announced', await page.evaluate(() => {
        document.getElementById('link-type').click();
        return document.getElementById('announcement').textContent;
      }), 'shiftenc is running');
      await endedOn(page, '#status');
      // A text run, then a terminal run stopped: both status lines said.
      await page.evaluate(() => window.ciphersPage.runOnText('shiftenc', 'lemon\nattackatdawn\n'));
      await startTerminalRun(page);
      await page.click('#stop');
      await endedOn(page, '#status');
      await page.waitForFunction(() => /no result/.test(
          document.getElementById('rule-said').textContent));
      const english = await pageWords(page);
      await page.selectOption('#language', 'cs');
      const czech = await pageWords(page);
      t.check('in Czech, none of the page\'s own words left in English',
              Object.keys(english).filter((where) => english[where] === czech[where] &&
                                          !kSameInBothLanguages.has(english[where]))
                  .map((where) => where + ': ' + english[where]), []);
      t.check('in Czech, the terminal\'s input named in Czech', await page.getAttribute(
          '#terminal textarea', 'aria-label'), 'Vstup terminálu');
      await page.selectOption('#language', 'en');
      t.check('in English again, the same words as before', await pageWords(page), english);

      // Stop and Run at once: the run stopped draws nothing on the next.
      await page.evaluate(() => {
        window.ciphersRunBefore = window.ciphersPage.runner.current;
        document.getElementById('run').click();
      });
      await page.waitForFunction(() => window.ciphersPage.runner.current.reading);
      await page.evaluate(() => {
        window.ciphersRunBefore = window.ciphersPage.runner.current;
        document.getElementById('stop').click();
        document.getElementById('run').click();
      });
      await page.waitForFunction(() => {
        const run = window.ciphersPage.runner.current;
        return run !== window.ciphersRunBefore && run.reading;
      });
      t.check('Stop and Run at once: the new run\'s picture is to come, nothing to save yet',
              [await page.textContent('#rule-said'), await page.isDisabled('#rule-save'),
               await page.isDisabled('#rule-next'), await page.isDisabled('#rule-back')],
              ['The picture is drawn when the run ends.', true, true, true]);
      await page.selectOption('#language', 'cs');
      t.check('the picture to come, said again in Czech', await page.textContent('#rule-said'),
              'Obrázek se nakreslí, až program skončí.');
      await page.selectOption('#language', 'en');

      // A typed line past what a link may hold: no link, and one sentence.
      await page.evaluate(() => window.ciphersPage.typeLine('key'));
      await page.evaluate(async () => {
        await window.ciphersPage.whenReading();
        window.ciphersPage.typeLine('x'.repeat(70000));
      });
      await endedOn(page, '#status');
      const before = page.url();
      await page.click('#make-link');
      t.check('a typed input past 64 KiB: no link', [await page.textContent('#link-said'),
                                                     page.url()],
              ['The input is longer than the 64 KiB a link may hold. No link was made.', before]);
      await h.shot('link-too-long');
    },
  },
  {
    name: 'a report of nearly a million lines: the picture counts its entries',
    async run(page, t) {
      const h = helpers(page, t);
      // A report of nearly a million lines through the text box: the picture
      // draws its first entries and says how many there are. (Last, since the
      // output panel then holds a MiB of it.)
      const many = 300000;
      await page.selectOption('#program', 'cribscan');
      await page.setInputFiles('#file', []);
      await page.fill('#input', 'aaaa\n' + 'a'.repeat(many) + '\n');
      await page.click('#run-input');
      await h.ended('#input-status');
      await page.waitForFunction((count) => document.querySelector('#crib-picture svg') &&
          document.querySelector('#crib-picture svg').textContent.includes(count), (many - 3)
          .toLocaleString('en'));
      t.check('a large report: the picture counts its entries',
            (await page.textContent('#crib-picture svg')).includes(
                'n = 2: ' + (many - 3).toLocaleString('en') + ' positions: 0, 1, 2, 3, ...'), true);
      await h.shot('cribscan-large-report');
    },
  },
];

async function loadTexts() {
  ({learnerTexts} = await import('./src/learner_texts.js'));
}

module.exports = {sections, axeCheck, loadTexts, startTerminalRun};
