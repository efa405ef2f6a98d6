#include "frame/growing_array.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <new>

namespace frame {
namespace {

constexpr std::size_t kMiB = std::size_t{1} << 20;

TEST(GrowingArrayTest, GrowsFromSmallToLargeKeepingEveryValue) {
  GrowingArray<std::uint32_t> values;
  for (std::uint32_t k = 0; k < 3'000'000; ++k)
    values.push_back(k * 2654435761u);
  ASSERT_EQ(values.size(), 3'000'000u);
  EXPECT_GE(values.capacity(), values.size());
  for (std::uint32_t k = 0; k < 3'000'000; ++k)
    ASSERT_EQ(values[k], k * 2654435761u) << k;
  values.SetSize(10);
  EXPECT_EQ(values[9], 9 * 2654435761u);
}

TEST(GrowingArrayTest, RoomIsCountedPastTheSize) {
  // A caller writes up to `count` values at Room's pointer, which stands at
  // the size: the capacity must reach the size plus the count, however far
  // that is past what doubling gives.
  const struct {
    std::size_t size, count;
  } cases[] = {
      {100, 1000},           // the size comes on top of the count
      {10, 7},               // one value more than the first block leaves
      {3 * kMiB, 5 * kMiB},  // a mapped block
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    GrowingArray<char> values;
    values.SetSize(c.size);
    std::memset(values.data(), 'a', c.size);
    char* const room = values.Room(c.count);
    EXPECT_EQ(values.size(), c.size);
    EXPECT_EQ(room, values.data() + c.size);
    ASSERT_GE(values.capacity(), c.size + c.count);
    std::memset(room, 'b', c.count);  // under the sanitizers, all of it
    EXPECT_EQ(values[c.size - 1], 'a');
  }
}

TEST(SizeArithmeticTest, GivesTheSizeOrAFailedRequestAtTheLimits) {
  constexpr std::size_t kMax = std::numeric_limits<std::size_t>::max();
  const struct {
    std::size_t a, b;
    bool sum_fits, product_fits;
  } cases[] = {
      {0, 0, true, true},
      {0, kMax, true, true},
      {kMax, 0, true, true},
      {1, kMax, false, true},
      {kMax, 1, false, true},
      {kMax - 5, 5, true, false},
      {kMax - 5, 6, false, false},
      {kMax / 2, 2, true, true},
      {kMax / 2 + 1, 2, true, false},
      {kMax / 3, 3, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.a << " and " << c.b);
    // Sizes known only at run time, as a program's are: a check folded
    // away for constants could hide a division by 0.
    volatile std::size_t volatile_a = c.a, volatile_b = c.b;
    const std::size_t a = volatile_a, b = volatile_b;
    if (c.sum_fits) {
      EXPECT_EQ(SizeSum(a, b), a + b);
      EXPECT_EQ(SizeSum(b, a), a + b);
    } else {
      EXPECT_THROW(SizeSum(a, b), std::bad_alloc);
      EXPECT_THROW(SizeSum(b, a), std::bad_alloc);
    }
    if (c.product_fits) {
      EXPECT_EQ(SizeProduct(a, b), a * b);
      EXPECT_EQ(SizeProduct(b, a), a * b);
    } else {
      EXPECT_THROW(SizeProduct(a, b), std::bad_alloc);
      EXPECT_THROW(SizeProduct(b, a), std::bad_alloc);
    }
  }
}

}  // namespace
}  // namespace frame
