// The key letters of every candidate at once: 16 at a time in vector lanes
// where the build targets SSE2, with its plain twin beside it.

#ifndef CRIBSCAN_KEY_LETTERS_H_
#define CRIBSCAN_KEY_LETTERS_H_

#include <cstddef>
#include <cstdint>

#include "frame/text.h"

namespace cribscan {

// Codes past the candidates that WriteCandidates may write to as scratch.
inline constexpr std::size_t kCandidateSlack = 16;

// Writes the candidates of the word `w` (`m` lower-cased low bytes) over the
// ciphertext `t` (`length` of them), one for each position i, min(m,
// length - i) key letters long (see KeyLetter), back to back to `out`,
// which has room for them and kCandidateSlack codes more.
void WriteCandidates(const std::uint8_t* t, std::size_t length,
                     const std::uint8_t* w, std::size_t m,
                     frame::CharCode* out);

namespace scalar {  // the plain twin: built everywhere, the tests' reference
void WriteCandidates(const std::uint8_t* t, std::size_t length,
                     const std::uint8_t* w, std::size_t m,
                     frame::CharCode* out);
}  // namespace scalar

}  // namespace cribscan

#endif  // CRIBSCAN_KEY_LETTERS_H_
