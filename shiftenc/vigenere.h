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

  // Whether every shift of the key (0 to 26: a letter or '{') keeps codes
  // below 128 below 128, so that TurnAscii may be used.
  bool TurnsAscii() const { return turns_ascii_; }

  // Encrypts the next bytes below 128 into `out` as Turn would their codes,
  // and returns how many it took: all of them, or those before the first
  // byte of 128 or more.
  std::size_t TurnAscii(const char* bytes, std::size_t size,
                        char* out) noexcept;

 private:
  // One key position each, repeated so that the inner loop runs long
  // enough to vectorise whatever the key's length: the shift as a wrapping
  // 16-bit addend, and the lowest code whose sum lies above 'z'.
  std::vector<std::uint16_t> addend_, first_corrected_;
  // The same for bytes, where the shifts allow it.
  std::vector<std::uint8_t> byte_addend_, byte_first_corrected_;
  bool turns_ascii_ = false;
  std::size_t key_pos_ = 0;  // in those columns
};

}  // namespace shiftenc

#endif  // SHIFTENC_VIGENERE_H_
