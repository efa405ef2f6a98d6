// Vigenere encryption of one line of text.

#ifndef SHIFTENC_VIGENERE_H_
#define SHIFTENC_VIGENERE_H_

#include "frame/text.h"

namespace shiftenc {

// Returns `plain` encrypted under the repeated `key`, one code for each code
// of `plain`; both are lower-cased first, so letters come out in lower case.
// Every code of `plain` uses up a key code. Raises EDivByZero when `plain`
// is not empty and `key` is.
frame::TextLine VigenereEncrypt(frame::TextLine plain, frame::TextView key);

}  // namespace shiftenc

#endif  // SHIFTENC_VIGENERE_H_
