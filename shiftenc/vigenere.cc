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
  turns_ascii_ = true;
  for (std::size_t j = 0; j < addend_.size(); ++j) {
    const int shift = Shift(key[j % key.size()]);
    addend_[j] = static_cast<std::uint16_t>(shift);
    // The sum is code + shift in full, so the test needs no wider lanes.
    first_corrected_[j] =
        static_cast<std::uint16_t>(std::max(0, 'z' + 1 - shift));
    // 127 + 26 - 26 is the most a shift of 26 gives; a negative shift
    // takes a low code below 0.
    turns_ascii_ = turns_ascii_ && shift >= 0 && shift <= 26;
  }
  if (turns_ascii_) {
    byte_addend_.assign(addend_.begin(), addend_.end());
    byte_first_corrected_.assign(first_corrected_.begin(),
                                 first_corrected_.end());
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

std::size_t EncryptingWheel::TurnAscii(const char* bytes, std::size_t size,
                                       char* out) noexcept {
  if (!turns_ascii_)
    return 0;
  const std::size_t period = byte_addend_.size();
  std::size_t done = 0;
  while (done < size) {
    std::size_t run = std::min(size - done, period - key_pos_);
    const auto* in = reinterpret_cast<const unsigned char*>(bytes + done);
    // A run is looked at whole first, and turned only as far as its bytes
    // stay below 128: each loop then takes a vector's width at once.
    unsigned high = 0;
    for (std::size_t j = 0; j < run; ++j)
      high |= in[j];
    if (high >= 128)
      run = static_cast<std::size_t>(
          std::find_if(in, in + run, [](unsigned char b) { return b >= 128; }) -
          in);
    const std::uint8_t* addend = byte_addend_.data() + key_pos_;
    const std::uint8_t* first_corrected =
        byte_first_corrected_.data() + key_pos_;
    auto* turned = reinterpret_cast<unsigned char*>(out + done);
    // In bytes throughout: no sum here passes 127 + 26.
    for (std::size_t j = 0; j < run; ++j) {
      const std::uint8_t code = in[j];
      const auto upper = static_cast<std::uint8_t>(code - 'A');
      const auto c = static_cast<std::uint8_t>(upper < 26 ? code + 32 : code);
      const std::uint8_t correction = c >= first_corrected[j] ? 26 : 0;
      turned[j] = static_cast<unsigned char>(c + addend[j] - correction);
    }
    key_pos_ = (key_pos_ + run) % period;
    done += run;
    if (high >= 128)
      break;
  }
  return done;
}

frame::TextLine VigenereEncrypt(frame::TextLine plain, frame::TextView key) {
  EncryptingWheel wheel(key);
  wheel.Check(plain);
  wheel.Turn(plain.data(), plain.size());
  return plain;
}

}  // namespace shiftenc
