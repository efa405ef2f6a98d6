// The key letter of one code over another, and the key letters of every
// candidate at once: 16 at a time in vector lanes where the build targets
// SSE2, with its plain twin beside it.

#ifndef CRIBSCAN_KEY_CANDIDATES_KERNEL_H_
#define CRIBSCAN_KEY_CANDIDATES_KERNEL_H_

#include <cstddef>
#include <cstdint>

#include "frame/text.h"

namespace cribscan {

// The key letter of ciphertext code `c` over word code `p`: their low bytes'
// difference as a signed byte, brought towards 0 to 25 by one correction of
// 26, then added to 'a' (wrapping into 16 bits).
frame::CharCode KeyLetter(frame::CharCode c, frame::CharCode p);

// Writes the candidates of the word `w` (`m` lower-cased low bytes) over the
// ciphertext `t` (`length` of them) at its first `count` positions (at most
// `length`), one for each position i, min(m, length - i) key letters long
// (see KeyLetter), back to back to `out`, which has room for exactly them:
// a block stored past an entry's end lands on the entries after it, never
// past the last.
void WriteCandidates(const std::uint8_t* t, std::size_t length,
                     std::size_t count, const std::uint8_t* w, std::size_t m,
                     frame::CharCode* out);

namespace scalar {  // the plain twin: built everywhere, the tests' reference
void WriteCandidates(const std::uint8_t* t, std::size_t length,
                     std::size_t count, const std::uint8_t* w, std::size_t m,
                     frame::CharCode* out);
}  // namespace scalar

}  // namespace cribscan

#endif  // CRIBSCAN_KEY_CANDIDATES_KERNEL_H_
