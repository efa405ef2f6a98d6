// Vigenere encryption of one line of text.

#ifndef SHIFTENC_VIGENERE_H_
#define SHIFTENC_VIGENERE_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "frame/text.h"

namespace shiftenc {

// Returns `plain` encrypted under the repeated `key`, one code for each code
// of `plain`; both are lower-cased first, so letters come out in lower case.
// Every code of `plain` uses up a key code. Raises EDivByZero when `plain`
// is not empty and `key` is.
frame::TextLine VigenereEncrypt(frame::TextLine plain, frame::TextView key);

// The same encryption for a text given in parts, in order: the key goes on
// from one part where the part before left it (a frame::KeyWheel).
class EncryptingWheel {
 public:
  explicit EncryptingWheel(frame::TextView key);

  // Whether Check can raise: only for an empty key.
  bool MayRaise() const { return addend_.empty(); }

  // Raises EDivByZero when the key is empty and `part` is not; every part
  // is to be checked before the first is encrypted.
  void Check(frame::TextView part) const;

  // Encrypts the next part in place.
  void Turn(frame::CharCode* part, std::size_t size) noexcept;

 private:
  // One key position each, repeated so that the inner loop runs long
  // enough to vectorise whatever the key's length: the shift as a wrapping
  // 16-bit addend, and the lowest code whose sum lies above 'z'.
  std::vector<std::uint16_t> addend_, first_corrected_;
  std::size_t key_pos_ = 0;  // in those columns
};

}  // namespace shiftenc

#endif  // SHIFTENC_VIGENERE_H_
