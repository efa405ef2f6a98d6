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
#include "testing/plain_rules.h"
#include "wheeldec/decrypt.h"

namespace {

using frame::CharCode;
using frame::TextLine;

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
          cipher == plain::Encrypt(first, second));
    Check(wheeldec::CasePreservingDecrypt(first, second) ==
          plain::Decrypt(first, second));
  }

  const cribscan::StringList list = cribscan::KeyCandidates(first, second);
  Check(list.Count() == second.size());
  for (std::size_t i = 0; i < second.size(); ++i) {
    TextLine want;
    for (std::size_t j = 0; j < first.size() && i + j < second.size(); ++j) {
      want.push_back(plain::KeyLetter(second[i + j], first[j]));
    }
    Check(list[i] == frame::TextView(want));
  }
  for (std::int32_t n = -2; n <= static_cast<std::int32_t>(first.size()) + 1;
       ++n) {
    Check(cribscan::IsPeriodic(n, first) == plain::IsPeriodic(n, first));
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
