#include "cribscan/screening_kernel.h"

#include <gtest/gtest.h>

#include <iterator>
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

// Codes alike in their low or high byte only, and the extremes: every
// entry of up to eight codes from them.
TEST(ShortPeriodsTest, MatchesItsPlainTwinForCodesAlikeInOneByte) {
  const frame::CharCode kAlike[] = {u'a', 0x161, 0x6100, 0xFFFF};
  constexpr std::size_t kCount = std::size(kAlike);
  frame::CharCode entry[kShortEntry];
  for (std::size_t size = 0; size <= kShortEntry; ++size) {
    std::size_t entries = 1;
    for (std::size_t x = 0; x < size; ++x)
      entries *= kCount;
    for (std::size_t n = 0; n < entries; ++n) {
      std::size_t digits = n;
      for (std::size_t x = 0; x < size; ++x, digits /= kCount)
        entry[x] = kAlike[digits % kCount];
      const frame::TextView view(entry, size);
      ASSERT_EQ(ShortPeriods(view), scalar::ShortPeriods(view))
          << "size " << size << " entry " << n;
    }
  }
}

}  // namespace
}  // namespace cribscan
