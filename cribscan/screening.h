// The key-length screening of cribscan's candidates.

#ifndef CRIBSCAN_SCREENING_H_
#define CRIBSCAN_SCREENING_H_

#include <cstddef>
#include <cstdint>

#include "cribscan/screening_kernel.h"
#include "frame/growing_array.h"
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

// What a walk over the entries with a period calls for each of them: with
// the context it was given and the entry's number.
using NumberVisit = void (*)(void* context, std::size_t number);

// Which periods from 2 to a longest one each of a run of entries repeats
// with, so that the entries need to be made or read only once for all
// periods.
class PeriodTable {
 public:
  // The table of entries added to it in order; `expected_count`: how many
  // are likely to be.
  PeriodTable(std::int64_t longest_period, std::size_t expected_count);

  // Notes the periods of the next entry.
  void Add(frame::TextView entry) {
    ++count_;
    if (stride_ == 0)
      return;
    std::uint8_t* row = bits_.AppendUninitialized(stride_);
    // The usual case, a word of at most eight letters: all of an entry's
    // periods from one kernel call rather than a look at each period.
    if (short_mask_ != 0 && entry.size() <= kShortEntry) {
      *row = static_cast<std::uint8_t>(ShortPeriods(entry) & short_mask_);
      return;
    }
    MarkPeriods(entry, row);
  }

  // Calls `found(context, v)` for each entry v, in the order added, with
  // IsPeriodic(n, entry); n is from 2 to the longest period.
  void ForEachWithPeriod(std::int64_t n, NumberVisit found,
                         void* context) const;

 private:
  // Sets the row's bits, every one of them.
  void MarkPeriods(frame::TextView entry, std::uint8_t* row) const;

  std::size_t longest_;
  std::size_t stride_;  // bytes of bits per entry
  // The row's bits in use when the longest period is at most 7, else 0.
  unsigned short_mask_;
  std::size_t count_ = 0;
  frame::GrowingArray<std::uint8_t> bits_;
};

}  // namespace cribscan

#endif  // CRIBSCAN_SCREENING_H_
