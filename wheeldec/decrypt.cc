#include "wheeldec/decrypt.h"

#include <algorithm>

#include "frame/errors.h"
#include "wheeldec/decrypt_codes.h"

namespace wheeldec {
namespace {

bool PassesThrough(frame::CharCode c) {
  return c == u' ' || c == u'\r' || c == u'\n';
}

std::uint8_t Shift(frame::CharCode k) {
  if (k >= u'A' && k <= u'Z')
    return static_cast<std::uint8_t>(k - u'A');
  if (k >= u'a' && k <= u'z')
    return static_cast<std::uint8_t>(k - u'a');
  return 0;
}

}  // namespace

KeyWheel::KeyWheel(frame::TextView key) {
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

void KeyWheel::Check(frame::TextView part) const {
  if (period_ == 0 && !std::all_of(part.begin(), part.end(), PassesThrough))
    throw frame::EDivByZero();
}

void KeyWheel::Decrypt(frame::CharCode* part, std::size_t size) {
  if (period_ == 0)
    return;  // checked: nothing to shift
  DecryptCodes(part, size, shifts_.data(), period_, key_pos_);
}

frame::TextLine CasePreservingDecrypt(frame::TextLine text,
                                      frame::TextView key) {
  KeyWheel wheel(key);
  wheel.Check(text);
  wheel.Decrypt(text.data(), text.size());
  return text;
}

}  // namespace wheeldec
