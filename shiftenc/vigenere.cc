#include "shiftenc/vigenere.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "frame/errors.h"

namespace shiftenc {
namespace {

// The low byte of the lower-cased key code less 'a', read as a signed byte:
// '{' gives 26, '`' gives -1. The high byte plays no part.
std::int8_t Shift(frame::CharCode key_code) {
  const auto low = static_cast<std::uint8_t>(frame::ToLowerAscii(key_code));
  return static_cast<std::int8_t>(static_cast<std::uint8_t>(low - 'a'));
}

frame::CharCode EncryptCode(frame::CharCode plain, std::int8_t shift) {
  const int sum = frame::ToLowerAscii(plain) + shift;
  // Corrected once, at the upper end only; the cast wraps into 16 bits.
  return static_cast<frame::CharCode>(sum > 'z' ? sum - 26 : sum);
}

// The key's shifts repeated to at least this many, so that the inner loop
// runs long enough to vectorise whatever the key's length.
constexpr std::size_t kMinShiftRun = 256;

}  // namespace

frame::TextLine VigenereEncrypt(frame::TextLine plain, frame::TextView key) {
  if (plain.empty()) return plain;
  if (key.empty()) throw frame::EDivByZero();

  const std::size_t repeats = (kMinShiftRun + key.size() - 1) / key.size();
  std::vector<std::int8_t> shifts(key.size() * repeats);
  for (std::size_t j = 0; j < shifts.size(); ++j) {
    shifts[j] = Shift(key[j % key.size()]);
  }

  frame::CharCode* code = plain.data();
  std::size_t left = plain.size();
  while (left > 0) {
    const std::size_t run = std::min(left, shifts.size());
    for (std::size_t j = 0; j < run; ++j) {
      code[j] = EncryptCode(code[j], shifts[j]);
    }
    code += run;
    left -= run;
  }
  return plain;
}

}  // namespace shiftenc
