#include "cribscan/key_candidates_kernel.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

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
      WriteCandidates(t, length, word.data(), m, out.data());
      scalar::WriteCandidates(t, length, word.data(), m, plain.data());
      ASSERT_EQ(out, plain) << "word " << m << ", ciphertext " << length;
    }
  }
}

// A ciphertext past 2 MiB of bytes of every value, under words of bytes of
// every value that take each path: two candidates a group (up to eight
// letters), and whole groups.
TEST(WriteCandidatesTest, MatchesItsPlainTwinPastTwoMiB) {
  std::mt19937 random(15);
  constexpr std::size_t kLong = (std::size_t{2} << 20) + 45;
  std::vector<std::uint8_t> buffer(kLong + 16), word(17);
  for (std::uint8_t& byte : buffer)
    byte = static_cast<std::uint8_t>(random());
  for (std::uint8_t& byte : word)
    byte = static_cast<std::uint8_t>(random());
  std::vector<frame::CharCode> out, plain;
  for (const std::size_t m : {2u, 9u}) {
    const std::size_t align = m % 16;
    const std::size_t codes = m * kLong - m * (m - 1) / 2;
    out.assign(codes, 0xFFFF);
    plain.assign(codes, 0xFFFF);
    WriteCandidates(buffer.data() + align, kLong, word.data(), m, out.data());
    scalar::WriteCandidates(buffer.data() + align, kLong, word.data(), m,
                            plain.data());
    ASSERT_TRUE(tests::SameElements(out, plain)) << "word " << m;
  }
}

}  // namespace
}  // namespace cribscan
