#include "frame/line_copy.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <string>
#include <vector>

#include "testing/long_runs.h"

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

// Lines of bytes of every value, 2 MiB and a little past in all: lines of
// a few hundred bytes, with an empty line near the end or none, each
// input in a block of its own (testing/long_runs.h) that ends 16 bytes
// past it, as far as CopyLines may read.
TEST(CopyLinesTest, MatchesItsPlainTwinPastTwoMiB) {
  std::mt19937 random(7);
  constexpr std::size_t kTwoMiB = std::size_t{2} << 20;
  std::vector<char> source(kTwoMiB + 96, 'x');
  for (std::size_t i = 0; i < source.size(); ++i) {
    source[i] = static_cast<char>(random() % 256);
    if (source[i] == '\n' && (i == 0 || source[i - 1] == '\n'))
      source[i] = 'x';
  }
  std::string out(2 * source.size(), '\0'), plain_out(2 * source.size(), '\0');
  bool empty_line = false;
  for (const auto [size, align] : tests::LongRuns(kTwoMiB, 16)) {
    std::vector<char> block = tests::BlockOf(source, align + size + 16);
    char* bytes = block.data() + align;
    empty_line = !empty_line;
    if (empty_line)
      bytes[size - 21] = bytes[size - 20] = '\n';
    const CopiedLines copied = CopyLines(bytes, size, out.data());
    const CopiedLines plain = scalar::CopyLines(bytes, size, plain_out.data());
    ASSERT_EQ(copied.taken, plain.taken) << size << " at " << align;
    ASSERT_EQ(copied.written, plain.written) << size << " at " << align;
    ASSERT_EQ(copied.empty_line, plain.empty_line) << size << " at " << align;
    ASSERT_EQ(out.compare(0, copied.written, plain_out, 0, plain.written), 0)
        << size << " at " << align;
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
