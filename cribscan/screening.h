// The key-length screening of cribscan's candidates.

#ifndef CRIBSCAN_SCREENING_H_
#define CRIBSCAN_SCREENING_H_

#include <cstdint>

#include "frame/text.h"

namespace cribscan {

// Whether `s` repeats with period `n`: every code equals the one n places
// further on, compared as whole codes. True when `s` is shorter than `n`
// and for every n of 0 or less.
// Inline: the report asks it of every kept candidate for every key length.
inline bool IsPeriodic(std::int32_t n, frame::TextView s) {
  if (n <= 0 || s.size() < static_cast<std::size_t>(n))
    return true;
  const std::size_t period = static_cast<std::size_t>(n);
  for (std::size_t x = 0; x + period < s.size(); ++x) {
    if (s[x] != s[x + period])
      return false;
  }
  return true;
}

}  // namespace cribscan

#endif  // CRIBSCAN_SCREENING_H_
