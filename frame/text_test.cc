#include "frame/text.h"

#include <gtest/gtest.h>

namespace frame {
namespace {

TEST(ToLowerAsciiTest, ChangesOnlyAToZ) {
  const TextLine line = u"AZaz09@[`{\u00C9\u0141";
  EXPECT_EQ(ToLowerAscii(line), u"azaz09@[`{\u00C9\u0141");
  EXPECT_EQ(line, u"AZaz09@[`{\u00C9\u0141");
  EXPECT_EQ(ToLowerAscii(TextLine()), u"");
}

}  // namespace
}  // namespace frame
