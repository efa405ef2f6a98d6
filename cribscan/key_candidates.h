// Key candidates from a probable word, and the list type that holds them.

#ifndef CRIBSCAN_KEY_CANDIDATES_H_
#define CRIBSCAN_KEY_CANDIDATES_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "frame/text.h"

namespace cribscan {

// An ordered list of text entries indexed from 0 that keeps duplicates and
// empty entries. Entries lie back to back in one buffer of codes with an end
// offset each. Copies, and lists made with AppendFrom, share that buffer
// until one of them appends text of its own.
class StringList {
 public:
  std::size_t Count() const { return count_; }

  // The entry at `index` (below Count()); valid until the list changes.
  frame::TextView operator[](std::size_t index) const;

  void Append(frame::TextView entry);

  // Appends entry `index` of `source`. When it directly follows this list's
  // last entry in a shared buffer, or this list is empty, nothing is copied.
  void AppendFrom(const StringList& source, std::size_t index);

  // Makes room for `entries` more entries holding `codes` codes in all.
  void Reserve(std::size_t entries, std::size_t codes);

  // Appends an entry of `length` codes and returns them to be filled in.
  frame::CharCode* AppendEntry(std::size_t length);

 private:
  struct Storage {
    std::vector<frame::CharCode> codes;
    // Low 32 bits of each entry's end offset; `wraps` lists the entries
    // whose end passed another multiple of 2^32, in order.
    std::vector<std::uint32_t> ends;
    std::vector<std::size_t> wraps;

    std::size_t End(std::size_t entry) const;
    void PushEnd();
  };

  // Gives this list a buffer of its own that ends with its last entry.
  void OwnStorage();

  std::shared_ptr<Storage> storage_;
  std::size_t first_ = 0;  // the storage entry that is entry 0 here
  std::size_t count_ = 0;
};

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
