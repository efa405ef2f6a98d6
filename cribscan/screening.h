// The key-length screening of cribscan's candidates.

#ifndef CRIBSCAN_SCREENING_H_
#define CRIBSCAN_SCREENING_H_

#include <cstdint>

#include "frame/text.h"

namespace cribscan {

// Whether `s` repeats with period `n`: every code equals the one n places
// further on, compared as whole codes. True when `s` is shorter than `n`
// and for every n of 0 or less.
bool IsPeriodic(std::int32_t n, frame::TextView s);

}  // namespace cribscan

#endif  // CRIBSCAN_SCREENING_H_
