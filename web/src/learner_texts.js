// What the page tells a learner beside the terminal, for each program: what
// its banner and prompts mean (in English, and in Czech with its accents),
// its rules (in English and in Czech),
// and its example. They stand here once, as README.md words them
// (learner_texts_test.js checks that the two agree); `code` and **bold**
// are the README's marks.
export const learnerTexts = {
  // Said of the prompts of all three programs.
  promptsNote: 'The Czech is written without its accents, as the programs ' +
      'write it, and two words are spelt as they write them (`Viegenrovy`, ' +
      '`plainetxtu`).',
  promptsNoteCs: 'Programy píší česky bez diakritiky a dvě slova tak, jak jsou v nich ' +
      'napsaná (`Viegenrovy`, `plainetxtu`).',
  programs: {
    shiftenc: {
      prompts: [
        {written: ['-- Sifrovator Viegenrovy sifry --'],
         english: 'the banner: "Encryptor of the Vigenere cipher"',
         czech: 'záhlaví: „Šifrovátor Vigenèrovy šifry“'},
        {written: ['Zadejte klic:'], english: '"Enter the key:"',
         czech: '„Zadejte klíč:“'},
        {written: ['Zadejte plaintext:'], english: '"Enter the plaintext:"',
         czech: '„Zadejte otevřený text:“'},
        {written: ['Vysledek:'], english: '"Result:"',
         czech: '„Výsledek:“'},
      ],
      rules: '`shiftenc` shifts **every** character of the plaintext, blanks, ' +
          'digits and punctuation too, and each one uses up a key character. ' +
          'Both lines are lower-cased first (A to Z only); letters wrap within ' +
          'a to z, other characters move without wrapping (a blank under the ' +
          'key letter `e` becomes `$`), but any sum above `z` loses 26, letter or ' +
          'not (`{` under `a` becomes `a`; the codes past `z`, Czech letters ' +
          'among them, lose 26 under every key letter), and the result is in lower case. So ' +
          '`attack at dawn` and `attackatdawn` give different ciphertexts.',
      rulesCs: '`shiftenc` posouvá **každý** znak otevřeného textu, i mezery, číslice a ' +
          'interpunkci, a každý z nich spotřebuje jeden znak klíče. Oba řádky se nejprve ' +
          'převedou na malá písmena (jen A až Z); písmena se po `z` vracejí na začátek ' +
          'abecedy, ostatní znaky se posunou bez návratu (mezera pod písmenem klíče `e` se ' +
          'změní na `$`), ale každý součet nad `z` se o 26 zmenší, ať jde o písmeno, nebo ' +
          'ne (`{` pod `a` se změní na `a`; kódy za `z`, mezi nimi česká písmena, ztratí 26 ' +
          'pod každým písmenem klíče), ' +
          'a výsledek je malými písmeny. Proto `attack at dawn` a `attackatdawn` dají ' +
          'různé šifrové texty.',
      example: ['lemon', 'attackatdawn'],
    },
    cribscan: {
      prompts: [
        {written: ['-- Desifrovator Viegenrovy sifry --'],
         english: 'the banner: "Decryptor of the Vigenere cipher"',
         czech: 'záhlaví: „Dešifrovátor Vigenèrovy šifry“'},
        {written: ['Zadejte slovo, ktere se ma v plainetxtu vyskytovat:'],
         english: '"Enter a word that should occur in the plaintext:"',
         czech: '„Zadejte slovo, které se má v otevřeném textu vyskytovat:“'},
        {written: ['Zadejte zasifrovany text:'], english: '"Enter the encrypted text:"',
         czech: '„Zadejte zašifrovaný text:“'},
        {written: ['Mozne klice:'], english: '"Possible keys:", one per position',
         czech: '„Možné klíče:“, jeden pro každou pozici'},
        {written: ['Mozne realne klice:'], english: '"Likely keys:", those that repeat',
         czech: '„Možné reálné klíče:“, ty, které se opakují'},
        {written: ['Delka klice = n:'], english: '"Key length = n:"',
         czech: '„Délka klíče = n:“'},
      ],
      rules: '`cribscan` derives a key letter from each ciphertext character and ' +
          'the word\'s character laid under it, non-letters included: nothing ' +
          'is skipped.',
      rulesCs: '`cribscan` odvodí písmeno klíče z každého znaku šifrového textu a ze znaku ' +
          'slova, který pod něj položí, i když nejde o písmena: nic se nepřeskakuje.',
      example: ['apple', 'wrkizeo'],
    },
    wheeldec: {
      prompts: [
        {written: ['-- Desifrovator Albertiho sifry --'],
         english: 'the banner: "Decryptor of the Alberti cipher"',
         czech: 'záhlaví: „Dešifrovátor Albertiho šifry“'},
        {written: ['Key:?', 'Input:?', 'output:'], english: '(in English already)',
         czech: 'anglicky: „Klíč:“, „Vstup:“, „výstup:“'},
      ],
      rules: '`wheeldec` subtracts the key and keeps the text\'s shape: **blanks ' +
          'and line breaks keep the key**, passing through without using a key ' +
          'character, so the key runs on across blanks and from line to line. ' +
          'Every other character uses one: letters wrap within their own case, ' +
          'other characters are shifted without wrapping (a comma under `b` ' +
          'becomes `+`). A key letter of either case shifts by its place in the ' +
          'alphabet (`a` by 0), any other key character by 0, though it still ' +
          'takes its turn.',
      rulesCs: '`wheeldec` klíč odečítá a zachovává tvar textu: **mezery a konce řádků ' +
          'klíč nechávají na místě**, projdou beze změny a žádný znak klíče nespotřebují, ' +
          'takže klíč pokračuje přes mezery i z řádku na řádek. Každý jiný znak jeden ' +
          'spotřebuje: písmena se vracejí na začátek abecedy v rámci své velikosti, ostatní ' +
          'znaky se posunou bez návratu (čárka pod `b` se změní na `+`). Písmeno klíče, ' +
          'velké i malé, posouvá o své pořadí v abecedě (`a` o 0), jakýkoli jiný znak klíče ' +
          'o 0, ale i tak se spotřebuje.',
      // The key, the text, the empty line that ends it, and the Enter that
      // the program waits for after its result.
      example: ['lemon', 'LXFOPV EFRNHR', '', ''],
    },
  },
};
