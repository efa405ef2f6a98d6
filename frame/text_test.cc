/*
 * Checks TextLine's value semantics, growth and large sizes, and that lower-casing changes only A
 * to Z.
 */
#include "frame/text.h"

#include <gtest/gtest.h>

namespace frame {
namespace {

TEST(ToLowerAsciiTest, ChangesOnlyAToZ) {
  // '@' and '[' are the neighbours of A and Z, so a range wrong by one at either end shows.
  const TextLine line = u"AZaz09@[`{\u00C9\u0141";
  EXPECT_EQ(ToLowerAscii(line), u"azaz09@[`{\u00C9\u0141");
  EXPECT_EQ(line, u"AZaz09@[`{\u00C9\u0141");
  EXPECT_EQ(ToLowerAscii(TextLine()), u"");
}

TEST(TextLineTest, IsAValue) {
  TextLine a(u"abc");
  TextLine b = a;
  b += u'd';
  a.append(TextView(a).substr(1));  // a view of itself, moved by growing
  EXPECT_EQ(a, u"abcbc");
  EXPECT_EQ(b, u"abcd");
  TextLine moved = std::move(b);
  EXPECT_EQ(moved, u"abcd");
  b = moved;
  EXPECT_EQ(b, moved);
}

TEST(TextLineTest, GrowsGeometricallyWhicheverWayItGrows) {
  TextLine line;
  std::size_t growths = 0;
  std::size_t capacity = 0;
  for (std::size_t size = 1; size <= 1'000'000; ++size) {
    if (size % 2 == 0) {
      line.resize(size, u'x');
    } else {
      *line.AppendUninitialized(1) = u'y';
    }
    if (line.capacity() != capacity) {
      ++growths;
      capacity = line.capacity();
    }
  }
  // Doubling from one code passes a million after about 20 growths; growing by one code each time
  // would take a million.
  EXPECT_LT(growths, 40u);
  EXPECT_EQ(line.size(), 1'000'000u);
}

TEST(TextLineTest, CrossesIntoLargeBlocksAndBack) {
  TextLine line(3'000'000, u'q');  // a large block
  line += u"end";
  TextLine copy = line;
  EXPECT_EQ(copy.size(), 3'000'003u);
  // Index 2,999,999 holds the last q, so the view spans the seam between fill and appended text.
  EXPECT_EQ(TextView(copy).substr(2'999'999), u"qend");
  copy = TextLine(u"short");
  EXPECT_EQ(copy, u"short");
}

}  // namespace
}  // namespace frame
