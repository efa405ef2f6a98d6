#include "frame/line_copy.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace frame {
namespace {

// Every length up to a few hundred, at every alignment, of bytes of every
// value with line breaks and empty lines at random places, against the
// plain twin.
TEST(CopyLinesTest, MatchesItsPlainTwin) {
  std::mt19937 random(6);
  std::string buffer(300 + 32, 'x');
  for (std::size_t align = 0; align < 16; ++align) {
    for (std::size_t size = 0; size <= 300; ++size) {
      char* bytes = buffer.data() + align;
      const std::size_t breaks = 1 + random() % 40;  // one in so many
      for (std::size_t i = 0; i < size; ++i)
        bytes[i] =
            random() % breaks == 0 ? '\n' : static_cast<char>(random() % 256);
      std::string out(2 * size + 16, '\0'), plain_out(2 * size + 16, '\0');
      const CopiedLines copied = CopyLines(bytes, size, out.data());
      const CopiedLines plain =
          scalar::CopyLines(bytes, size, plain_out.data());
      ASSERT_EQ(copied.taken, plain.taken) << size;
      ASSERT_EQ(copied.written, plain.written) << size;
      ASSERT_EQ(copied.empty_line, plain.empty_line) << size;
      ASSERT_EQ(out.substr(0, copied.written),
                plain_out.substr(0, plain.written))
          << size;
    }
  }
}

// Lines of bytes of every value, past 2 MiB in all, from every alignment:
// lines of a few hundred bytes, with an empty line near the end or none.
TEST(CopyLinesTest, MatchesItsPlainTwinPastTwoMiB) {
  std::mt19937 random(7);
  constexpr std::size_t kLong = (std::size_t{2} << 20) + 45;
  std::string buffer(kLong + 32, 'x');
  std::string out(2 * kLong + 16, '\0'), plain_out(2 * kLong + 16, '\0');
  for (std::size_t i = 0; i < buffer.size(); ++i) {
    buffer[i] = static_cast<char>(random() % 256);
    if (buffer[i] == '\n' && (i == 0 || buffer[i - 1] == '\n'))
      buffer[i] = 'x';
  }
  for (std::size_t align = 0; align < 16; ++align) {
    char* bytes = buffer.data() + align;
    const bool empty_line = align % 2 == 1;
    const char kept[2] = {bytes[kLong - 21], bytes[kLong - 20]};
    if (empty_line)
      bytes[kLong - 21] = bytes[kLong - 20] = '\n';
    const CopiedLines copied = CopyLines(bytes, kLong, out.data());
    const CopiedLines plain = scalar::CopyLines(bytes, kLong, plain_out.data());
    ASSERT_EQ(copied.taken, plain.taken) << align;
    ASSERT_EQ(copied.written, plain.written) << align;
    ASSERT_EQ(copied.empty_line, plain.empty_line) << align;
    ASSERT_EQ(out.compare(0, copied.written, plain_out, 0, plain.written), 0)
        << align;
    if (empty_line) {
      bytes[kLong - 21] = kept[0];
      bytes[kLong - 20] = kept[1];
    }
  }
}

TEST(CopyLinesTest, StopsAtTheEmptyLine) {
  const std::string text = "ab\ncd\n\nef\n";
  const std::string input = text + std::string(16, 'x');  // readable past
  std::string out(2 * text.size() + 16, '\0');
  const CopiedLines copied = CopyLines(input.data(), text.size(), out.data());
  EXPECT_TRUE(copied.empty_line);
  EXPECT_EQ(copied.taken, 7u);
  EXPECT_EQ(out.substr(0, copied.written), "ab\r\ncd\r\n");
}

}  // namespace
}  // namespace frame
