// The decryption loop of DecryptingWheel: 16 codes at a time in vector lanes
// where the build targets SSE2, with its plain twin beside it.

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

// Decrypts `size` codes in place. `shifts` holds the key's shifts over its
// `period` (at least kMinPeriod) and runs on 16 past it; `key_pos`, below
// the period, is where the next shifted code takes its shift, and moves on
// by one for each code shifted; codes that pass through take no shift.
void DecryptCodes(frame::CharCode* code, std::size_t size,
                  const std::uint8_t* shifts, std::size_t period,
                  std::size_t& key_pos);

namespace scalar {  // the plain twin: built everywhere, the tests' reference
void DecryptCodes(frame::CharCode* code, std::size_t size,
                  const std::uint8_t* shifts, std::size_t period,
                  std::size_t& key_pos);
}  // namespace scalar

}  // namespace wheeldec

#endif  // WHEELDEC_DECRYPT_KERNEL_H_
