// Memory for long texts and lists: large blocks come straight from the
// kernel on 2 MiB boundaries and ask for huge pages, so that a line of
// millions of codes costs a few page faults instead of one per 4 KiB, and
// is returned to the kernel as soon as it is freed.

#ifndef FRAME_LARGE_BLOCKS_H_
#define FRAME_LARGE_BLOCKS_H_

#include <cstddef>
#include <vector>

namespace frame {

// Raises std::bad_alloc when the memory cannot be had.
void* AllocateBlock(std::size_t bytes);
// `bytes` must be the size the block was allocated with.
void FreeBlock(void* block, std::size_t bytes) noexcept;

template <typename T>
struct LargeBlockAllocator {
  using value_type = T;

  LargeBlockAllocator() = default;
  template <typename U>
  LargeBlockAllocator(const LargeBlockAllocator<U>&) noexcept {}  // NOLINT

  T* allocate(std::size_t n) {
    if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_alloc();
    return static_cast<T*>(AllocateBlock(n * sizeof(T)));
  }
  void deallocate(T* block, std::size_t n) noexcept { FreeBlock(block, n * sizeof(T)); }

  friend bool operator==(const LargeBlockAllocator&, const LargeBlockAllocator&) {
    return true;
  }
};

template <typename T>
using LargeVector = std::vector<T, LargeBlockAllocator<T>>;

}  // namespace frame

#endif  // FRAME_LARGE_BLOCKS_H_
