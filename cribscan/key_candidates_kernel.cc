#include "cribscan/key_candidates_kernel.h"

#include <algorithm>
#include <vector>

#include "frame/cpu.h"
#include "frame/sse2.h"

namespace cribscan {

namespace {

int KeyDifference(std::uint8_t c, std::uint8_t p) {
  // NOLINTNEXTLINE(bugprone-signed-char-misuse): the signed byte is meant
  int d = static_cast<std::int8_t>(static_cast<std::uint8_t>(c - p));
  // Branch-free: at most one of the two corrections applies.
  d += 26 * (d < 0) - 26 * (d > 25);
  return d;
}

#if FRAME_HAS_SSE2
constexpr std::size_t kLanes = 16;

// How many codes the candidates at the first `count` positions have: m
// each where the whole word fits, one fewer each after that.
std::size_t CandidateCodes(std::size_t length, std::size_t count,
                           std::size_t m) {
  const std::size_t whole = length >= m ? std::min(count, length - m + 1) : 0;
  const std::size_t shorter = count - whole;
  // Position i of them has length - i codes: from length - whole down.
  return whole * m + shorter * (length - whole) - shorter * (shorter - 1) / 2;
}

// KeyDifference in byte lanes: no step can leave the signed byte range.
__m128i KeyDifferences(__m128i c, __m128i p) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i correction = _mm_set1_epi8(26);
  __m128i d = _mm_sub_epi8(c, p);
  d = _mm_add_epi8(d, _mm_and_si128(_mm_cmplt_epi8(d, zero), correction));
  return _mm_sub_epi8(
      d, _mm_and_si128(_mm_cmpgt_epi8(d, _mm_set1_epi8(25)), correction));
}

// The key letters of the first and the last eight differences.
__m128i LowLetters(__m128i d) {
  return _mm_add_epi16(
      _mm_unpacklo_epi8(d, _mm_cmplt_epi8(d, _mm_setzero_si128())),
      _mm_set1_epi16('a'));
}
__m128i HighLetters(__m128i d) {
  return _mm_add_epi16(
      _mm_unpackhi_epi8(d, _mm_cmplt_epi8(d, _mm_setzero_si128())),
      _mm_set1_epi16('a'));
}
#endif

#if FRAME_HAS_SSE2
void KeyLetters(const std::uint8_t* c, const std::uint8_t* p,
                frame::CharCode* out) {
  const __m128i d =
      KeyDifferences(_mm_loadu_si128(reinterpret_cast<const __m128i*>(c)),
                     _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), LowLetters(d));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), HighLetters(d));
}
#endif

}  // namespace

frame::CharCode KeyLetter(frame::CharCode c, frame::CharCode p) {
  return static_cast<frame::CharCode>(
      'a' + KeyDifference(static_cast<std::uint8_t>(c),
                          static_cast<std::uint8_t>(p)));
}

namespace scalar {

void WriteCandidates(const std::uint8_t* t, std::size_t length,
                     std::size_t count, const std::uint8_t* w, std::size_t m,
                     frame::CharCode* out) {
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t size = std::min(m, length - i);
    for (std::size_t k = 0; k < size; ++k)
      out[k] =
          static_cast<frame::CharCode>('a' + KeyDifference(t[i + k], w[k]));
    out += size;
  }
}

}  // namespace scalar

#if FRAME_HAS_SSE2

void WriteCandidates(const std::uint8_t* t, std::size_t length,
                     std::size_t count, const std::uint8_t* w, std::size_t m,
                     frame::CharCode* out) {
  const auto size_at = [m, length](std::size_t i) {
    return std::min(m, length - i);
  };
  // The word's low bytes in fixed-width pieces, padded, so that every group
  // is made the same way.
  const std::size_t pieces = (m + kLanes - 1) / kLanes;
  std::vector<std::uint8_t> padded(w, w + m);
  padded.resize(pieces * kLanes, 0);
  // No store goes past the last candidate's end.
  const frame::CharCode* const room_end =
      out + CandidateCodes(length, count, m);
  std::size_t i = 0;
  if (m >= 1 && m <= 8) {
    // A word of at most eight letters: two candidates from one group, the
    // second stored over the first one's unused lanes.
    std::uint8_t twice[kLanes] = {};
    std::copy(w, w + m, twice);
    std::copy(w, w + m, twice + 8);
    const __m128i word_bytes =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(twice));
    // Its stores past the second end land on the entries after it.
    for (; i + 9 <= length && i + 2 <= count && out + m + 8 <= room_end;
         i += 2) {
      const __m128i c = _mm_unpacklo_epi64(
          _mm_loadl_epi64(reinterpret_cast<const __m128i*>(t + i)),
          _mm_loadl_epi64(reinterpret_cast<const __m128i*>(t + i + 1)));
      const __m128i d = KeyDifferences(c, word_bytes);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out), LowLetters(d));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + m), HighLetters(d));
      out += 2 * m;
    }
  }
  for (; i < count; ++i) {
    const std::size_t size = size_at(i);
    // A group's codes past the entry's end belong to the entries after it,
    // which are made later and overwrite them.
    for (std::size_t j = 0; j < size; j += kLanes) {
      if (i + j + kLanes <= length && out + j + kLanes <= room_end) {
        KeyLetters(t + i + j, padded.data() + j, out + j);
      } else {
        for (std::size_t k = j; k < size; ++k) {
          out[k] =
              static_cast<frame::CharCode>('a' + KeyDifference(t[i + k], w[k]));
        }
      }
    }
    out += size;
  }
}

#else

void WriteCandidates(const std::uint8_t* t, std::size_t length,
                     std::size_t count, const std::uint8_t* w, std::size_t m,
                     frame::CharCode* out) {
  scalar::WriteCandidates(t, length, count, w, m, out);
}

#endif

}  // namespace cribscan
