// The key-length screening of cribscan's candidates.

#ifndef CRIBSCAN_SCREENING_H_
#define CRIBSCAN_SCREENING_H_

#include <cstdint>
#include <cstring>

#include "cribscan/key_candidates.h"
#include "cribscan/short_periods.h"
#include "frame/large_blocks.h"
#include "frame/text.h"

namespace cribscan {

// Whether `s` repeats with period `n`: every code equals the one n places
// further on, compared as whole codes. True when `s` is shorter than `n`
// and for every n of 0 or less.
// Inline: the report asks it of every kept candidate for every key length.
inline bool IsPeriodic(std::int64_t n, frame::TextView s) {
  if (n <= 0 || s.size() < static_cast<std::uint64_t>(n))
    return true;
  const std::size_t period = static_cast<std::size_t>(n);
  for (std::size_t x = 0; x + period < s.size(); ++x) {
    if (s[x] != s[x + period])
      return false;
  }
  return true;
}

// Which periods from 2 to a longest one each of a list's entries repeats
// with, so that the entries need to be read only once for all periods.
class PeriodTable {
 public:
  // The table of `entries`, each added to it in order as it is appended
  // there; `expected_count`: how many are likely to be. `entries` must
  // outlive the table.
  PeriodTable(const StringList& entries, std::int64_t longest_period,
              std::size_t expected_count);

  // Notes the periods of the next entry.
  void Add(frame::TextView entry) {
    ++count_;
    if (stride_ == 0)
      return;
    std::uint8_t* row = bits_.AppendUninitialized(stride_);
    if (short_mask_ != 0 && entry.size() <= kShortEntry) {  // the usual case
      *row = static_cast<std::uint8_t>(ShortPeriods(entry) & short_mask_);
      return;
    }
    MarkPeriods(entry, row);
  }

  // Calls `found(v, entry)` for each entry v, in order, with
  // IsPeriodic(n, entry); n is from 2 to the longest period.
  template <typename Found>
  void ForEachWithPeriod(std::int64_t n, Found found) const {
    // The entries found lie scattered over a list too long for the cache:
    // they are fetched a batch ahead of being read.
    constexpr std::size_t kBatch = 32;
    std::size_t batch[kBatch];
    std::size_t batched = 0;
    const auto flush = [&] {
      for (std::size_t k = 0; k < batched; ++k)
        found(batch[k], entries_[batch[k]]);
      batched = 0;
    };
    const auto take = [&](std::size_t v) {
      entries_.PrefetchCodes(v);
      batch[batched++] = v;
      if (batched == kBatch)
        flush();
    };
    const std::size_t bit = static_cast<std::size_t>(n - 2);
    const std::uint8_t* at = bits_.data() + bit / 8;
    const auto mask = static_cast<std::uint8_t>(1u << bit % 8);
    std::size_t v = 0;
    if (stride_ == 1) {  // the usual case: skip eight entries at a time
      const std::uint64_t masks = 0x0101010101010101u * mask;
      for (; v + 8 <= count_; v += 8) {
        std::uint64_t eight;
        std::memcpy(&eight, at + v, sizeof eight);
        if ((eight & masks) == 0)
          continue;
        for (std::size_t k = v; k < v + 8; ++k) {
          if (at[k] & mask)
            take(k);
        }
      }
    }
    for (; v < count_; ++v) {
      if (at[v * stride_] & mask)
        take(v);
    }
    flush();
  }

 private:
  // Sets the row's bits, every one of them.
  void MarkPeriods(frame::TextView entry, std::uint8_t* row) const;

  std::size_t longest_;
  std::size_t stride_;  // bytes of bits per entry
  // The row's bits in use when the longest period is at most 7, else 0.
  unsigned short_mask_;
  const StringList& entries_;
  std::size_t count_ = 0;
  frame::BlockArray<std::uint8_t> bits_;
};

}  // namespace cribscan

#endif  // CRIBSCAN_SCREENING_H_
