// A sentence broken between words into lines of at most `columns`
// characters, a longer word standing alone: for the idle terminal's words
// at its width, and the crib picture's sentences at the picture's.
export function brokenLines(line, columns) {
  const lines = [''];
  for (const word of line.split(' ')) {
    const last = lines.length - 1;
    if (lines[last] && lines[last].length + 1 + word.length > columns) lines.push(word);
    else lines[last] += (lines[last] ? ' ' : '') + word;
  }
  return lines;
}
