#include "frame/growing_array.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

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

}  // namespace
}  // namespace frame
