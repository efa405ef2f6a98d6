#include "cribscan/screening.h"

namespace cribscan {

bool IsPeriodic(std::int32_t n, frame::TextView s) {
  if (n <= 0 || s.size() < static_cast<std::size_t>(n)) return true;
  const std::size_t period = static_cast<std::size_t>(n);
  for (std::size_t x = 0; x + period < s.size(); ++x) {
    if (s[x] != s[x + period]) return false;
  }
  return true;
}

}  // namespace cribscan
