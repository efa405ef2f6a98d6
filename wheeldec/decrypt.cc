#include "wheeldec/decrypt.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "frame/errors.h"

namespace wheeldec {
namespace {

bool PassesThrough(frame::CharCode c) { return c == u' ' || c == u'\r' || c == u'\n'; }

std::uint8_t Shift(frame::CharCode k) {
  if (k >= u'A' && k <= u'Z') return static_cast<std::uint8_t>(k - u'A');
  if (k >= u'a' && k <= u'z') return static_cast<std::uint8_t>(k - u'a');
  return 0;
}

frame::CharCode DecryptCode(frame::CharCode c, unsigned shift) {
  unsigned r = static_cast<frame::CharCode>(c - shift);
  // The wrap is decided by the case of the input code, not of r.
  if (static_cast<unsigned>(c - u'A') < 26u && r < u'A') r += 26;
  if (static_cast<unsigned>(c - u'a') < 26u && r < u'a') r += 26;
  return static_cast<frame::CharCode>(r);
}

}  // namespace

frame::TextLine CasePreservingDecrypt(frame::TextLine text, frame::TextView key) {
  if (key.empty()) {
    if (!std::all_of(text.begin(), text.end(), PassesThrough)) {
      throw frame::EDivByZero();
    }
    return text;
  }
  std::vector<std::uint8_t> shifts(key.size());
  std::transform(key.begin(), key.end(), shifts.begin(), Shift);

  std::size_t key_pos = 0;
  for (frame::CharCode& code : text) {
    if (PassesThrough(code)) continue;
    code = DecryptCode(code, shifts[key_pos]);
    if (++key_pos == shifts.size()) key_pos = 0;
  }
  return text;
}

}  // namespace wheeldec
