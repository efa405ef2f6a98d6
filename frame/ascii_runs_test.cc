#include "frame/ascii_runs.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace frame {
namespace {

// Every length up to a few hundred, at every alignment, with the byte or
// code that ends the run at each place, against the plain twins.
constexpr std::size_t kLongest = 300;

TEST(AsciiRunsTest, FindAnyMatchesItsPlainTwin) {
  std::mt19937 random(3);
  std::string buffer(kLongest + 16, 'x');
  for (std::size_t align = 0; align < 16; ++align) {
    for (std::size_t size = 0; size <= kLongest; ++size) {
      char* bytes = buffer.data() + align;
      for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>('a' + random() % 20);
      const std::size_t at = size == 0 ? 0 : random() % size;
      if (size > 0)
        bytes[at] = "\n\r\x1A"[random() % 3];
      ASSERT_EQ(FindAny(bytes, size, '\n', '\r', '\x1A'),
                scalar::FindAny(bytes, size, '\n', '\r', '\x1A'))
          << size << " at " << at;
      ASSERT_EQ(FindAny(bytes, size, '#', '#', '#'), size);
    }
  }
}

TEST(AsciiRunsTest, WidenAndNarrowMatchTheirPlainTwins) {
  std::mt19937 random(4);
  std::vector<unsigned char> bytes(kLongest + 16);
  std::vector<CharCode> codes(kLongest + 16);
  for (std::size_t align = 0; align < 16; ++align) {
    for (std::size_t size = 0; size <= kLongest; ++size) {
      unsigned char* in = bytes.data() + align;
      CharCode* code_in = codes.data() + align;
      for (std::size_t i = 0; i < size; ++i) {
        in[i] = static_cast<unsigned char>(random() % 128);
        code_in[i] = in[i];
      }
      // A byte, or code, that ends the run at a random place, or none.
      const std::size_t at = random() % (size + 1);
      if (at < size) {
        in[at] = static_cast<unsigned char>(0x80 + random() % 128);
        code_in[at] = static_cast<CharCode>(0x80 + random() % 0xFF80);
      }
      std::vector<CharCode> wide(size + 1, 0), wide_plain(size + 1, 0);
      ASSERT_EQ(WidenAsciiRun(in, size, wide.data()),
                scalar::WidenAsciiRun(in, size, wide_plain.data()));
      ASSERT_EQ(wide, wide_plain) << size << " at " << at;
      std::vector<unsigned char> narrow(size + 1, 0), narrow_plain(size + 1, 0);
      ASSERT_EQ(NarrowAsciiRun(code_in, size, narrow.data()),
                scalar::NarrowAsciiRun(code_in, size, narrow_plain.data()));
      ASSERT_EQ(narrow, narrow_plain) << size << " at " << at;
    }
  }
}

}  // namespace
}  // namespace frame
