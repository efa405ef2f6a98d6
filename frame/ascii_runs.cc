#include "frame/ascii_runs.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace frame {

std::size_t FindAny(const char* bytes, std::size_t size, char a, char b,
                    char c) {
  std::size_t i = 0;
#ifdef __SSE2__
  const __m128i want_a = _mm_set1_epi8(a), want_b = _mm_set1_epi8(b),
                want_c = _mm_set1_epi8(c);
  for (; i + 16 <= size; i += 16) {
    const __m128i block =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
    const int hits = _mm_movemask_epi8(
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(block, want_a),
                                  _mm_cmpeq_epi8(block, want_b)),
                     _mm_cmpeq_epi8(block, want_c)));
    if (hits != 0) {
      return i + static_cast<std::size_t>(
                     __builtin_ctz(static_cast<unsigned>(hits)));
    }
  }
#endif
  for (; i < size; ++i) {
    if (bytes[i] == a || bytes[i] == b || bytes[i] == c)
      return i;
  }
  return size;
}

std::size_t WidenAsciiRun(const unsigned char* bytes, std::size_t size,
                          CharCode* out) {
  std::size_t i = 0;
#ifdef __SSE2__
  const __m128i zero = _mm_setzero_si128();
  for (; i + 16 <= size; i += 16) {
    const __m128i block =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
    if (_mm_movemask_epi8(block) != 0)
      break;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                     _mm_unpacklo_epi8(block, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 8),
                     _mm_unpackhi_epi8(block, zero));
  }
#endif
  for (; i < size && bytes[i] < 0x80; ++i) {
    out[i] = bytes[i];
  }
  return i;
}

std::size_t NarrowAsciiRun(const CharCode* codes, std::size_t size,
                           unsigned char* out) {
  std::size_t i = 0;
#ifdef __SSE2__
  const __m128i high = _mm_set1_epi16(static_cast<short>(0xFF80));
  const __m128i zero = _mm_setzero_si128();
  for (; i + 16 <= size; i += 16) {
    const __m128i low_half =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(codes + i));
    const __m128i high_half =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(codes + i + 8));
    const __m128i above =
        _mm_and_si128(_mm_or_si128(low_half, high_half), high);
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(above, zero)) != 0xFFFF)
      break;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                     _mm_packus_epi16(low_half, high_half));
  }
#endif
  for (; i < size && codes[i] < 0x80; ++i) {
    out[i] = static_cast<unsigned char>(codes[i]);
  }
  return i;
}

}  // namespace frame
