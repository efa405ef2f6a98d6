/*
 * Checks that pieces appended to a TextBuilder come back from Take in order, with a plainly grown
 * TextLine as the model.
 */
#include "frame/text_builder.h"

#include <gtest/gtest.h>

namespace frame {
namespace {

TEST(TextBuilderTest, JoinsPiecesAcrossBlocksInOrder) {
  TextBuilder builder;
  TextLine want;
  for (int i = 0; i < 300'000; ++i) {
    // Lengths run from 0 to 28, so every 29th piece is empty.
    const TextLine piece(static_cast<std::size_t>(i % 29),
                         static_cast<CharCode>(u'a' + i % 26));
    builder.Append(piece);
    want += piece;
  }
  builder.Append(TextLine(5'000'000, u'z'));  // larger than a block
  want += TextLine(5'000'000, u'z');
  EXPECT_EQ(builder.Take(), want);
  // The first Take left the builder empty.
  EXPECT_EQ(builder.Take(), u"");
}

TEST(TextBuilderTest, ShortTextIsHandedOverWhole) {
  TextBuilder builder;
  builder.Append(u"ab");
  builder.Append(u"\r\n");
  EXPECT_EQ(builder.Take(), u"ab\r\n");
}

}  // namespace
}  // namespace frame
