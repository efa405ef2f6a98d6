#include "frame/large_blocks.h"

#include <gtest/gtest.h>

#ifdef __linux__
#include <sys/mman.h>
#endif

#include <cstdint>
#include <cstring>

namespace frame {
namespace {

constexpr std::size_t kMiB = std::size_t{1} << 20;

// Whether blocks are mapped at all: under the sanitizers every block comes
// from the heap.
bool Maps() {
  return internal::LargeBlockBytes() <= kMiB;
}

TEST(BlockArrayTest, GrowsFromSmallToLargeKeepingEveryValue) {
  BlockArray<std::uint32_t> values;
  for (std::uint32_t k = 0; k < 3'000'000; ++k)
    values.push_back(k * 2654435761u);
  ASSERT_EQ(values.size(), 3'000'000u);
  EXPECT_GE(values.capacity(), values.size());
  for (std::uint32_t k = 0; k < 3'000'000; ++k)
    ASSERT_EQ(values[k], k * 2654435761u) << k;
  values.SetSize(10);
  EXPECT_EQ(values[9], 9 * 2654435761u);
}

TEST(BlockArrayTest, RoomIsCountedPastTheSize) {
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
    BlockArray<char> values;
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

TEST(LargeBlocksTest, AMappedBlockShrinksIntoASmallOne) {
  const std::size_t large = 4 * kMiB, small = 1000;
  auto* block = static_cast<unsigned char*>(internal::AllocateBlock(large));
  for (std::size_t i = 0; i < large; ++i)
    block[i] = static_cast<unsigned char>(i * 7);
  block = static_cast<unsigned char*>(
      internal::ResizeBlock(block, small, large, small));
  for (std::size_t i = 0; i < small; ++i)
    ASSERT_EQ(block[i], static_cast<unsigned char>(i * 7)) << i;
  internal::FreeBlock(block, small);
}

TEST(LargeBlocksTest, SizesThatCannotBeAreRefused) {
  void* block = internal::AllocateBlock(100);
  EXPECT_THROW(internal::ResizeBlock(block, 200, 100, 300),
               std::invalid_argument);
  EXPECT_THROW(internal::ResizeBlock(block, 100, 100, 50),
               std::invalid_argument);
  internal::FreeBlock(block, 100);
}

#ifdef __linux__
TEST(LargeBlocksTest, ABlockThatCannotGrowWhereItStandsMoves) {
  if (!Maps())
    GTEST_SKIP() << "no block is mapped in this build";
  const std::size_t size = 2 * kMiB;
  auto* block = static_cast<unsigned char*>(internal::AllocateBlock(size));
  std::memset(block, 0x5A, size);
  // A page of another mapping right after the block keeps it from growing
  // in place.
  void* wall = mmap(block + size, 4096, PROT_READ,
                    MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
  ASSERT_NE(wall, MAP_FAILED);
  auto* grown = static_cast<unsigned char*>(
      internal::ResizeBlock(block, size, size, 4 * size));
  EXPECT_NE(grown, block);
  for (std::size_t i = 0; i < size; i += 4096)
    ASSERT_EQ(grown[i], 0x5A) << i;
  std::memset(grown, 0, 4 * size);  // all of it is there
  munmap(wall, 4096);
  internal::FreeBlock(grown, 4 * size);
}
#endif

TEST(LargeBlocksTest, TheLastLargeBlockFreedServesTheNextLargeRequest) {
  if (!Maps())
    GTEST_SKIP() << "no block is mapped in this build";
  void* first = internal::AllocateBlock(8 * kMiB);
  internal::FreeBlock(first, 8 * kMiB);
  // Fitted to a smaller request: the same pages.
  void* second = internal::AllocateBlock(4 * kMiB);
  EXPECT_EQ(second, first);
  internal::FreeBlock(second, 4 * kMiB);
  // A larger request grows the spare, wherever that takes it.
  auto* third = static_cast<unsigned char*>(internal::AllocateBlock(16 * kMiB));
  std::memset(third, 1, 16 * kMiB);
  internal::FreeBlock(third, 16 * kMiB);
}

}  // namespace
}  // namespace frame
