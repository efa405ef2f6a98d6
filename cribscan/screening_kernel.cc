#include "cribscan/screening_kernel.h"

#include <cstdint>
#include <cstring>

#include "cribscan/screening.h"
#include "frame/cpu.h"
#include "frame/sse2.h"

namespace cribscan {

namespace scalar {

unsigned ShortPeriods(frame::TextView entry) {
  unsigned periods = 0;
  for (std::int32_t n = 2; n <= 7; ++n)
    periods |= static_cast<unsigned>(IsPeriodic(n, entry)) << (n - 2);
  return periods;
}

}  // namespace scalar

#if FRAME_HAS_SSE2

namespace {

// Whether the first `size` of eight codes repeat with period n: each code
// is compared with the one n places on, all at once, and the comparisons
// of codes that have one n places on within the entry count.
template <unsigned n>
unsigned RepeatsWith(__m128i codes, unsigned size) {
  const __m128i on = _mm_srli_si128(codes, 2 * n);
  const auto equal =
      static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(codes, on)));
  // Two mask bits a code.
  const unsigned compared = size > n ? (1u << 2 * (size - n)) - 1 : 0;
  return (equal & compared) == compared;
}

}  // namespace

unsigned ShortPeriods(frame::TextView entry) {
  const auto size = static_cast<unsigned>(entry.size());
  __m128i codes;
  if (size == kShortEntry) {  // the usual case: the codes as they lie
    codes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(entry.data()));
  } else {
    frame::CharCode padded[kShortEntry] = {};
    std::memcpy(padded, entry.data(), size * sizeof(frame::CharCode));
    codes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(padded));
  }
  return RepeatsWith<2>(codes, size) | RepeatsWith<3>(codes, size) << 1 |
         RepeatsWith<4>(codes, size) << 2 | RepeatsWith<5>(codes, size) << 3 |
         RepeatsWith<6>(codes, size) << 4 | RepeatsWith<7>(codes, size) << 5;
}

#else

unsigned ShortPeriods(frame::TextView entry) {
  return scalar::ShortPeriods(entry);
}

#endif

}  // namespace cribscan
