#include "cribscan/key_candidates.h"

#include <utility>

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

LaidWord::LaidWord(frame::TextView word, frame::TextLine ciphertext)
    : w_(word.size()) {
  for (std::size_t j = 0; j < word.size(); ++j)
    w_[j] = static_cast<std::uint8_t>(frame::ToLowerAscii(word[j]));
  std::uint8_t* const t = t_.AppendUninitialized(ciphertext.size());
  for (std::size_t i = 0; i < ciphertext.size(); ++i)
    t[i] = static_cast<std::uint8_t>(frame::ToLowerAscii(ciphertext[i]));
}

void LaidWord::Write(std::size_t first, std::size_t count,
                     frame::CharCode* out) const {
  WriteCandidates(t_.data() + first, t_.size() - first, count, w_.data(),
                  w_.size(), out);
}

// Both lines are taken as values, as the caller's are left as they were.
// NOLINTNEXTLINE(performance-unnecessary-value-param)
StringList KeyCandidates(frame::TextLine word, frame::TextLine ciphertext) {
  const LaidWord laid(word, std::move(ciphertext));
  // Full-length candidates where the word fits, then one code fewer each.
  StringList list;
  frame::CharCode* out = list.AppendEntries(
      laid.Positions(), [&laid](std::size_t v) { return laid.SizeAt(v); });
  laid.Write(0, laid.Positions(), out);
  return list;
}

}  // namespace cribscan
