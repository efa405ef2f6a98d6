// The page's own words, in English and in Czech: every label, help text,
// status, announcement, error and picture legend, by name. A word is a
// string, or a function of what it says (a program's name, a count). The
// programs' own prompts and output are not here: they stay as the
// programs write them. words_test.js checks that each name has both.

// Czech plurals: one, two to four, five and more (and 0).
function czechCount(count, one, few, many) {
  const form = count === 1 ? one : count >= 2 && count <= 4 ? few : many;
  return count.toLocaleString('cs') + ' ' + form;
}
const englishCount = (count, one) => count.toLocaleString('en') + ' ' + one +
    (count === 1 ? '' : 's');

export const kWords = {
  en: {
    // The page's controls and texts (index.html's data-say names).
    textSize: 'Text size',
    sizeSmall: 'small',
    sizeNormal: 'normal',
    sizeLarge: 'large',
    sizeProjector: 'for a projector',
    screenReader: 'Screen reader mode for the terminal',
    lineFieldToggle: 'A line field under the terminal',
    languageLabel: 'Language',
    linkOfferHeading: 'A run from a link',
    linkType: 'Type it into the terminal',
    linkRun: 'Run it as the text',
    linkTypeStopping: 'Stop the run going on and type this one into the terminal',
    linkRunStopping: 'Stop the run going on and run this one as the text',
    linkInputLabel: 'The link\'s input',
    terminalHeading: 'A program in the terminal',
    programLabel: 'Program',
    programShiftenc: 'shiftenc: encrypt a line with a Vigenere key',
    programCribscan: 'cribscan: key fragments from a probable word',
    programWheeldec: 'wheeldec: decrypt a text with a repeating key',
    toPicture: 'The picture of this run stands below: go to it',
    programNote: 'The three are different ciphers: wheeldec does not undo what shiftenc ' +
        'does. Each program\'s rules stand beside the terminal, with its example.',
    run: 'Run in the terminal',
    stop: 'Stop',
    makeLink: 'Link to this run',
    linkAddressLabel: 'The link to this run (the part after # stays in the browser)',
    lineLabel: 'Line for the program',
    send: 'Send',
    terminalKeysSummary: 'The terminal\'s keys',
    terminalKeys: 'Enter sends a line; Ctrl-D at the start of a line ends the input; ' +
        'Ctrl-C, or Stop, ends the program at once, where it stands. Backspace, Ctrl-U and ' +
        'Ctrl-W take back a character, the line and a word; Ctrl-S holds the output until ' +
        'Ctrl-Q. During a run Tab is typed into the terminal, and Shift+Tab leaves it.',
    nothingSent: 'Everything runs in your browser: nothing is kept but the language you ' +
        'chose, and nothing is sent anywhere.',
    promptsCaption: 'What it writes, and what that means',
    writtenHeading: 'written',
    meaningHeading: 'in English',
    rulesHeading: 'Its rules',
    exampleHeading: 'Its example',
    cribHeading: 'The report as a picture',
    savePicture: 'Save the picture as SVG',
    ruleHeading: 'The rule, step by step',
    ruleKeys: 'The arrow keys on the picture, or the buttons, step from column to column.',
    ruleBack: 'Previous',
    ruleNext: 'Next',
    ruleTableLabel: 'The table of letters',
    inputHeading: 'Standard input from a text or a file',
    inputIntro: 'For long texts: the program reads the text below, or the chosen file, as ' +
        'its whole standard input, and its output is shown and offered as a download. A ' +
        'file can also be dropped here.',
    textLabel: 'The text',
    inputNote: 'The text box turns every CR and CR LF into LF, as HTML does with a text ' +
        'box; a chosen file keeps every byte.',
    fileLabel: 'or a file',
    runInput: 'Run on this input',
    download: 'Download the output',
    copy: 'Copy the output',
    progressLabel: 'Read',
    outputNote: 'The view shows the start and the end of the output, control codes as ^X; ' +
        'the download holds all of it.',
    outputLabel: 'The output',
    footerPrograms: 'shiftenc, cribscan and wheeldec, as WebAssembly: the same dialogues as ' +
        'on a console.',
    footerLicence: 'Licence',
    footerTerminal: '; the terminal is xterm.js (',
    footerTerminalLicence: 'its licence',

    // A run and its status.
    running: (name) => name + ' is running',
    progress: (read, total, written) => ': ' + read + (total ? ' of ' + total : '') +
        ' read, ' + written + ' written',
    seconds: (seconds) => ', ' + seconds + ' s',
    ended: (name, status) => name + ' ended with status ' + status,
    stopped: (name, why) => name + ' stopped: ' + why,
    couldNotStart: (name, why) => name + ' could not start: ' + why,
    workerFailed: 'the worker failed',
    stopButton: 'the Stop button ended the run',
    otherProgram: 'another program was chosen',
    linkTaken: 'the run of a link took its place',
    interrupted: (key) => key + ' ended the run',
    outputBytes: (ended, size) => ended + ', ' + size + ' bytes of output',
    standardError: (report) => '; standard error: ' + report,
    copied: 'The output is copied',
    copiedStart: (size) => 'The first MiB of the output is copied; the download holds all ' +
        size + ' bytes',
    couldNotCopy: (why) => 'Could not copy: ' + why,
    idleKey: 'No program is running: choose one and press Run in the terminal, or Type its ' +
        'example.',
    viewGap: (size) => '[... ' + size + ' bytes in all: the download holds them ...]',
    moduleNotLoaded: (name) => 'its module, ' + name + '.js, did not load',
    noReader: 'No program is reading: run one first, then send its lines.',

    // The learner's panel.
    learnerHeading: (name) => name + ' in English',
    typeExample: (lines) => 'Type its example: ' + lines,
    emptyLine: '(an empty line)',
    fileDropped: (name, size) => 'The file ' + name + ' (' + size + ' bytes) is the input: ' +
        'Run on this input reads it.',
    picturePending: 'The picture is drawn when the run ends.',
    inputGone: 'The input could not be read again: no picture.',

    // A run's link.
    linkMalformed: 'This link\'s address holds no run that this page can read, so nothing ' +
        'was changed.',
    linkTooLong: 'This link\'s input is longer than the 64 KiB a link may hold, so nothing ' +
        'was changed.',
    linkNoProgram: 'This link names none of this page\'s programs (shiftenc, cribscan, ' +
        'wheeldec), so nothing was changed.',
    linkInputTooLong: 'The input is longer than the 64 KiB a link may hold. No link was made.',
    linkFileRun: 'A run on a file is not put into a link: paste its text into the text box, ' +
        'run that, and link to that run.',
    linkMade: 'The address now holds this run: copy it, or the link below, to share it.',
    linkOffer: (name) => 'This link holds a run of ' + name + ' on the input below. ' +
        'Nothing runs until you choose.',
    linkNoInput: '(no input)',

    // The rule's picture.
    ruleEmpty: 'The text was empty: there is nothing to draw.',
    ruleNoResult: 'The program wrote no result, so there is no picture.',
    ruleEach: 'Each character of the text.',
    ruleFirstOf: (count, total) => 'The first ' + count + ' of the text\'s ' +
        total.toLocaleString('en') + ' characters.',
    ruleFirstOfLonger: (count) => 'The first ' + count + ' characters of a longer text.',
    ruleStep: (at, count, words) => 'Column ' + at + ' of ' + count + ': ' + words + '.',
    ruleTableCaption: (name) => (name === 'shiftenc' ?
        'What shiftenc makes of a letter: row, the key letter; column, the text\'s letter' :
        'What wheeldec makes a letter back into: row, the key letter; column, the text\'s ' +
        'letter'),
    ruleTableCorner: 'key \\ text',
    ruleRows: ['text', 'key', 'shift', 'result'],
    ruleHeadingSvg: (name, count, total) => name + ', characters 1 to ' + count + ' of ' + total,
    ruleTitleSvg: (name, count, total) => name + ': the first ' + count + ' of ' + total +
        ' characters of the text, each with its key character, shift and result',
    terminalInput: 'Terminal input',
    terminalTooMuch: 'Too much output to announce: move to the rows to read them',
    aBlank: 'a blank',
    aBlankGiven: 'a blank',
    aLineBreak: 'an Enter (the line break CR LF)',
    quoted: (text) => '\u2018' + text + '\u2019',
    takesNoKey: (text, result) => text + ' takes no key character: it stays ' + result +
        ', and the key waits for the next character',
    underKey: (text, key, shift, how, result) => text + ' under key ' + key + ': shift ' +
        shift + {straight: '', wraps: ', round the alphabet', less26: ', above z, less 26',
                 moves: ', not wrapped'}[how] + ', gives ' + result,

    // cribscan's picture.
    cribTitle: 'cribscan: key lengths and likely keys',
    cribPositions: (count) => 'The word is laid at ' + englishCount(count, 'position') + '.',
    cribByLength: 'By key length, the positions whose fragment repeats:',
    cribNone: 'none',
    cribLength: (n, count, shown, more) => 'n = ' + n + ': ' + englishCount(count, 'position') +
        ': ' + shown + (more ? ', ...' : ''),
    cribMoreLengths: (count) => 'and ' + englishCount(count, 'more key length') +
        ' (the report has them all)',
    cribEndsIn: (error) => 'The report ends in ' + error,
    cribNoList: 'The report has no list of likely keys.',
    cribCut: 'The report was cut short: the run ended before its list of likely keys was whole.',
    cribDrawing: (position, key, periods, places) => 'position ' + position + ': key ' + key +
        ' (period ' + periods + ')' + (places ? ', its first ' + places + ' places' : ''),
    cribRows: ['ciphertext', 'word', 'key'],
  },
  cs: {
    textSize: 'Velikost písma',
    sizeSmall: 'malé',
    sizeNormal: 'běžné',
    sizeLarge: 'velké',
    sizeProjector: 'pro projektor',
    screenReader: 'Režim čtečky obrazovky pro terminál',
    lineFieldToggle: 'Řádkové pole pod terminálem',
    languageLabel: 'Jazyk',
    linkOfferHeading: 'Spuštění z odkazu',
    linkType: 'Vepsat do terminálu',
    linkRun: 'Spustit jako text',
    linkTypeStopping: 'Zastavit běžící program a vepsat toto spuštění do terminálu',
    linkRunStopping: 'Zastavit běžící program a spustit toto spuštění jako text',
    linkInputLabel: 'Vstup z odkazu',
    terminalHeading: 'Program v terminálu',
    programLabel: 'Program',
    programShiftenc: 'shiftenc: zašifruje řádek Vigenèrovou šifrou',
    programCribscan: 'cribscan: části klíče z pravděpodobného slova',
    programWheeldec: 'wheeldec: dešifruje text opakujícím se klíčem',
    toPicture: 'Obrázek tohoto spuštění je níže: přejít na něj',
    programNote: 'Jde o tři různé šifry: wheeldec neodšifruje, co zašifruje shiftenc. ' +
        'Pravidla každého programu jsou vedle terminálu, spolu s jeho příkladem.',
    run: 'Spustit v terminálu',
    stop: 'Zastavit',
    makeLink: 'Odkaz na toto spuštění',
    linkAddressLabel: 'Odkaz na toto spuštění (část za # zůstává v prohlížeči)',
    lineLabel: 'Řádek pro program',
    send: 'Odeslat',
    terminalKeysSummary: 'Klávesy terminálu',
    terminalKeys: 'Enter odešle řádek; Ctrl-D na začátku řádku ukončí vstup; Ctrl-C nebo ' +
        'tlačítko „Zastavit“ ukončí program okamžitě, ať je kdekoli. Backspace, Ctrl-U a Ctrl-W vezmou ' +
        'zpět znak, celý řádek a slovo; Ctrl-S zadrží výstup až do Ctrl-Q. Za běhu programu se ' +
        'Tab píše do terminálu a Shift+Tab z něj odejde.',
    nothingSent: 'Vše běží přímo ve vašem prohlížeči: ukládá se jen zvolený jazyk a nic ' +
        'se nikam neposílá.',
    promptsCaption: 'Co program píše a co to znamená',
    writtenHeading: 'napíše',
    meaningHeading: 'znamená',
    rulesHeading: 'Pravidla',
    exampleHeading: 'Příklad',
    cribHeading: 'Výpis jako obrázek',
    savePicture: 'Uložit obrázek jako SVG',
    ruleHeading: 'Pravidlo krok za krokem',
    ruleKeys: 'Šipky na obrázku nebo tlačítka přecházejí ze sloupce na sloupec.',
    ruleBack: 'Předchozí',
    ruleNext: 'Další',
    ruleTableLabel: 'Vigenèrova tabulka',
    inputHeading: 'Standardní vstup z textu nebo ze souboru',
    inputIntro: 'Pro dlouhé texty: program přečte text níže nebo vybraný soubor jako celý ' +
        'svůj standardní vstup a jeho výstup se zobrazí a nabídne ke stažení. Soubor sem ' +
        'můžete také přetáhnout.',
    textLabel: 'Text',
    inputNote: 'Textové pole mění každé CR i CR LF na LF, jak to HTML u textového pole ' +
        'dělá; vybraný soubor zachová každý bajt.',
    fileLabel: 'nebo soubor',
    runInput: 'Spustit s tímto vstupem',
    download: 'Stáhnout výstup',
    copy: 'Zkopírovat výstup',
    progressLabel: 'Přečteno',
    outputNote: 'Náhled ukazuje začátek a konec výstupu, řídicí znaky jako ^X; stažený ' +
        'soubor obsahuje celý výstup.',
    outputLabel: 'Výstup',
    footerPrograms: 'shiftenc, cribscan a wheeldec jako WebAssembly: stejné dialogy jako ' +
        'v konzoli.',
    footerLicence: 'Licence',
    footerTerminal: '; terminál je xterm.js (',
    footerTerminalLicence: 'jeho licence',

    running: (name) => name + ' běží',
    progress: (read, total, written) => ': přečteno ' + read + (total ? ' z ' + total : '') +
        ', zapsáno ' + written,
    seconds: (seconds) => ', ' + seconds + ' s',
    ended: (name, status) => name + ' skončil s návratovým kódem ' + status,
    stopped: (name, why) => name + ' zastaven: ' + why,
    couldNotStart: (name, why) => name + ' se nepodařilo spustit: ' + why,
    workerFailed: 'worker selhal',
    stopButton: 'ukončilo ho tlačítko „Zastavit“',
    otherProgram: 'byl vybrán jiný program',
    linkTaken: 'nahradilo ho spuštění z odkazu',
    interrupted: (key) => 'ukončila ho klávesa ' + key,
    outputBytes: (ended, size) => ended + ', výstup: ' + czechCount(size, 'bajt', 'bajty',
                                                                        'bajtů'),
    standardError: (report) => '; standardní chybový výstup: ' + report,
    copied: 'Výstup je zkopírován',
    copiedStart: (size) => 'Zkopírován je první MiB výstupu; stažený soubor obsahuje všech ' +
        size + ' bajtů',
    couldNotCopy: (why) => 'Nepodařilo se zkopírovat: ' + why,
    idleKey: 'Žádný program neběží: vyberte některý a stiskněte „Spustit v terminálu“ nebo ' +
        '„Vepsat příklad“.',
    viewGap: (size) => '[... celkem ' + czechCount(size, 'bajt', 'bajty', 'bajtů') +
        ': všechny jsou ve staženém souboru ...]',
    moduleNotLoaded: (name) => 'jeho modul ' + name + '.js se nenačetl',
    noReader: 'Žádný program nečte: nejprve některý spusťte, pak posílejte jeho řádky.',

    learnerHeading: (name) => name + ': co píše, pravidla a příklad',
    typeExample: (lines) => 'Vepsat příklad: ' + lines,
    emptyLine: '(prázdný řádek)',
    fileDropped: (name, size) => 'Vstupem je soubor ' + name + ' (' +
        czechCount(size, 'bajt', 'bajty', 'bajtů') + '): přečte ho tlačítko „Spustit s tímto vstupem“.',
    picturePending: 'Obrázek se nakreslí, až program skončí.',
    inputGone: 'Vstup se nepodařilo znovu přečíst, obrázek proto není.',

    linkMalformed: 'Adresa tohoto odkazu neobsahuje spuštění, které by stránka uměla přečíst, ' +
        'proto se nic nezměnilo.',
    linkTooLong: 'Vstup tohoto odkazu je delší než 64 KiB, které odkaz smí obsahovat, proto ' +
        'se nic nezměnilo.',
    linkNoProgram: 'Tento odkaz neuvádí žádný z programů stránky (shiftenc, cribscan, ' +
        'wheeldec), proto se nic nezměnilo.',
    linkInputTooLong: 'Vstup je delší než 64 KiB, které odkaz smí obsahovat. Odkaz nevznikl.',
    linkFileRun: 'Spuštění nad souborem do odkazu nepatří: vložte jeho text do textového ' +
        'pole, spusťte ho a odkažte na toto spuštění.',
    linkMade: 'Adresa teď obsahuje toto spuštění: zkopírujte ji nebo odkaz níže a sdílejte ho.',
    linkOffer: (name) => 'Tento odkaz obsahuje spuštění programu ' + name + ' se vstupem níže. ' +
        'Nic se nespustí, dokud si nevyberete.',
    linkNoInput: '(žádný vstup)',

    ruleEmpty: 'Text byl prázdný: není co kreslit.',
    ruleNoResult: 'Program nenapsal žádný výsledek, obrázek proto není.',
    ruleEach: 'Každý znak textu.',
    ruleFirstOf: (count, total) => 'Prvních ' + count + ' z ' +
        czechCount(total, 'znaku', 'znaků', 'znaků') + ' textu.',
    ruleFirstOfLonger: (count) => 'Prvních ' + count + ' znaků delšího textu.',
    ruleStep: (at, count, words) => 'Sloupec ' + at + ' z ' + count + ': ' + words + '.',
    ruleTableCaption: (name) => (name === 'shiftenc' ?
        'Co shiftenc udělá z písmene: řádek je písmeno klíče, sloupec písmeno textu' :
        'Na co wheeldec písmeno vrátí: řádek je písmeno klíče, sloupec písmeno textu'),
    ruleTableCorner: 'klíč \\ text',
    ruleRows: ['text', 'klíč', 'posun', 'výsledek'],
    ruleHeadingSvg: (name, count, total) => name + ', znaky 1 až ' + count + ' z ' + total,
    ruleTitleSvg: (name, count, total) => name + ': znaky textu 1 až ' + count + ' z ' + total +
        ', každý se svým znakem klíče, posunem a výsledkem',
    terminalInput: 'Vstup terminálu',
    terminalTooMuch: 'Výstupu je příliš mnoho na ohlášení: přejděte na řádky a přečtěte si je',
    aBlank: 'mezera',
    aBlankGiven: 'mezeru',
    aLineBreak: 'Enter (konec řádku CR LF)',
    quoted: (text) => '\u201e' + text + '\u201c',
    takesNoKey: (text, result) => text + ' nespotřebuje žádný znak klíče a projde beze ' +
        'změny jako ' + result + '; klíč počká na další znak',
    underKey: (text, key, shift, how, result) => text + ' pod klíčem ' + key + ': posun ' +
        shift + {straight: '', wraps: ', dokola v abecedě', less26: ', nad z, o 26 méně',
                 moves: ', bez návratu na začátek abecedy'}[how] + ', dá ' + result,

    cribTitle: 'cribscan: délky klíče a pravděpodobné klíče',
    cribPositions: (count) => 'Slovo lze přiložit na ' +
        czechCount(count, 'pozici', 'pozice', 'pozic') + '.',
    cribByLength: 'Podle délky klíče pozice, na nichž se část klíče opakuje:',
    cribNone: 'žádná',
    cribLength: (n, count, shown, more) => 'n = ' + n + ': ' +
        czechCount(count, 'pozice', 'pozice', 'pozic') + ': ' + shown + (more ? ', ...' : ''),
    cribMoreLengths: (count) => 'a ' + czechCount(count, 'další délka', 'další délky',
                                                  'dalších délek') +
        ' klíče (výpis je obsahuje všechny)',
    cribEndsIn: (error) => 'Výpis končí chybou ' + error,
    cribNoList: 'Výpis nemá seznam pravděpodobných klíčů.',
    cribCut: 'Výpis je neúplný: program skončil dřív, než byl seznam pravděpodobných klíčů celý.',
    cribDrawing: (position, key, periods, places) => 'pozice ' + position + ': klíč ' + key +
        ' (perioda ' + periods + ')' + (places ? ', jeho prvních ' + places + ' míst' : ''),
    cribRows: ['šifrový text', 'slovo', 'klíč'],
  },
};
