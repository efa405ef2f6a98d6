// A growing array of plain values in one block, for the buffers of long
// texts and lists. Where a block's memory comes from is memory_blocks.cc's
// choice, behind the two calls declared here.

#ifndef FRAME_GROWING_ARRAY_H_
#define FRAME_GROWING_ARRAY_H_

#include <algorithm>
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace frame {

namespace internal {

// The blocks of GrowingArray, declared here only because GrowingArray is a
// template. A block of `new_bytes` (larger or smaller) that starts with the
// first `used_bytes` of `block`, which is `old_bytes` long; `used_bytes` is
// at most either size, and a null block has size 0. Raises std::bad_alloc
// when the memory cannot be had.
void* ResizeBlock(void* block, std::size_t used_bytes, std::size_t old_bytes,
                  std::size_t new_bytes);
void FreeBlock(void* block, std::size_t bytes) noexcept;

}  // namespace internal

// Sizes worked out for memory requests: one too large to hold raises
// std::bad_alloc, as a request the system refuses does, rather than wrap
// around to a small size.
inline std::size_t SizeSum(std::size_t a, std::size_t b) {
  if (b > static_cast<std::size_t>(-1) - a)
    throw std::bad_alloc();
  return a + b;
}
inline std::size_t SizeProduct(std::size_t a, std::size_t b) {
  if (a != 0 && b > static_cast<std::size_t>(-1) / a)
    throw std::bad_alloc();
  return a * b;
}

// A growing array of plain values in one block: it grows geometrically, so
// that appending stays linear, and a block is resized rather than copied
// where its memory allows. New values are left unset.
template <typename T>
class GrowingArray {
  static_assert(std::is_trivially_copyable_v<T>);

 public:
  GrowingArray() noexcept = default;
  GrowingArray(GrowingArray&& other) noexcept { swap(other); }
  GrowingArray& operator=(GrowingArray&& other) noexcept {
    GrowingArray(std::move(other)).swap(*this);
    return *this;
  }
  ~GrowingArray() { internal::FreeBlock(data_, capacity_ * sizeof(T)); }

  std::size_t size() const noexcept { return size_; }
  bool empty() const noexcept { return size_ == 0; }
  std::size_t capacity() const noexcept { return capacity_; }
  T* data() noexcept { return data_; }
  const T* data() const noexcept { return data_; }
  T& operator[](std::size_t i) noexcept { return data_[i]; }
  const T& operator[](std::size_t i) const noexcept { return data_[i]; }

  // Raises std::bad_alloc when the memory cannot be had.
  void reserve(std::size_t capacity) {
    if (capacity <= capacity_)
      return;
    if (capacity > static_cast<std::size_t>(-1) / sizeof(T))
      throw std::bad_alloc();
    data_ = static_cast<T*>(internal::ResizeBlock(
        data_, size_ * sizeof(T), capacity_ * sizeof(T), capacity * sizeof(T)));
    capacity_ = capacity;
  }
  // Makes room for `count` more values past the size, growing
  // geometrically, and returns where they start.
  T* Room(std::size_t count) {
    if (count > capacity_ - size_)
      reserve(
          std::max({SizeSum(size_, count), capacity_ * 2, std::size_t{16}}));
    return data_ + size_;
  }
  // The size becomes `size`; values past the old size are unset.
  void SetSize(std::size_t size) {
    if (size > capacity_)
      reserve(std::max({size, capacity_ * 2, std::size_t{16}}));
    size_ = size;
  }
  // Adds `count` unset values at the end and returns where they start.
  T* AppendUninitialized(std::size_t count) {
    if (count > capacity_ - size_)
      SetSize(SizeSum(size_, count));
    else
      size_ += count;
    return data_ + size_ - count;
  }
  void push_back(const T& value) { *AppendUninitialized(1) = value; }

  void swap(GrowingArray& other) noexcept {
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    std::swap(capacity_, other.capacity_);
  }

 private:
  T* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

}  // namespace frame

#endif  // FRAME_GROWING_ARRAY_H_
