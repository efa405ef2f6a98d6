#include "wheeldec/decrypt_kernel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <random>
#include <string>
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

// Bytes as bytes: the vector loop against its plain twin, and the twin
// against DecryptCodes of the same bytes as codes, for every length up to
// a few hundred from every key position; now and then a byte that may
// leave ASCII (a control code, or one of 128 or more) ends what is taken.
TEST(DecryptBytesTest, MatchesItsPlainTwinAndTheCodes) {
  std::mt19937 random(45);
  const char kBytes[] = {' ', '\r', '\n', 'A', 'Z', 'a', 'z', '~', '\x7F', '!'};
  const char kLeaving[] = {'\t', '\0', '\x1F', '\x80', '\xC5', '\xFF'};
  for (const std::size_t period : {16u, 17u, 40u}) {
    std::vector<std::uint8_t> shifts(period + 16);
    for (std::size_t j = 0; j < period; ++j)
      shifts[j] = static_cast<std::uint8_t>(random() % 26);
    for (std::size_t j = period; j < shifts.size(); ++j)
      shifts[j] = shifts[j - period];
    for (std::size_t size = 0; size <= 300; ++size) {
      std::string bytes(size, ' ');
      for (char& b : bytes) {
        b = random() % 3 == 0 ? kBytes[random() % std::size(kBytes)]
                              : static_cast<char>(32 + random() % 96);
      }
      if (size > 0 && random() % 2 == 0)
        bytes[random() % size] = kLeaving[random() % std::size(kLeaving)];
      const std::size_t start = random() % period;
      std::string out(size, '\0'), plain_out(size, '\0');
      std::size_t key_pos = start, plain_key_pos = start;
      const std::size_t taken = DecryptBytes(bytes.data(), size, out.data(),
                                             shifts.data(), period, key_pos);
      const std::size_t plain_taken =
          scalar::DecryptBytes(bytes.data(), size, plain_out.data(),
                               shifts.data(), period, plain_key_pos);
      ASSERT_EQ(taken, plain_taken) << period << " " << size;
      ASSERT_EQ(out.substr(0, taken), plain_out.substr(0, taken));
      ASSERT_EQ(key_pos, plain_key_pos) << period << " " << size;
      // Up to the first byte that may leave ASCII, as codes would be.
      const std::size_t leaving = static_cast<std::size_t>(
          std::find_if(bytes.begin(), bytes.end(),
                       [](char b) {
                         return !StaysAscii(static_cast<unsigned char>(b));
                       }) -
          bytes.begin());
      ASSERT_EQ(taken, leaving) << period << " " << size;
      std::vector<frame::CharCode> codes(bytes.begin(),
                                         bytes.begin() + static_cast<std::ptrdiff_t>(taken));
      std::size_t code_key_pos = start;
      scalar::DecryptCodes(codes.data(), taken, shifts.data(), period,
                           code_key_pos);
      ASSERT_TRUE(std::equal(codes.begin(), codes.end(), out.begin(),
                             [](frame::CharCode c, char b) {
                               return c == static_cast<unsigned char>(b);
                             }))
          << period << " " << size;
      ASSERT_EQ(code_key_pos, key_pos);
    }
  }
}

}  // namespace
}  // namespace wheeldec
