// The periods of a short key candidate, all at once: eight codes in vector
// lanes where the build targets SSE2, with its plain twin beside it.

#ifndef CRIBSCAN_SCREENING_KERNEL_H_
#define CRIBSCAN_SCREENING_KERNEL_H_

#include "frame/text.h"

namespace cribscan {

// The entries this serves: at most this many codes.
inline constexpr std::size_t kShortEntry = 8;

// Which of the periods 2 to 7 `entry` (at most kShortEntry codes) repeats
// with, as IsPeriodic says, as bits 0 to 5.
unsigned ShortPeriods(frame::TextView entry);

namespace scalar {  // the plain twin: built everywhere, the tests' reference
unsigned ShortPeriods(frame::TextView entry);
}  // namespace scalar

}  // namespace cribscan

#endif  // CRIBSCAN_SCREENING_KERNEL_H_
