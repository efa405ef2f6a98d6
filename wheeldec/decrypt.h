// Case-preserving decryption of a multi-line text under a repeating key.

#ifndef WHEELDEC_DECRYPT_H_
#define WHEELDEC_DECRYPT_H_

#include "frame/text.h"

namespace wheeldec {

// Returns `text` with the repeated `key` subtracted, one code for each code
// of `text`. Blanks, CR and LF are kept and use no key character; letters
// wrap within their own case; every other code is shifted without wrap. A
// key letter of either case shifts by its place in the alphabet, any other
// key character by 0, and each takes its turn. Raises EDivByZero when `key`
// is empty and `text` holds a code to shift.
frame::TextLine CasePreservingDecrypt(frame::TextLine text,
                                      frame::TextView key);

}  // namespace wheeldec

#endif  // WHEELDEC_DECRYPT_H_
