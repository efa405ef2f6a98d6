// Where the blocks of GrowingArray come from. Large blocks come straight
// from the kernel on 2 MiB boundaries and ask for huge pages, so that a
// text of millions of codes costs a few page faults instead of one per
// 4 KiB; they grow by remapping rather than copying, and go back to the
// kernel when freed. Small blocks come from the C heap.

#ifndef FRAME_MEMORY_BLOCKS_H_
#define FRAME_MEMORY_BLOCKS_H_

#include <cstddef>

#include "frame/growing_array.h"

namespace frame::internal {

// A block of `bytes`, as ResizeBlock gives one from nothing. Raises
// std::bad_alloc when the memory cannot be had.
void* AllocateBlock(std::size_t bytes);

// Blocks of at least this many bytes are mapped: large ones.
std::size_t LargeBlockBytes();

}  // namespace frame::internal

#endif  // FRAME_MEMORY_BLOCKS_H_
