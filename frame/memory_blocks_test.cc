#include "frame/memory_blocks.h"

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

TEST(MemoryBlocksTest, AMappedBlockShrinksIntoASmallOne) {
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

TEST(MemoryBlocksTest, SizesThatCannotBeAreRefused) {
  void* block = internal::AllocateBlock(100);
  EXPECT_THROW(internal::ResizeBlock(block, 200, 100, 300),
               std::invalid_argument);
  EXPECT_THROW(internal::ResizeBlock(block, 100, 100, 50),
               std::invalid_argument);
  internal::FreeBlock(block, 100);
}

#ifdef __linux__
TEST(MemoryBlocksTest, ABlockThatCannotGrowWhereItStandsMoves) {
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

TEST(MemoryBlocksTest, LargeBlocksFreedAndRequestedAgainHoldEveryByte) {
  if (!Maps())
    GTEST_SKIP() << "no block is mapped in this build";
  // Freed blocks go back at once; each request after one is whole.
  void* first = internal::AllocateBlock(8 * kMiB);
  std::memset(first, 1, 8 * kMiB);
  internal::FreeBlock(first, 8 * kMiB);
  void* second = internal::AllocateBlock(4 * kMiB);
  std::memset(second, 1, 4 * kMiB);
  internal::FreeBlock(second, 4 * kMiB);
  auto* third = static_cast<unsigned char*>(internal::AllocateBlock(16 * kMiB));
  std::memset(third, 1, 16 * kMiB);
  internal::FreeBlock(third, 16 * kMiB);
}

}  // namespace
}  // namespace frame
