/*
 * Holds DecryptCodes to scalar::DecryptCodes: both decrypt equal copies of one random text from
 * the same key position, and must leave the same codes and the same final position. The fixed seed
 * gives the same texts on each run.
 */
#include "wheeldec/decrypt_codes.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <vector>

namespace wheeldec {
namespace {

// Every length up to a few hundred, at every alignment, from every key
// position, with blanks and line breaks at random places: the vector loop
// against its plain twin.
TEST(DecryptCodesTest, MatchesItsPlainTwin) {
  std::mt19937 random(8);
  const frame::CharCode kCodes[] = {u' ', u'\r', u'\n', u'A',   u'Z',
                                    u'a', u'z',  u'm',  u'0',   u'\t',
                                    0,    0xE9,  0x120, 0x8000, 0xFFFF};
  // The furthest code handed over ends at 7 + 300 = 307, so at least 13 stay spare, and comparing
  // the whole vectors also shows a write outside the range.
  std::vector<frame::CharCode> text(320), plain_text(320);
  for (const std::size_t period : {16u, 17u, 24u, 40u}) {
    std::vector<std::uint8_t> shifts(period + 16);
    for (std::size_t j = 0; j < period; ++j)
      shifts[j] = static_cast<std::uint8_t>(random() % 26);
    // A group may start at the last key position and read on without wrapping: with period 17 and
    // position 16, 16 shifted codes take shifts 16 to 31.
    for (std::size_t j = period; j < shifts.size(); ++j)
      shifts[j] = shifts[j - period];
    for (std::size_t align = 0; align < 8; ++align) {
      for (std::size_t size = 0; size <= 300; ++size) {
        frame::CharCode* codes = text.data() + align;
        for (std::size_t i = 0; i < size; ++i) {
          codes[i] = random() % 3 == 0
                         ? kCodes[random() % std::size(kCodes)]
                         : static_cast<frame::CharCode>(random() % 128);
        }
        std::copy(text.begin(), text.end(), plain_text.begin());
        const std::size_t start = random() % period;
        std::size_t key_pos = start, plain_key_pos = start;
        DecryptCodes(codes, size, shifts.data(), period, key_pos);
        scalar::DecryptCodes(plain_text.data() + align, size, shifts.data(),
                             period, plain_key_pos);
        ASSERT_EQ(text, plain_text) << period << " " << size;
        ASSERT_EQ(key_pos, plain_key_pos) << period << " " << size;
      }
    }
  }
}

}  // namespace
}  // namespace wheeldec
