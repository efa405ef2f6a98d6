#include "shiftenc/vigenere.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "frame/errors.h"

namespace shiftenc {
namespace {

// The low byte of the lower-cased key code less 'a', read as a signed byte:
// '{' gives 26, '`' gives -1. The high byte plays no part.
int Shift(frame::CharCode key_code) {
  const auto low = static_cast<std::uint8_t>(frame::ToLowerAscii(key_code));
  return static_cast<std::int8_t>(static_cast<std::uint8_t>(low - 'a'));
}

// The key's shifts repeated to at least this many, so that the inner loop
// runs long enough to vectorise whatever the key's length.
constexpr std::size_t kMinShiftRun = 256;

// One key position, prepared for 16-bit lanes: the shift as a wrapping
// 16-bit addend, and the lowest code whose sum lies above 'z' (the sum is
// code + shift in full, so that test needs no wider lanes).
struct KeyColumns {
  std::vector<std::uint16_t> addend, first_corrected;
};

KeyColumns PrepareKey(frame::TextView key) {
  const std::size_t repeats = (kMinShiftRun + key.size() - 1) / key.size();
  KeyColumns columns;
  columns.addend.resize(key.size() * repeats);
  columns.first_corrected.resize(key.size() * repeats);
  for (std::size_t j = 0; j < columns.addend.size(); ++j) {
    const int shift = Shift(key[j % key.size()]);
    columns.addend[j] = static_cast<std::uint16_t>(shift);
    columns.first_corrected[j] =
        static_cast<std::uint16_t>(std::max(0, 'z' + 1 - shift));
  }
  return columns;
}

}  // namespace

frame::TextLine VigenereEncrypt(frame::TextLine plain, frame::TextView key) {
  if (plain.empty())
    return plain;
  if (key.empty())
    throw frame::EDivByZero();

  const KeyColumns columns = PrepareKey(key);
  const std::size_t period = columns.addend.size();
  const std::uint16_t* addend = columns.addend.data();
  const std::uint16_t* first_corrected = columns.first_corrected.data();
  frame::CharCode* code = plain.data();
  std::size_t left = plain.size();
  while (left > 0) {
    const std::size_t run = std::min(left, period);
    for (std::size_t j = 0; j < run; ++j) {
      const std::uint16_t c = frame::ToLowerAscii(code[j]);
      // Corrected once, at the upper end only; the sum wraps into 16 bits.
      const std::uint16_t correction = c >= first_corrected[j] ? 26 : 0;
      code[j] = static_cast<frame::CharCode>(c + addend[j] - correction);
    }
    code += run;
    left -= run;
  }
  return plain;
}

}  // namespace shiftenc
