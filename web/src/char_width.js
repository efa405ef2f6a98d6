// How many columns the terminal gives a code point. The page's terminal
// takes xterm.js's Unicode 11 widths from its addon, and the line
// discipline takes the very same table from here, so that Backspace erases
// exactly the columns the terminal drew.
import {Unicode11Addon} from '@xterm/addon-unicode11';

let provider = null;

// The addon's provider, caught as it registers itself with a terminal.
export function unicode11() {
  if (!provider) {
    new Unicode11Addon().activate({unicode: {register(found) { provider = found; }}});
  }
  return provider;
}

// 0 for a combining or other zero-width code point (and a control code),
// 2 for a wide one, 1 for the rest.
export function columnsOf(codePoint) {
  return unicode11().wcwidth(codePoint);
}
