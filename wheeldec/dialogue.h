// The dialogue of wheeldec: a key, lines of text up to an empty line, and
// their decryption.

#ifndef WHEELDEC_DIALOGUE_H_
#define WHEELDEC_DIALOGUE_H_

namespace wheeldec {

// Asks for the key and the text, decrypts the collected lines as one text
// (the key runs on from line to line), writes the result under "output:"
// and waits for one more line.
void Dialogue();

}  // namespace wheeldec

#endif  // WHEELDEC_DIALOGUE_H_
