// Case-preserving decryption of a multi-line text under a repeating key.

#ifndef WHEELDEC_DECRYPT_H_
#define WHEELDEC_DECRYPT_H_

#include <cstddef>
#include <cstdint>
#include <vector>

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

// The same decryption for a text given in parts, in order: the key goes on
// from one part where the part before left it (a frame::KeyWheel).
class DecryptingWheel {
 public:
  explicit DecryptingWheel(frame::TextView key);

  // Whether Check can raise: only for an empty key.
  bool MayRaise() const { return period_ == 0; }

  // Raises EDivByZero when the key is empty and `part` holds a code to
  // shift; every part is to be checked before the first is decrypted.
  void Check(frame::TextView part) const;

  // Decrypts the next part in place.
  void Turn(frame::CharCode* part, std::size_t size) noexcept;

  // Bytes below 128 as bytes (frame::AsciiKeyWheel): every shift keeps
  // them so, but for control codes, which TurnAscii leaves to Turn.
  bool TurnsAscii() const { return period_ != 0; }
  std::size_t TurnAscii(const char* bytes, std::size_t size,
                        char* out) noexcept;

 private:
  std::size_t period_ = 0;            // 0 for an empty key
  std::vector<std::uint8_t> shifts_;  // over the period and on past it
  std::size_t key_pos_ = 0;
};

}  // namespace wheeldec

#endif  // WHEELDEC_DECRYPT_H_
