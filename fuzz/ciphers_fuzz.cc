// The three cipher routines and the period test against plain models of
// their rules, with their length invariants and the round trip of
// encryption and decryption over lower-case letters.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "cribscan/key_candidates.h"
#include "cribscan/screening.h"
#include "frame/errors.h"
#include "frame/text.h"
#include "shiftenc/vigenere.h"
#include "wheeldec/decrypt.h"

namespace {

using frame::CharCode;
using frame::TextLine;

int SignedByte(int value) {
  value = ((value % 256) + 256) % 256;
  return value >= 128 ? value - 256 : value;
}

TextLine PlainEncrypt(const TextLine& plain, const TextLine& key) {
  TextLine out;
  for (std::size_t i = 0; i < plain.size(); ++i) {
    const int sum =
        frame::ToLowerAscii(plain[i]) +
        SignedByte(frame::ToLowerAscii(key[i % key.size()]) % 256 - 97);
    out.push_back(
        static_cast<CharCode>(((sum > 122 ? sum - 26 : sum) + 65536) % 65536));
  }
  return out;
}

TextLine PlainDecrypt(const TextLine& text, const TextLine& key) {
  TextLine out;
  std::size_t key_pos = 0;
  for (const CharCode c : text) {
    if (c == 32 || c == 13 || c == 10) {
      out.push_back(c);
      continue;
    }
    const CharCode k = key[key_pos];
    const int shift = k >= 65 && k <= 90    ? k - 65
                      : k >= 97 && k <= 122 ? k - 97
                                            : 0;
    int r = (c - shift + 65536) % 65536;
    if (c >= 65 && c <= 90 && r < 65)
      r += 26;
    if (c >= 97 && c <= 122 && r < 97)
      r += 26;
    out.push_back(static_cast<CharCode>(r));
    key_pos = (key_pos + 1) % key.size();
  }
  return out;
}

CharCode PlainKeyLetter(CharCode c, CharCode p) {
  int d =
      SignedByte(frame::ToLowerAscii(c) % 256 - frame::ToLowerAscii(p) % 256);
  if (d < 0) {
    d += 26;
  } else if (d > 25) {
    d -= 26;
  }
  return static_cast<CharCode>((97 + d + 65536) % 65536);
}

bool PlainIsPeriodic(std::int32_t n, const TextLine& s) {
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

void Check(bool ok) {
  if (!ok)
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size < 2)
    return 0;
  // The first byte splits the rest into two lines of code units.
  TextLine first, second;
  const std::size_t units = (size - 1) / 2;
  const std::size_t split = data[0] % (units + 1);
  for (std::size_t i = 0; i < units; ++i) {
    const auto code =
        static_cast<CharCode>(data[1 + 2 * i] | data[2 + 2 * i] << 8);
    (i < split ? first : second).push_back(code);
  }

  if (second.empty()) {
    try {
      Check(shiftenc::VigenereEncrypt(first, second).empty() == first.empty());
      Check(first.empty());
    } catch (const frame::EDivByZero&) {
      Check(!first.empty());
    }
  } else {
    const TextLine cipher = shiftenc::VigenereEncrypt(first, second);
    Check(cipher.size() == first.size() &&
          cipher == PlainEncrypt(first, second));
    Check(wheeldec::CasePreservingDecrypt(first, second) ==
          PlainDecrypt(first, second));
  }

  const cribscan::StringList list = cribscan::KeyCandidates(first, second);
  Check(list.Count() == second.size());
  for (std::size_t i = 0; i < second.size(); ++i) {
    TextLine want;
    for (std::size_t j = 0; j < first.size() && i + j < second.size(); ++j) {
      want.push_back(PlainKeyLetter(second[i + j], first[j]));
    }
    Check(list[i] == frame::TextView(want));
  }
  for (std::int32_t n = -2; n <= static_cast<std::int32_t>(first.size()) + 1;
       ++n) {
    Check(cribscan::IsPeriodic(n, first) == PlainIsPeriodic(n, first));
  }

  // Over lower-case letters, decryption undoes encryption.
  TextLine letters, key;
  for (const CharCode c : first)
    letters.push_back(static_cast<CharCode>(u'a' + c % 26));
  for (const CharCode c : second)
    key.push_back(static_cast<CharCode>(u'a' + c % 26));
  if (!key.empty()) {
    Check(wheeldec::CasePreservingDecrypt(
              shiftenc::VigenereEncrypt(letters, key), key) == letters);
  }
  return 0;
}
