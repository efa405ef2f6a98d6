#include "wheeldec/decrypt.h"

#include <algorithm>

#include "frame/errors.h"
#include "wheeldec/decrypt_kernel.h"

namespace wheeldec {
namespace {

std::uint8_t Shift(frame::CharCode k) {
  if (k >= u'A' && k <= u'Z')
    return static_cast<std::uint8_t>(k - u'A');
  if (k >= u'a' && k <= u'z')
    return static_cast<std::uint8_t>(k - u'a');
  return 0;
}

}  // namespace

DecryptingWheel::DecryptingWheel(frame::TextView key) {
  if (key.empty())
    return;
  // A short key repeated to the least period, and the shifts run on past
  // it, so that 16 codes read from any key position need no wrap.
  period_ = key.size() * ((kMinPeriod + key.size() - 1) / key.size());
  shifts_.resize(period_ + 16);
  for (std::size_t j = 0; j < shifts_.size(); ++j) {
    shifts_[j] = Shift(key[j % key.size()]);
  }
}

void DecryptingWheel::Check(frame::TextView part) const {
  if (period_ == 0 && !std::all_of(part.begin(), part.end(), PassesThrough))
    throw frame::EDivByZero();
}

void DecryptingWheel::Turn(frame::CharCode* part, std::size_t size) noexcept {
  if (period_ == 0)
    return;  // checked: nothing to shift
  DecryptCodes(part, size, shifts_.data(), period_, key_pos_);
}

std::size_t DecryptingWheel::TurnAscii(const char* bytes, std::size_t size,
                                       char* out) noexcept {
  if (period_ == 0)
    return 0;
  return DecryptBytes(bytes, size, out, shifts_.data(), period_, key_pos_);
}

frame::TextLine CasePreservingDecrypt(frame::TextLine text,
                                      frame::TextView key) {
  DecryptingWheel wheel(key);
  wheel.Check(text);
  wheel.Turn(text.data(), text.size());
  return text;
}

}  // namespace wheeldec
