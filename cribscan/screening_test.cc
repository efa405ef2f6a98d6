#include "cribscan/screening.h"

#include <gtest/gtest.h>

#include <climits>

namespace cribscan {
namespace {

TEST(IsPeriodicTest, ComparesCodesNPlacesApart) {
  const struct {
    std::int32_t n;
    frame::TextLine s;
    bool want;
  } cases[] = {
      {3, u"ab", true},  // shorter than the period
      {0, u"abc", true},    {-1, u"abc", true},  {INT_MIN, u"ab", true},
      {2, u"abab", true},   {2, u"abca", false}, {2, u"ababa", true},
      {4, u"abcd", true},  // period equal to the length
      {1, u"aab", false},   {1, u"aaa", true},   {2, u"", true},
      {2, u"aA", true},     {1, u"aA", false},  // no case folding
      {3, u"ktktk", false}, {4, u"ktktk", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.n << " on " << c.s.size() << " codes");
    EXPECT_EQ(IsPeriodic(c.n, c.s), c.want);
  }
}

}  // namespace
}  // namespace cribscan
