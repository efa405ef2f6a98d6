// Memory for long texts and lists. Large blocks come straight from the
// kernel on 2 MiB boundaries and ask for huge pages, so that a text of
// millions of codes costs a few page faults instead of one per 4 KiB; they
// grow by remapping rather than copying, and go back to the kernel as soon
// as they are freed. Small blocks come from the C heap.

#ifndef FRAME_LARGE_BLOCKS_H_
#define FRAME_LARGE_BLOCKS_H_

#include <cstddef>
#include <new>
#include <vector>

namespace frame {

// Each raises std::bad_alloc when the memory cannot be had. `bytes` and
// `old_bytes` must be the sizes the block was allocated or last resized
// with; a null block has size 0.
void* AllocateBlock(std::size_t bytes);
// Keeps the first `used_bytes` of the block.
void* ResizeBlock(void* block, std::size_t used_bytes, std::size_t old_bytes,
                  std::size_t new_bytes);
void FreeBlock(void* block, std::size_t bytes) noexcept;

template <typename T>
struct LargeBlockAllocator {
  using value_type = T;

  LargeBlockAllocator() = default;
  template <typename U>
  LargeBlockAllocator(const LargeBlockAllocator<U>&) noexcept {}  // NOLINT

  T* allocate(std::size_t n) {
    if (n > static_cast<std::size_t>(-1) / sizeof(T))
      throw std::bad_alloc();
    return static_cast<T*>(AllocateBlock(n * sizeof(T)));
  }
  void deallocate(T* block, std::size_t n) noexcept {
    FreeBlock(block, n * sizeof(T));
  }

  friend bool operator==(const LargeBlockAllocator&,
                         const LargeBlockAllocator&) {
    return true;
  }
};

template <typename T>
using LargeVector = std::vector<T, LargeBlockAllocator<T>>;

}  // namespace frame

#endif  // FRAME_LARGE_BLOCKS_H_
