// Key candidates from a probable word, and the list type that holds them.

#ifndef CRIBSCAN_KEY_CANDIDATES_H_
#define CRIBSCAN_KEY_CANDIDATES_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "cribscan/key_candidates_kernel.h"
#include "frame/growing_array.h"
#include "frame/text.h"

namespace cribscan {

// An ordered list of text entries indexed from 0 that keeps duplicates and
// empty entries. The entries lie back to back in one buffer of codes: a
// first run of entries of one length is placed by arithmetic, and each
// entry after it has its end offset.
class StringList {
 public:
  std::size_t Count() const { return uniform_count_ + ends_.size(); }

  // The entry at `index` (below Count()); valid until the list changes.
  frame::TextView operator[](std::size_t index) const {
    const std::size_t begin = Begin(index);
    return {codes_.data() + begin, End(index) - begin};
  }

  // Walks the entries in order, a little cheaper than indexing each.
  class Iterator {
   public:
    frame::TextView operator*() const {
      return {list_->codes_.data() + begin_, list_->End(index_) - begin_};
    }
    Iterator& operator++() {
      begin_ = list_->End(index_++);
      return *this;
    }
    bool operator!=(const Iterator& other) const {
      return index_ != other.index_;
    }

   private:
    friend class StringList;
    Iterator(const StringList& list, std::size_t index)
        : list_(&list), index_(index), begin_(list.Begin(index)) {}

    const StringList* list_;
    std::size_t index_;
    std::size_t begin_;  // offset of the entry's first code
  };
  Iterator begin() const { return Iterator(*this, 0); }
  Iterator end() const { return Iterator(*this, Count()); }

  void Append(frame::TextView entry);

  // How many codes the list holds room for: its memory, which AppendEntries
  // keeps to what the entries need.
  std::size_t CodeCapacity() const { return codes_.capacity(); }

  // Appends `count` entries, entry k of them `length_of(k)` codes long,
  // and returns their codes, back to back, to be filled in. Raises
  // std::bad_alloc when their size cannot be held.
  template <typename LengthOf>
  frame::CharCode* AppendEntries(std::size_t count, LengthOf length_of) {
    const std::size_t start = codes_.size();
    std::size_t k = 0;
    if (ends_.empty()) {  // the entries that lengthen the first run
      if (uniform_count_ == 0 && count > 0)
        uniform_length_ = length_of(0);
      while (k < count && length_of(k) == uniform_length_)
        ++k;
      uniform_count_ += k;
    }
    std::size_t end =
        frame::SizeSum(start, frame::SizeProduct(k, uniform_length_));
    std::size_t* ends = ends_.AppendUninitialized(count - k);
    for (std::size_t j = k; j < count; ++j) {
      end = frame::SizeSum(end, length_of(j));
      ends[j - k] = end;
    }
    codes_.reserve(end);  // no more than they need
    return codes_.AppendUninitialized(end - start);
  }

 private:
  std::size_t End(std::size_t index) const {
    return index < uniform_count_ ? (index + 1) * uniform_length_
                                  : ends_[index - uniform_count_];
  }
  std::size_t Begin(std::size_t index) const {
    return index == 0 ? 0 : End(index - 1);
  }

  frame::TextLine codes_;  // grows in place, filled by the caller
  // The first `uniform_count_` entries are `uniform_length_` codes each.
  std::size_t uniform_count_ = 0;
  std::size_t uniform_length_ = 0;
  frame::GrowingArray<std::size_t> ends_;  // of each entry after them
};

// A word laid on a ciphertext at each position in turn: the candidate of
// each position, the key letters that turn the word laid there into the
// ciphertext codes there, as far as the ciphertext reaches. Both lines are
// lower-cased (A to Z) first, and only their low bytes are kept: a key
// letter comes from the low bytes of both codes (see KeyLetter in
// cribscan/key_candidates_kernel.h). The candidates are made on request, a
// block at a time, so that a report can list them all without holding
// them: they take the word's length times the ciphertext's.
class LaidWord {
 public:
  LaidWord(frame::TextView word, frame::TextLine ciphertext);

  // The positions, as many as the ciphertext has codes.
  std::size_t Positions() const { return t_.size(); }

  // How many key letters the candidate at position `v` has.
  std::size_t SizeAt(std::size_t v) const {
    return std::min(w_.size(), t_.size() - v);
  }

  // Writes the candidates at positions `first` to `first + count` (at most
  // Positions()) back to back to `out`, which has room for exactly them.
  void Write(std::size_t first, std::size_t count, frame::CharCode* out) const;

  // Calls `each(v, candidate)` for every position v in order, the
  // candidate valid only during the call.
  template <typename Each>
  void ForEachCandidate(Each each) const {
    const std::size_t block = std::min(BlockPositions(), Positions());
    // Filled before it is read: none of it is set up first.
    frame::GrowingArray<frame::CharCode> codes;
    codes.AppendUninitialized(block * w_.size());
    for (std::size_t first = 0; first < Positions(); first += block) {
      const std::size_t count = std::min(block, Positions() - first);
      Write(first, count, codes.data());
      const frame::CharCode* at = codes.data();
      for (std::size_t v = first; v < first + count; ++v) {
        each(v, frame::TextView(at, SizeAt(v)));
        at += SizeAt(v);
      }
    }
  }

  // The candidate at position `v`, made in `room` (of at least the word's
  // length): one at a time, as the report lists a few of them again, by
  // the plain form, which sets nothing up.
  frame::TextView Candidate(std::size_t v, frame::CharCode* room) const {
    scalar::WriteCandidates(t_.data() + v, t_.size() - v, 1, w_.data(),
                            w_.size(), room);
    return {room, SizeAt(v)};
  }

 private:
  // Positions a block of ForEachCandidate holds: about 64 Ki codes.
  std::size_t BlockPositions() const {
    return std::max<std::size_t>(
        1, (std::size_t{1} << 16) / std::max<std::size_t>(w_.size(), 1));
  }

  std::vector<std::uint8_t> w_;
  frame::GrowingArray<std::uint8_t> t_;
};

// One candidate per ciphertext position (LaidWord's), held in one list.
StringList KeyCandidates(frame::TextLine word, frame::TextLine ciphertext);

}  // namespace cribscan

#endif  // CRIBSCAN_KEY_CANDIDATES_H_
