#include "frame/large_blocks.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>

namespace frame {
namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

// Smaller blocks, and every block under the sanitizers (which must see each
// allocation), come from the ordinary heap.
#ifdef CIPHERS_SANITIZE
constexpr std::size_t kLargeBlock = static_cast<std::size_t>(-1);
#else
constexpr std::size_t kLargeBlock = std::size_t{1} << 20;
#endif

std::size_t MappedSize(std::size_t bytes) {
  return (bytes + kHugePage - 1) / kHugePage * kHugePage;
}

}  // namespace

void* AllocateBlock(std::size_t bytes) {
  if (bytes < kLargeBlock) return ::operator new(bytes);
  const std::size_t size = MappedSize(bytes);
  if (size < bytes || size + kHugePage < size) throw std::bad_alloc();
  // Map one huge page more than needed and trim it to a 2 MiB boundary.
  void* mapped = mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  const auto start = reinterpret_cast<std::uintptr_t>(mapped);
  const std::uintptr_t aligned = (start + kHugePage - 1) & ~(kHugePage - 1);
  if (aligned > start) munmap(mapped, aligned - start);
  const std::size_t tail = kHugePage - (aligned - start);
  if (tail > 0) munmap(reinterpret_cast<void*>(aligned + size), tail);
  void* block = reinterpret_cast<void*>(aligned);
  madvise(block, size, MADV_HUGEPAGE);
  return block;
}

void FreeBlock(void* block, std::size_t bytes) noexcept {
  if (bytes < kLargeBlock) {
    ::operator delete(block);
    return;
  }
  munmap(block, MappedSize(bytes));
}

}  // namespace frame
