#include "cribscan/key_candidates_kernel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <random>
#include <string>
#include <vector>

#include "testing/long_runs.h"
#include "testing/same_elements.h"

namespace cribscan {
namespace {

// Ciphertexts of every length up to a few hundred at every alignment, under
// words of every length up to 40 (the eight-letter path among them), with
// bytes of every value, against the plain twin.
TEST(WriteCandidatesTest, MatchesItsPlainTwin) {
  std::mt19937 random(14);
  std::vector<std::uint8_t> buffer(300 + 16), word(40);
  for (std::size_t m = 0; m <= 40; ++m) {
    for (std::size_t round = 0; round < 60; ++round) {
      const std::size_t length = random() % 300;
      const std::size_t align = random() % 16;
      std::uint8_t* t = buffer.data() + align;
      for (std::size_t i = 0; i < length; ++i)
        t[i] = static_cast<std::uint8_t>(
            random() % 3 == 0 ? random() : 'a' + random() % 26);
      for (std::size_t j = 0; j < m; ++j)
        word[j] = static_cast<std::uint8_t>(
            random() % 3 == 0 ? random() : 'a' + random() % 26);
      std::size_t codes = 0;
      for (std::size_t i = 0; i < length; ++i)
        codes += std::min(m, length - i);
      // Guard codes after the candidates show a store past them.
      constexpr std::size_t kGuard = 16;
      std::vector<frame::CharCode> out(codes + kGuard, 0xFFFF),
          plain(codes + kGuard, 0xFFFF);
      WriteCandidates(t, length, length, word.data(), m, out.data());
      scalar::WriteCandidates(t, length, length, word.data(), m, plain.data());
      ASSERT_EQ(out, plain) << "word " << m << ", ciphertext " << length;
    }
  }
}

// The candidates of the first positions only, as a block of a report is
// made: the same as the whole list's start, and no store past their end.
TEST(WriteCandidatesTest, FirstPositionsAreTheWholeListsStart) {
  std::mt19937 random(16);
  std::vector<std::uint8_t> t(200), word(40);
  for (std::size_t m = 0; m <= 40; ++m) {
    for (std::size_t round = 0; round < 40; ++round) {
      const std::size_t length = random() % 200;
      const std::size_t count = length == 0 ? 0 : random() % length;
      for (std::size_t i = 0; i < length; ++i)
        t[i] = static_cast<std::uint8_t>(random());
      for (std::size_t j = 0; j < m; ++j)
        word[j] = static_cast<std::uint8_t>(random());
      std::size_t codes = 0, first_codes = 0;
      for (std::size_t i = 0; i < length; ++i) {
        codes += std::min(m, length - i);
        first_codes += i < count ? std::min(m, length - i) : 0;
      }
      std::vector<frame::CharCode> whole(codes);
      scalar::WriteCandidates(t.data(), length, length, word.data(), m,
                              whole.data());
      std::vector<frame::CharCode> out(first_codes + 16, 0xFFFF), plain(out);
      WriteCandidates(t.data(), length, count, word.data(), m, out.data());
      scalar::WriteCandidates(t.data(), length, count, word.data(), m,
                              plain.data());
      const std::string where = "word " + std::to_string(m) + ", " +
                                std::to_string(count) + " of " +
                                std::to_string(length);
      ASSERT_TRUE(
          std::equal(whole.begin(),
                     whole.begin() + static_cast<std::ptrdiff_t>(first_codes),
                     out.begin()))
          << where;
      ASSERT_TRUE(std::equal(
          out.begin(), out.begin() + static_cast<std::ptrdiff_t>(first_codes),
          plain.begin()))
          << where;
      for (std::size_t k = first_codes; k < out.size(); ++k)
        ASSERT_EQ(out[k], 0xFFFF) << where << ": a store past their end";
    }
  }
}

// A ciphertext of 2 MiB and a little past, of bytes of every value, each
// in a block of its own (testing/long_runs.h), under words of bytes of
// every value that take each path: two candidates a group (up to eight
// letters), and whole groups, whose output is nine times the text and is
// tried at the first and the last place only.
TEST(WriteCandidatesTest, MatchesItsPlainTwinPastTwoMiB) {
  std::mt19937 random(15);
  constexpr std::size_t kTwoMiB = std::size_t{2} << 20;
  std::vector<std::uint8_t> source(kTwoMiB + 64), word(17);
  for (std::uint8_t& byte : source)
    byte = static_cast<std::uint8_t>(random());
  for (std::uint8_t& byte : word)
    byte = static_cast<std::uint8_t>(random());
  const std::vector<tests::LongRun> runs = tests::LongRuns(kTwoMiB, 16);
  std::vector<frame::CharCode> out, plain;
  for (const std::size_t m : {2u, 9u}) {
    for (std::size_t k = 0; k < runs.size();
         k += m == 2 ? 1 : runs.size() - 1) {
      const auto [size, align] = runs[k];
      const std::vector<std::uint8_t> block =
          tests::BlockOf(source, align + size);
      const std::size_t codes = m * size - m * (m - 1) / 2;
      out.assign(codes, 0xFFFF);
      plain.assign(codes, 0xFFFF);
      WriteCandidates(block.data() + align, size, size, word.data(), m,
                      out.data());
      scalar::WriteCandidates(block.data() + align, size, size, word.data(), m,
                              plain.data());
      ASSERT_TRUE(tests::SameElements(out, plain))
          << size << ", word " << m << " at " << align;
    }
  }
}

}  // namespace
}  // namespace cribscan
