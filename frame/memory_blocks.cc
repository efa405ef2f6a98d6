#include "frame/memory_blocks.h"

#ifdef __linux__
#include <sys/mman.h>
#endif

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>

namespace frame {
namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

// Large blocks are mapped where the kernel can grow a mapping in place
// (Linux). Elsewhere, and under the sanitizers, which must see each
// allocation, every block comes from the C heap.
#if defined(__linux__) && !defined(CIPHERS_SANITIZE)
constexpr std::size_t kLargeBlock = std::size_t{1} << 20;
#else
constexpr std::size_t kLargeBlock = static_cast<std::size_t>(-1);
#endif

bool IsLarge(std::size_t bytes) {
  return bytes >= kLargeBlock;
}

std::size_t MappedSize(std::size_t bytes) {
  if (bytes > static_cast<std::size_t>(-1) - 2 * kHugePage)
    throw std::bad_alloc();
  return (bytes + kHugePage - 1) / kHugePage * kHugePage;
}

#ifdef __linux__

void Unmap(void* block, std::size_t size) {
  munmap(block, size);
}

// A mapping of `size` bytes (a multiple of 2 MiB) on a 2 MiB boundary:
// one huge page more is mapped and the ends are trimmed.
void* MapAligned(std::size_t size) {
  void* mapped = mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED)
    throw std::bad_alloc();
  const auto start = reinterpret_cast<std::uintptr_t>(mapped);
  const std::uintptr_t aligned = (start + kHugePage - 1) & ~(kHugePage - 1);
  if (aligned > start)
    munmap(mapped, aligned - start);
  const std::size_t tail = kHugePage - (aligned - start);
  char* const block = static_cast<char*>(mapped) + (aligned - start);
  if (tail > 0)
    munmap(block + size, tail);
  madvise(block, size, MADV_HUGEPAGE);
  return block;
}

// Grows a mapping of `old_size` bytes to `new_size`: where it stands when
// the addresses after it are free; else its pages move, untouched, to the
// start of a fresh aligned mapping. On failure the old mapping stays.
void* GrowMapping(void* block, std::size_t old_size, std::size_t new_size) {
  void* grown = mremap(block, old_size, new_size, 0);
  if (grown != MAP_FAILED) {
    madvise(grown, new_size, MADV_HUGEPAGE);
    return grown;
  }
  void* target = MapAligned(new_size);
  void* moved =
      mremap(block, old_size, old_size, MREMAP_MAYMOVE | MREMAP_FIXED, target);
  if (moved == MAP_FAILED) {
    munmap(target, new_size);
    throw std::bad_alloc();
  }
  return moved;
}

#else

// No block is large here, so nothing is ever mapped.
void* MapAligned(std::size_t) {
  throw std::bad_alloc();
}
void* GrowMapping(void*, std::size_t, std::size_t) {
  throw std::bad_alloc();
}
void Unmap(void*, std::size_t) {}

#endif

}  // namespace

namespace internal {

std::size_t LargeBlockBytes() {
  return kLargeBlock;
}

void* AllocateBlock(std::size_t bytes) {
  return ResizeBlock(nullptr, 0, 0, bytes);
}

void* ResizeBlock(void* block, std::size_t used_bytes, std::size_t old_bytes,
                  std::size_t new_bytes) {
  if (used_bytes > old_bytes || used_bytes > new_bytes)
    throw std::invalid_argument(
        "ResizeBlock: more bytes used than the block holds");
  if (!IsLarge(new_bytes)) {
    const std::size_t size = new_bytes == 0 ? 1 : new_bytes;
    if (!IsLarge(old_bytes)) {
      void* resized = std::realloc(block, size);
      if (resized == nullptr)
        throw std::bad_alloc();
      return resized;
    }
    // A mapped block shrinks into one from the heap.
    void* small = std::malloc(size);
    if (small == nullptr)
      throw std::bad_alloc();
    std::memcpy(small, block, used_bytes);
    FreeBlock(block, old_bytes);
    return small;
  }
  const std::size_t new_size = MappedSize(new_bytes);
  if (!IsLarge(old_bytes)) {
    void* large = MapAligned(new_size);
    if (used_bytes > 0)
      std::memcpy(large, block, used_bytes);
    std::free(block);
    return large;
  }
  const std::size_t old_size = MappedSize(old_bytes);
  if (new_size <= old_size)
    return block;
  return GrowMapping(block, old_size, new_size);
}

void FreeBlock(void* block, std::size_t bytes) noexcept {
  if (block == nullptr)
    return;
  if (IsLarge(bytes)) {
    Unmap(block, MappedSize(bytes));
  } else {
    std::free(block);
  }
}

}  // namespace internal

}  // namespace frame
