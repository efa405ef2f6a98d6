#include "cribscan/dialogue.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "testing/scripted_host.h"

namespace frame {
namespace {

using CribscanDialogueTest = ScriptedConsole;

// The report's numbers past 32 bits, as a ciphertext of more than 2^31
// codes would give them, without one.
TEST_F(CribscanDialogueTest, ReportNumbersPast32BitsAreWrittenInFull) {
  {
    LineBatch lines;
    cribscan::WriteNumbered(lines, 2147483647, u"ab");
    cribscan::WriteNumbered(lines, 2147483648, u"ab");
    cribscan::WriteNumbered(lines, std::size_t{0xFFFFFFFF}, u"");
    if constexpr (sizeof(std::size_t) > 4)
      cribscan::WriteNumbered(lines, std::size_t{1} << 32 | 5, u"q");
  }
  CloseConsole();
  std::string want = "2147483647: ab\r\n2147483648: ab\r\n4294967295: \r\n";
  if constexpr (sizeof(std::size_t) > 4)
    want += "4294967301: q\r\n";
  EXPECT_EQ(host_.Written(), want);
}

// Every key length heading comes from this one length: a word of more
// than 2^31 codes must keep it in full.
TEST(LongestKeyLengthTest, IsOneLessThanTheWordInFull) {
  const struct {
    std::size_t word_size;
    std::int64_t want;
  } cases[] = {
      {0, -1},
      {1, 0},
      {5, 4},
      {std::size_t{0x7FFFFFFF}, 0x7FFFFFFE},
      {std::size_t{0x80000002}, 0x80000001},
      {std::size_t{0xFFFFFFFF}, 0xFFFFFFFE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word_size);
    EXPECT_EQ(cribscan::LongestKeyLength(c.word_size), c.want);
  }
  if constexpr (sizeof(std::size_t) > 4) {
    EXPECT_EQ(cribscan::LongestKeyLength(std::size_t{1} << 32 | 5),
              std::int64_t{1} << 32 | 4);
  }
}

}  // namespace
}  // namespace frame
