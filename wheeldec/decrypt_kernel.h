// The decryption loops of DecryptingWheel, for codes and for bytes below
// 128: 16 at a time in vector lanes where the build targets SSE2, with
// their plain twins beside them.

#ifndef WHEELDEC_DECRYPT_KERNEL_H_
#define WHEELDEC_DECRYPT_KERNEL_H_

#include <cstddef>
#include <cstdint>

#include "frame/text.h"

namespace wheeldec {

// The least period of a key's shifts: a key shorter than this is taken as
// repeated up to it, so that 16 codes never move the key on by more than
// one period.
inline constexpr std::size_t kMinPeriod = 16;

// Whether `c` is a code that decryption leaves as it is and that takes no
// key shift: blanks, CR and LF.
constexpr bool PassesThrough(frame::CharCode c) {
  return c == u' ' || c == u'\r' || c == u'\n';
}

// Whether a code below 128 decrypts to a code below 128 under any shift:
// all but the control codes, which a shift may take below 0; CR and LF
// take no shift.
constexpr bool StaysAscii(frame::CharCode c) {
  return (c >= 32 && c < 128) || c == u'\r' || c == u'\n';
}

// Decrypts `size` codes in place. `shifts` holds the key's shifts over its
// `period` (at least kMinPeriod) and runs on 16 past it; `key_pos`, below
// the period, is where the next shifted code takes its shift, and moves on
// by one for each code shifted; codes that pass through take no shift.
void DecryptCodes(frame::CharCode* code, std::size_t size,
                  const std::uint8_t* shifts, std::size_t period,
                  std::size_t& key_pos);

// The same for bytes, from `bytes` into `out`: the leading ones that stay
// ASCII (StaysAscii), each as DecryptCodes would its code. Returns how many
// it took: all of them, or those before the first that may not.
std::size_t DecryptBytes(const char* bytes, std::size_t size, char* out,
                         const std::uint8_t* shifts, std::size_t period,
                         std::size_t& key_pos);

namespace scalar {  // the plain twins: built everywhere, the tests' reference
void DecryptCodes(frame::CharCode* code, std::size_t size,
                  const std::uint8_t* shifts, std::size_t period,
                  std::size_t& key_pos);
std::size_t DecryptBytes(const char* bytes, std::size_t size, char* out,
                         const std::uint8_t* shifts, std::size_t period,
                         std::size_t& key_pos);
}  // namespace scalar

}  // namespace wheeldec

#endif  // WHEELDEC_DECRYPT_KERNEL_H_
