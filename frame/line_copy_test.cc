#include "frame/line_copy.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace frame {
namespace {

// Every length up to a few hundred, at every alignment, with line breaks
// and empty lines at random places, against the plain twin.
TEST(CopyLinesTest, MatchesItsPlainTwin) {
  std::mt19937 random(6);
  std::string buffer(300 + 32, 'x');
  for (std::size_t align = 0; align < 16; ++align) {
    for (std::size_t size = 0; size <= 300; ++size) {
      char* bytes = buffer.data() + align;
      const std::size_t breaks = 1 + random() % 40;  // one in so many
      for (std::size_t i = 0; i < size; ++i)
        bytes[i] = random() % breaks == 0
                       ? '\n'
                       : static_cast<char>('a' + random() % 26);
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
