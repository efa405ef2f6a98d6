#include "wheeldec/decrypt.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "frame/errors.h"

namespace wheeldec {
namespace {

// Codes are decrypted in blocks of this many: first their shifts are looked
// up, then the arithmetic runs over the whole block in vector lanes.
constexpr std::size_t kBlock = 64;

bool PassesThrough(frame::CharCode c) { return c == u' ' || c == u'\r' || c == u'\n'; }

std::uint16_t Shift(frame::CharCode k) {
  if (k >= u'A' && k <= u'Z') return static_cast<std::uint16_t>(k - u'A');
  if (k >= u'a' && k <= u'z') return static_cast<std::uint16_t>(k - u'a');
  return 0;
}

// Shift 0 leaves every code as it is, so codes that pass through get it.
frame::CharCode DecryptCode(std::uint16_t c, std::uint16_t shift) {
  const auto r = static_cast<std::uint16_t>(c - shift);
  // The wrap is decided by the case of the input code, not of r.
  const bool upper = static_cast<std::uint16_t>(c - u'A') < 26;
  const bool lower = static_cast<std::uint16_t>(c - u'a') < 26;
  const bool wraps = (upper && r < u'A') || (lower && r < u'a');
  return static_cast<frame::CharCode>(r + (wraps ? 26 : 0));
}

}  // namespace

frame::TextLine CasePreservingDecrypt(frame::TextLine text, frame::TextView key) {
  if (key.empty()) {
    if (!std::all_of(text.begin(), text.end(), PassesThrough)) {
      throw frame::EDivByZero();
    }
    return text;
  }
  // The shifts run on past the key's end by a block, so that a block read
  // from any key position needs no wrap.
  const std::size_t key_length = key.size();
  std::vector<std::uint16_t> shifts(key_length + kBlock);
  for (std::size_t j = 0; j < shifts.size(); ++j) {
    shifts[j] = Shift(key[j % key_length]);
  }

  frame::CharCode* code = text.data();
  std::size_t left = text.size();
  std::size_t key_pos = 0;
  std::uint16_t block_shift[kBlock];
  while (left > 0) {
    const std::size_t size = std::min(left, kBlock);
    std::size_t used = 0;
    for (std::size_t i = 0; i < size; ++i) {
      const bool shifted = !PassesThrough(code[i]);
      block_shift[i] = shifted ? shifts[key_pos + used] : 0;
      used += shifted;
    }
    for (std::size_t i = 0; i < size; ++i) {
      code[i] = DecryptCode(code[i], block_shift[i]);
    }
    key_pos = (key_pos + used) % key_length;
    code += size;
    left -= size;
  }
  return text;
}

}  // namespace wheeldec
