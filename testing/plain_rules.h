// The cipher rules written out plainly, one code at a time: the reference
// that the unit tests and the fuzzers hold the fast routines to.

#ifndef TESTING_PLAIN_RULES_H_
#define TESTING_PLAIN_RULES_H_

#include <cstddef>
#include <cstdint>

#include "frame/text.h"

namespace plain {

// `value` brought into -128 to 127, as a signed byte reads it.
inline int SignedByte(int value) {
  value = ((value % 256) + 256) % 256;
  return value >= 128 ? value - 256 : value;
}

// shiftenc: every code, lower-cased, plus the low byte of its lower-cased
// key code less 'a' as a signed byte; a sum above 'z' loses 26 once.
inline frame::TextLine Encrypt(const frame::TextLine& text,
                               const frame::TextLine& key) {
  frame::TextLine out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int sum =
        frame::ToLowerAscii(text[i]) +
        SignedByte(frame::ToLowerAscii(key[i % key.size()]) % 256 - 97);
    out.push_back(static_cast<frame::CharCode>(
        ((sum > 122 ? sum - 26 : sum) + 65536) % 65536));
  }
  return out;
}

// wheeldec: blanks, CR and LF pass and take no key code; every other code
// loses its key letter's place in the alphabet (0 for a non-letter), a
// letter wrapping within its case.
inline frame::TextLine Decrypt(const frame::TextLine& text,
                               const frame::TextLine& key) {
  frame::TextLine out;
  std::size_t key_pos = 0;
  for (const frame::CharCode c : text) {
    if (c == 32 || c == 13 || c == 10) {
      out.push_back(c);
      continue;
    }
    const frame::CharCode k = key[key_pos];
    const int shift = k >= 65 && k <= 90    ? k - 65
                      : k >= 97 && k <= 122 ? k - 97
                                            : 0;
    int r = (c - shift + 65536) % 65536;
    if (c >= 65 && c <= 90 && r < 65)
      r += 26;
    if (c >= 97 && c <= 122 && r < 97)
      r += 26;
    out.push_back(static_cast<frame::CharCode>(r));
    key_pos = (key_pos + 1) % key.size();
  }
  return out;
}

// cribscan: the key letter that turns plaintext code `p` into ciphertext
// code `c`: their low bytes' difference as a signed byte, brought into a to z
// by at most one correction of 26.
inline frame::CharCode KeyLetter(frame::CharCode c, frame::CharCode p) {
  int d =
      SignedByte(frame::ToLowerAscii(c) % 256 - frame::ToLowerAscii(p) % 256);
  if (d < 0) {
    d += 26;
  } else if (d > 25) {
    d -= 26;
  }
  return static_cast<frame::CharCode>((97 + d + 65536) % 65536);
}

// Whether every code of `s` equals the one `n` places before it; true for
// any `n` of 0 or below, or above the length of `s`.
inline bool IsPeriodic(std::int32_t n, const frame::TextLine& s) {
  if (static_cast<std::int64_t>(s.size()) < n || n <= 0)
    return true;
  for (std::size_t k = 0; k < static_cast<std::size_t>(n); ++k) {
    for (std::size_t idx = k; idx < s.size();
         idx += static_cast<std::size_t>(n)) {
      if (s[idx] != s[k])
        return false;
    }
  }
  return true;
}

}  // namespace plain

#endif  // TESTING_PLAIN_RULES_H_
