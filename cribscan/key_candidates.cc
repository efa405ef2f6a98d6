#include "cribscan/key_candidates.h"

#include <algorithm>
#include <vector>

#include "cribscan/key_candidates_kernel.h"

namespace cribscan {

void StringList::Append(frame::TextView entry) {
  if (ends_.empty() &&
      (uniform_count_ == 0 || entry.size() == uniform_length_)) {
    uniform_length_ = entry.size();
    ++uniform_count_;
  } else {
    ends_.push_back(codes_.size() + entry.size());
  }
  codes_.append(entry);
}

void StringList::Visit(std::span<const std::size_t> indexes, EntryVisit visit,
                       void* context) const {
  // All of them are asked of the memory first, so that their cache misses
  // overlap rather than come one after another.
  for (const std::size_t v : indexes)
    __builtin_prefetch(codes_.data() + Begin(v));
  for (const std::size_t v : indexes)
    visit(context, v, (*this)[v]);
}

StringList KeyCandidates(frame::TextLine word, frame::TextLine ciphertext) {
  const std::size_t m = word.size();
  const std::size_t length = ciphertext.size();
  std::vector<std::uint8_t> w(m);
  frame::GrowingArray<std::uint8_t> low_bytes;  // every one set below
  std::uint8_t* const t = low_bytes.AppendUninitialized(length);
  for (std::size_t j = 0; j < m; ++j) {
    w[j] = static_cast<std::uint8_t>(frame::ToLowerAscii(word[j]));
  }
  for (std::size_t i = 0; i < length; ++i) {
    t[i] = static_cast<std::uint8_t>(frame::ToLowerAscii(ciphertext[i]));
  }
  frame::TextLine().swap(ciphertext);  // only its low bytes are needed now

  // Full-length candidates where the word fits, then one code fewer each.
  StringList list;
  const auto size_at = [m, length](std::size_t i) {
    return std::min(m, length - i);
  };
  frame::CharCode* out = list.AppendEntries(length, size_at);
  WriteCandidates(t, length, w.data(), m, out);
  return list;
}

}  // namespace cribscan
