#include "cribscan/screening.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace cribscan {

PeriodTable::PeriodTable(std::int64_t longest_period,
                         std::size_t expected_count)
    : longest_(
          static_cast<std::size_t>(std::max(longest_period, std::int64_t{1}))),
      stride_(longest_period < 2 ? 0 : (longest_ - 2) / 8 + 1),
      short_mask_(longest_ <= 7 ? (1u << (longest_ - 1)) - 1 : 0) {
  bits_.reserve(frame::SizeProduct(expected_count, stride_));
}

void PeriodTable::ForEachWithPeriod(std::int64_t n, NumberVisit found,
                                    void* context) const {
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
          found(context, k);
      }
    }
  }
  for (; v < count_; ++v) {
    if (at[v * stride_] & mask)
      found(context, v);
  }
}

void PeriodTable::MarkPeriods(frame::TextView entry, std::uint8_t* row) const {
  std::fill_n(row, stride_, std::uint8_t{0});
  const auto mark = [row](std::size_t n) {
    row[(n - 2) / 8] |= static_cast<std::uint8_t>(1u << (n - 2) % 8);
  };
  // An entry no longer than the period repeats with it trivially.
  const std::size_t size = entry.size();
  const std::size_t checked = std::min(longest_, size - (size > 0));
  // First the periods whose first two comparisons hold, without a branch:
  // with random letters that rules out all but a few in a hundred entries,
  // where branching on each period would guess wrong too often.
  const frame::CharCode* s = entry.data();
  for (std::size_t first = 2; first <= checked; first += 64) {
    std::uint64_t maybe = 0;
    const std::size_t last = std::min(checked, first + 63);
    for (std::size_t n = first; n <= last; ++n) {
      // Where n is the last position, its one comparison decides.
      const bool second =
          (s[1] == s[std::min(n + 1, size - 1)]) | (n + 1 >= size);
      maybe |= static_cast<std::uint64_t>((s[0] == s[n]) & second)
               << (n - first);
    }
    while (maybe != 0) {
      const std::size_t n =
          first + static_cast<std::size_t>(std::countr_zero(maybe));
      maybe &= maybe - 1;
      if (IsPeriodic(static_cast<std::int64_t>(n), entry))
        mark(n);
    }
  }
  for (std::size_t n = std::max(checked + 1, std::size_t{2}); n <= longest_;
       ++n) {
    mark(n);
  }
}

}  // namespace cribscan
