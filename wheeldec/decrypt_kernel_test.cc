#include "wheeldec/decrypt_kernel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <random>
#include <vector>

#include "testing/long_runs.h"
#include "testing/same_elements.h"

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
  std::vector<frame::CharCode> text(320), plain_text(320);
  for (const std::size_t period : {16u, 17u, 24u, 40u}) {
    std::vector<std::uint8_t> shifts(period + 16);
    for (std::size_t j = 0; j < period; ++j)
      shifts[j] = static_cast<std::uint8_t>(random() % 26);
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

// A group's shifts hang on which of its 16 codes pass through, a running
// count: every one of the 65536 patterns, from a few key positions.
TEST(DecryptCodesTest, MatchesItsPlainTwinForEveryPatternOfPassingCodes) {
  std::mt19937 random(9);
  const std::size_t period = 19;
  std::vector<std::uint8_t> shifts(period + 16);
  for (std::size_t j = 0; j < period; ++j)
    shifts[j] = static_cast<std::uint8_t>(1 + random() % 25);
  for (std::size_t j = period; j < shifts.size(); ++j)
    shifts[j] = shifts[j - period];
  const frame::CharCode kPassing[] = {u' ', u'\r', u'\n'};
  for (unsigned passing = 0; passing < 1u << 16; ++passing) {
    frame::CharCode text[16], plain_text[16];
    for (unsigned i = 0; i < 16; ++i) {
      text[i] = passing >> i & 1 ? kPassing[i % 3]
                                 : static_cast<frame::CharCode>(u'a' + i);
      plain_text[i] = text[i];
    }
    const std::size_t start = passing % period;
    std::size_t key_pos = start, plain_key_pos = start;
    DecryptCodes(text, 16, shifts.data(), period, key_pos);
    scalar::DecryptCodes(plain_text, 16, shifts.data(), period, plain_key_pos);
    ASSERT_TRUE(std::equal(text, text + 16, plain_text)) << passing;
    ASSERT_EQ(key_pos, plain_key_pos) << passing;
  }
}

// Every code, with blanks and line breaks among them, 2 MiB of codes and
// a little past, from a few key periods and positions, each text in a
// block of its own (testing/long_runs.h).
TEST(DecryptCodesTest, MatchesItsPlainTwinForEveryCodePastTwoMiB) {
  std::mt19937 random(10);
  constexpr std::size_t kTwoMiB = std::size_t{1} << 20;  // of codes
  std::vector<frame::CharCode> text(kTwoMiB + 64);
  for (std::size_t i = 0; i < text.size(); ++i) {
    text[i] = random() % 4 == 0 ? u" \r\n"[random() % 3]
                                : static_cast<frame::CharCode>(i);
  }
  for (const std::size_t period : {16u, 23u, 61u}) {
    std::vector<std::uint8_t> shifts(period + 16);
    for (std::size_t j = 0; j < period; ++j)
      shifts[j] = static_cast<std::uint8_t>(random() % 26);
    for (std::size_t j = period; j < shifts.size(); ++j)
      shifts[j] = shifts[j - period];
    for (const auto [size, align] : tests::LongRuns(kTwoMiB, 8)) {
      std::vector<frame::CharCode> codes = tests::BlockOf(text, align + size);
      std::vector<frame::CharCode> plain = codes;
      const std::size_t start = random() % period;
      std::size_t key_pos = start, plain_key_pos = start;
      DecryptCodes(codes.data() + align, size, shifts.data(), period, key_pos);
      scalar::DecryptCodes(plain.data() + align, size, shifts.data(), period,
                           plain_key_pos);
      ASSERT_TRUE(tests::SameElements(codes, plain))
          << size << ", " << period << " at " << align;
      ASSERT_EQ(key_pos, plain_key_pos)
          << size << ", " << period << " at " << align;
    }
  }
}

}  // namespace
}  // namespace wheeldec
