#include "cribscan/screening_kernel.h"

#include <gtest/gtest.h>

#include <random>

namespace cribscan {
namespace {

// Every length up to eight, from a small alphabet so that periods are
// common, at every alignment in a longer buffer.
TEST(ShortPeriodsTest, MatchesItsPlainTwin) {
  std::mt19937 random(12);
  frame::CharCode buffer[kShortEntry + 8];
  for (int round = 0; round < 20000; ++round) {
    const std::size_t size = random() % (kShortEntry + 1);
    const std::size_t align = random() % 8;
    const std::size_t period = 1 + random() % 4;
    for (std::size_t x = 0; x < size; ++x) {
      buffer[align + x] =
          x < period ? static_cast<frame::CharCode>(u'a' + random() % 2)
                     : buffer[align + x - period];
    }
    if (size > 0 && random() % 4 == 0)
      buffer[align + random() % size] = static_cast<frame::CharCode>(random());
    const frame::TextView entry(buffer + align, size);
    ASSERT_EQ(ShortPeriods(entry), scalar::ShortPeriods(entry))
        << "size " << size << " round " << round;
  }
}

}  // namespace
}  // namespace cribscan
