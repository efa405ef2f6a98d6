#include "cribscan/key_candidates.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <algorithm>
#include <vector>

namespace cribscan {
namespace {

int KeyDifference(std::uint8_t c, std::uint8_t p) {
  int d = static_cast<std::int8_t>(static_cast<std::uint8_t>(c - p));
  // Branch-free: at most one of the two corrections applies.
  d += 26 * (d < 0) - 26 * (d > 25);
  return d;
}

constexpr std::size_t kLanes = 16;

#ifdef __SSE2__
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

void KeyLetters(const std::uint8_t* c, const std::uint8_t* p,
                frame::CharCode* out) {
#ifdef __SSE2__
  const __m128i d =
      KeyDifferences(_mm_loadu_si128(reinterpret_cast<const __m128i*>(c)),
                     _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), LowLetters(d));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), HighLetters(d));
#else
  for (std::size_t k = 0; k < kLanes; ++k) {
    out[k] = static_cast<frame::CharCode>('a' + KeyDifference(c[k], p[k]));
  }
#endif
}

}  // namespace

frame::CharCode KeyLetter(frame::CharCode c, frame::CharCode p) {
  return static_cast<frame::CharCode>(
      'a' + KeyDifference(static_cast<std::uint8_t>(c),
                          static_cast<std::uint8_t>(p)));
}

void StringList::Append(frame::TextView entry) {
  if (ends_.empty() &&
      (uniform_count_ == 0 || entry.size() == uniform_length_)) {
    uniform_length_ = entry.size();
    ++uniform_count_;
  } else {
    ends_.push_back(codes_.size() + entry.size());
  }
  codes_.append(entry);
}

StringList KeyCandidates(frame::TextLine word, frame::TextLine ciphertext) {
  const std::size_t m = word.size();
  const std::size_t length = ciphertext.size();
  std::vector<std::uint8_t> w(m);
  frame::BlockArray<std::uint8_t> low_bytes;  // every one set below
  std::uint8_t* const t = low_bytes.AppendUninitialized(length);
  for (std::size_t j = 0; j < m; ++j) {
    w[j] = static_cast<std::uint8_t>(frame::ToLowerAscii(word[j]));
  }
  for (std::size_t i = 0; i < length; ++i) {
    t[i] = static_cast<std::uint8_t>(frame::ToLowerAscii(ciphertext[i]));
  }
  frame::TextLine().swap(ciphertext);  // only its low bytes are needed now

  // Full-length candidates where the word fits, then one code fewer each.
  StringList list;
  const auto size_at = [m, length](std::size_t i) {
    return std::min(m, length - i);
  };
  // Whole blocks of key letters are stored as they are, the slack taking
  // what runs past the last entry.
  frame::CharCode* out = list.AppendEntries(length, size_at, kLanes);
  // The word's low bytes in fixed-width pieces, padded, so that every block
  // is made the same way.
  const std::size_t pieces = (m + kLanes - 1) / kLanes;
  std::vector<std::uint8_t> padded(pieces * kLanes, 0);
  std::copy(w.begin(), w.end(), padded.begin());
  std::size_t i = 0;
#ifdef __SSE2__
  if (m >= 1 && m <= 8) {
    // A word of at most eight letters: two candidates from one block, the
    // second stored over the first one's unused lanes.
    std::uint8_t twice[kLanes] = {};
    std::copy(w.begin(), w.end(), twice);
    std::copy(w.begin(), w.end(), twice + 8);
    const __m128i word_bytes =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(twice));
    for (; i + 9 <= length; i += 2) {
      const __m128i c = _mm_unpacklo_epi64(
          _mm_loadl_epi64(reinterpret_cast<const __m128i*>(t + i)),
          _mm_loadl_epi64(reinterpret_cast<const __m128i*>(t + i + 1)));
      const __m128i d = KeyDifferences(c, word_bytes);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out), LowLetters(d));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + m), HighLetters(d));
      out += 2 * m;
    }
  }
#endif
  for (; i < length; ++i) {
    const std::size_t size = size_at(i);
    // A block's codes past the entry's end belong to the entries after it,
    // which are made later and overwrite them.
    for (std::size_t j = 0; j < size; j += kLanes) {
      if (i + j + kLanes <= length) {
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
  return list;
}

}  // namespace cribscan
