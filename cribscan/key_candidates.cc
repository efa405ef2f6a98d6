#include "cribscan/key_candidates.h"

#include <algorithm>

namespace cribscan {
namespace {

constexpr int kShiftBits = 32;

int KeyDifference(std::uint8_t c, std::uint8_t p) {
  int d = static_cast<std::int8_t>(static_cast<std::uint8_t>(c - p));
  // Branch-free: at most one of the two corrections applies.
  d += 26 * (d < 0) - 26 * (d > 25);
  return d;
}

}  // namespace

frame::CharCode KeyLetter(frame::CharCode c, frame::CharCode p) {
  return static_cast<frame::CharCode>(
      'a' + KeyDifference(static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(p)));
}

std::size_t StringList::Storage::End(std::size_t entry) const {
  const std::size_t high = static_cast<std::size_t>(
      std::upper_bound(wraps.begin(), wraps.end(), entry) - wraps.begin());
  return high << kShiftBits | ends[entry];
}

void StringList::Storage::PushEnd() {
  const std::size_t end = codes.size();
  const std::size_t previous = ends.empty() ? 0 : End(ends.size() - 1);
  if (end >> kShiftBits != previous >> kShiftBits) {
    wraps.push_back(ends.size());
  }
  ends.push_back(static_cast<std::uint32_t>(end));
}

frame::TextView StringList::operator[](std::size_t index) const {
  const std::size_t entry = first_ + index;
  const std::size_t begin = entry == 0 ? 0 : storage_->End(entry - 1);
  return {storage_->codes.data() + begin, storage_->End(entry) - begin};
}

void StringList::OwnStorage() {
  if (storage_ && storage_.use_count() == 1 &&
      first_ + count_ == storage_->ends.size()) {
    return;
  }
  auto own = std::make_shared<Storage>();
  if (count_ > 0) {
    const std::size_t begin = first_ == 0 ? 0 : storage_->End(first_ - 1);
    const std::size_t end = storage_->End(first_ + count_ - 1);
    own->codes.reserve(end - begin);
    own->ends.reserve(count_);
    for (std::size_t i = 0; i < count_; ++i) {
      const frame::TextView entry = (*this)[i];
      own->codes.insert(own->codes.end(), entry.begin(), entry.end());
      own->PushEnd();
    }
  }
  storage_ = std::move(own);
  first_ = 0;
}

void StringList::Append(frame::TextView entry) {
  OwnStorage();
  storage_->codes.insert(storage_->codes.end(), entry.begin(), entry.end());
  storage_->PushEnd();
  ++count_;
}

void StringList::AppendFrom(const StringList& source, std::size_t index) {
  const std::size_t entry = source.first_ + index;
  if (count_ == 0) {
    storage_ = source.storage_;
    first_ = entry;
    count_ = 1;
  } else if (storage_ == source.storage_ && entry == first_ + count_) {
    ++count_;
  } else {
    Append(source[index]);
  }
}

void StringList::Reserve(std::size_t entries, std::size_t codes) {
  OwnStorage();
  storage_->codes.reserve(storage_->codes.size() + codes);
  storage_->ends.reserve(storage_->ends.size() + entries);
}

frame::CharCode* StringList::AppendEntry(std::size_t length) {
  OwnStorage();
  std::vector<frame::CharCode>& codes = storage_->codes;
  codes.resize(codes.size() + length);
  storage_->PushEnd();
  ++count_;
  return codes.data() + codes.size() - length;
}

StringList KeyCandidates(frame::TextLine word, frame::TextLine ciphertext) {
  const std::size_t m = word.size();
  const std::size_t length = ciphertext.size();
  std::vector<std::uint8_t> w(m), t(length);
  for (std::size_t j = 0; j < m; ++j) {
    w[j] = static_cast<std::uint8_t>(frame::ToLowerAscii(word[j]));
  }
  for (std::size_t i = 0; i < length; ++i) {
    t[i] = static_cast<std::uint8_t>(frame::ToLowerAscii(ciphertext[i]));
  }
  frame::TextLine().swap(ciphertext);  // only its low bytes are needed now

  // Full-length candidates where the word fits, then one code fewer each.
  const std::size_t full = length >= m ? length - m + 1 : 0;
  const std::size_t tail = length - full;
  StringList list;
  list.Reserve(length, full * m + tail * (tail + 1) / 2);
  for (std::size_t i = 0; i < length; ++i) {
    const std::size_t size = std::min(m, length - i);
    frame::CharCode* out = list.AppendEntry(size);
    const std::uint8_t* c = t.data() + i;
    for (std::size_t j = 0; j < size; ++j) {
      out[j] = static_cast<frame::CharCode>('a' + KeyDifference(c[j], w[j]));
    }
  }
  return list;
}

}  // namespace cribscan
