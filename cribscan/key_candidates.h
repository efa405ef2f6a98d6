// Key candidates from a probable word, and the list type that holds them.

#ifndef CRIBSCAN_KEY_CANDIDATES_H_
#define CRIBSCAN_KEY_CANDIDATES_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "frame/large_blocks.h"
#include "frame/text.h"

namespace cribscan {

// An ordered list of text entries indexed from 0 that keeps duplicates and
// empty entries. Entries lie back to back in one buffer of codes with an end
// offset each, except a first run of entries of one length, whose ends
// follow from it. Copies, and lists made with AppendFrom, share that buffer
// until one of them appends text of its own.
class StringList {
  struct Storage;

 public:
  std::size_t Count() const { return count_; }

  // The entry at `index` (below Count()); valid until the list changes.
  frame::TextView operator[](std::size_t index) const {
    const std::size_t entry = first_ + index;
    const std::size_t begin = entry == 0 ? 0 : storage_->End(entry - 1);
    return {storage_->codes.data() + begin, storage_->End(entry) - begin};
  }

  // Starts fetching the codes of entry `index` into the cache, for a
  // reader that will index it soon.
  void PrefetchCodes(std::size_t index) const {
    const std::size_t entry = first_ + index;
    __builtin_prefetch(storage_->codes.data() +
                       (entry == 0 ? 0 : storage_->End(entry - 1)));
  }

  // Walks the entries in order, a little cheaper than indexing each.
  class Iterator {
   public:
    frame::TextView operator*() const;
    Iterator& operator++();
    bool operator!=(const Iterator& other) const {
      return entry_ != other.entry_;
    }

   private:
    friend class StringList;
    Iterator(const StringList& list, std::size_t index);

    std::size_t End(std::size_t entry) const {
      if (entry < uniform_count_)
        return (entry + 1) * uniform_length_;
      entry -= uniform_count_;
      return wrapped_ ? storage_->WrappedEnd(entry) : ends_[entry];
    }

    // The storage's parts, looked up once for the whole walk.
    const Storage* storage_;
    const frame::CharCode* codes_;
    const std::uint32_t* ends_;
    bool wrapped_;
    std::size_t uniform_count_, uniform_length_;
    std::size_t entry_;  // in the storage
    std::size_t begin_;  // offset of the entry's first code
  };
  Iterator begin() const { return Iterator(*this, 0); }
  Iterator end() const { return Iterator(*this, count_); }

  void Append(frame::TextView entry);

  // Appends entry `index` of `source`. When it directly follows this list's
  // last entry in a shared buffer, or this list is empty, nothing is copied.
  void AppendFrom(const StringList& source, std::size_t index) {
    if (count_ > 0 && storage_ == source.storage_ &&
        source.first_ + index == first_ + count_) {
      ++count_;  // the common case, inline
    } else {
      AppendOtherFrom(source, index);
    }
  }

  // Appends `count` entries, entry k of them `length_of(k)` codes long,
  // and returns their codes, back to back, to be filled in. `slack` more
  // codes after them may be written to as scratch.
  template <typename LengthOf>
  frame::CharCode* AppendEntries(std::size_t count, LengthOf length_of,
                                 std::size_t slack = 0) {
    OwnStorage();
    Storage& storage = *storage_;
    const std::size_t start = storage.codes.size();
    std::size_t k = 0;
    if (storage.ends.empty()) {  // the entries that lengthen the first run
      if (storage.uniform_count == 0 && count > 0)
        storage.uniform_length = length_of(0);
      while (k < count && length_of(k) == storage.uniform_length)
        ++k;
      storage.uniform_count += k;
    }
    const std::size_t first = storage.ends.size();
    const std::size_t explicit_start = start + k * storage.uniform_length;
    std::size_t end = explicit_start;
    storage.ends.SetSize(first + (count - k));
    for (std::size_t j = k; j < count; ++j) {
      end += length_of(j);
      storage.ends[first + j - k] = static_cast<std::uint32_t>(end);
    }
    if (end >> 32 != 0) {  // rare: note where the ends passed 2^32
      storage.ends.SetSize(first);
      end = explicit_start;
      for (std::size_t j = k; j < count; ++j) {
        end += length_of(j);
        storage.PushEnd(end);
      }
    }
    count_ += count;
    storage.codes.reserve(end + slack);
    return storage.codes.AppendUninitialized(end - start);
  }

 private:
  struct Storage {
    frame::TextLine codes;  // grows in place, filled by the caller
    // The first `uniform_count` entries are `uniform_length` codes each.
    std::size_t uniform_count = 0;
    std::size_t uniform_length = 0;
    // Low 32 bits of the end offset of each entry after them; `wraps`
    // lists, in order, where among these an end passed another multiple
    // of 2^32.
    frame::BlockArray<std::uint32_t> ends;
    std::vector<std::size_t> wraps;

    std::size_t Entries() const { return uniform_count + ends.size(); }
    std::size_t End(std::size_t entry) const {
      if (entry < uniform_count)
        return (entry + 1) * uniform_length;
      entry -= uniform_count;
      return wraps.empty() ? ends[entry] : WrappedEnd(entry);
    }
    // The end of ends[k] with its high bits.
    std::size_t WrappedEnd(std::size_t k) const;
    void PushEnd(std::size_t end);
  };

  void AppendOtherFrom(const StringList& source, std::size_t index);

  // Gives this list a buffer of its own that ends with its last entry.
  void OwnStorage();

  std::shared_ptr<Storage> storage_;
  std::size_t first_ = 0;  // the storage entry that is entry 0 here
  std::size_t count_ = 0;
};

inline StringList::Iterator::Iterator(const StringList& list, std::size_t index)
    : storage_(list.storage_.get()),
      codes_(storage_ ? storage_->codes.data() : nullptr),
      ends_(storage_ ? storage_->ends.data() : nullptr),
      wrapped_(storage_ && !storage_->wraps.empty()),
      uniform_count_(storage_ ? storage_->uniform_count : 0),
      uniform_length_(storage_ ? storage_->uniform_length : 0),
      entry_(list.first_ + index),
      begin_(index == list.count_ || entry_ == 0 ? 0 : End(entry_ - 1)) {}

inline frame::TextView StringList::Iterator::operator*() const {
  return {codes_ + begin_, End(entry_) - begin_};
}

inline StringList::Iterator& StringList::Iterator::operator++() {
  begin_ = End(entry_++);
  return *this;
}

// One candidate per ciphertext position: the key letters that turn `word`,
// laid on that position, into the ciphertext codes there, as far as the
// ciphertext reaches. Both lines are lower-cased (A to Z) first. A key
// letter comes from the low bytes of both codes (see KeyLetter).
StringList KeyCandidates(frame::TextLine word, frame::TextLine ciphertext);

// The key letter of ciphertext code `c` over word code `p`: their low bytes'
// difference as a signed byte, brought towards 0 to 25 by one correction of
// 26, then added to 'a' (wrapping into 16 bits).
frame::CharCode KeyLetter(frame::CharCode c, frame::CharCode p);

}  // namespace cribscan

#endif  // CRIBSCAN_KEY_CANDIDATES_H_
