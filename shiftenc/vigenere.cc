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

}  // namespace

EncryptingWheel::EncryptingWheel(frame::TextView key) {
  if (key.empty())
    return;
  const std::size_t repeats = (kMinShiftRun + key.size() - 1) / key.size();
  addend_.resize(key.size() * repeats);
  first_corrected_.resize(key.size() * repeats);
  for (std::size_t j = 0; j < addend_.size(); ++j) {
    const int shift = Shift(key[j % key.size()]);
    addend_[j] = static_cast<std::uint16_t>(shift);
    // The sum is code + shift in full, so the test needs no wider lanes.
    first_corrected_[j] =
        static_cast<std::uint16_t>(std::max(0, 'z' + 1 - shift));
  }
}

void EncryptingWheel::Check(frame::TextView part) const {
  if (addend_.empty() && !part.empty())
    throw frame::EDivByZero();
}

void EncryptingWheel::Turn(frame::CharCode* part, std::size_t size) noexcept {
  if (addend_.empty())
    return;  // checked: nothing to encrypt
  const std::size_t period = addend_.size();
  while (size > 0) {
    const std::size_t run = std::min(size, period - key_pos_);
    const std::uint16_t* addend = addend_.data() + key_pos_;
    const std::uint16_t* first_corrected = first_corrected_.data() + key_pos_;
    for (std::size_t j = 0; j < run; ++j) {
      const std::uint16_t c = frame::ToLowerAscii(part[j]);
      // Corrected once, at the upper end only; the sum wraps into 16 bits.
      const std::uint16_t correction = c >= first_corrected[j] ? 26 : 0;
      part[j] = static_cast<frame::CharCode>(c + addend[j] - correction);
    }
    key_pos_ = (key_pos_ + run) % period;
    part += run;
    size -= run;
  }
}

frame::TextLine VigenereEncrypt(frame::TextLine plain, frame::TextView key) {
  EncryptingWheel wheel(key);
  wheel.Check(plain);
  wheel.Turn(plain.data(), plain.size());
  return plain;
}

}  // namespace shiftenc
