/*
 * Finds bytes and converts between bytes and 16-bit codes for as long as they are ASCII. With SSE2
 * each function works through whole groups of 16, stops at the first group that holds a hit or a
 * code of 128 or more, and adds the plain twin's count for what is left to its own offset. Without
 * SSE2 the plain twins do all the work. In both conversions a value is tested before it is stored,
 * so nothing is written to the output past the length returned.
 */
#include "frame/ascii_runs.h"

#include <bit>
#include <cstdint>

#include "frame/cpu.h"
#include "frame/sse2.h"

namespace frame {

namespace scalar {

std::size_t FindAny(const char* bytes, std::size_t size, char a, char b,
                    char c) {
  for (std::size_t i = 0; i < size; ++i) {
    if (bytes[i] == a || bytes[i] == b || bytes[i] == c)
      return i;
  }
  return size;
}

std::size_t WidenAsciiRun(const unsigned char* bytes, std::size_t size,
                          CharCode* out) {
  std::size_t i = 0;
  for (; i < size && bytes[i] < 0x80; ++i)
    out[i] = bytes[i];
  return i;
}

std::size_t NarrowAsciiRun(const CharCode* codes, std::size_t size,
                           unsigned char* out) {
  std::size_t i = 0;
  for (; i < size && codes[i] < 0x80; ++i)
    out[i] = static_cast<unsigned char>(codes[i]);
  return i;
}

}  // namespace scalar

#if FRAME_HAS_SSE2

// Whole groups of 16 in vector lanes; the plain twin takes the rest from the
// first group that it must look at a byte at a time.

std::size_t FindAny(const char* bytes, std::size_t size, char a, char b,
                    char c) {
  // As signed bytes, SSE2's own and those of its forms where char is
  // unsigned.
  const __m128i want_a = _mm_set1_epi8(static_cast<std::int8_t>(a)),
                want_b = _mm_set1_epi8(static_cast<std::int8_t>(b)),
                want_c = _mm_set1_epi8(static_cast<std::int8_t>(c));
  std::size_t i = 0;
  // A group is loaded only when all 16 bytes lie within size, so nothing past the end is read.
  for (; i + 16 <= size; i += 16) {
    const __m128i group =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
    const int hits = _mm_movemask_epi8(
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(group, want_a),
                                  _mm_cmpeq_epi8(group, want_b)),
                     _mm_cmpeq_epi8(group, want_c)));
    if (hits != 0) {
      // Bit k of the mask stands for byte k, so the lowest set bit is the first hit: hits at bytes
      // 3 and 9 give 0x208, and 3 is returned on top of i.
      return i + static_cast<std::size_t>(
                     std::countr_zero(static_cast<unsigned>(hits)));
    }
  }
  // With no hit in the rest the twin returns size - i, which makes the sum size, the answer for
  // not found.
  return i + scalar::FindAny(bytes + i, size - i, a, b, c);
}

std::size_t WidenAsciiRun(const unsigned char* bytes, std::size_t size,
                          CharCode* out) {
  const __m128i zero = _mm_setzero_si128();
  std::size_t i = 0;
  for (; i + 16 <= size; i += 16) {
    const __m128i group =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
    // The mask collects the top bit of each byte, which is set just for values from 0x80 up.
    if (_mm_movemask_epi8(group) != 0)
      break;
    // Interleaving with zero bytes puts a zero above each byte, so 0x41 becomes the code 0x0041;
    // the low eight bytes go first, the high eight after them.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                     _mm_unpacklo_epi8(group, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 8),
                     _mm_unpackhi_epi8(group, zero));
  }
  return i + scalar::WidenAsciiRun(bytes + i, size - i, out + i);
}

std::size_t NarrowAsciiRun(const CharCode* codes, std::size_t size,
                           unsigned char* out) {
  // The bits that no code below 128 has set. They must be tested before packing, which saturates:
  // 0x0141 would come out as 0xFF, and 0xFF41, negative as a signed lane, as 0.
  const __m128i high = _mm_set1_epi16(static_cast<short>(0xFF80));
  const __m128i zero = _mm_setzero_si128();
  std::size_t i = 0;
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
  // Eight more, for the short texts of a report.
  if (i + 8 <= size) {
    // This also runs after the loop broke off: with the first wide code at place 10 of a group,
    // these eight still pass, the plain twin takes two more, and the result is i + 10.
    const __m128i eight =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(codes + i));
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(eight, high), zero)) ==
        0xFFFF) {
      // Stores just the low eight bytes of the packed register, as out need not have room for
      // sixteen.
      _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i),
                       _mm_packus_epi16(eight, eight));
      i += 8;
    }
  }
  return i + scalar::NarrowAsciiRun(codes + i, size - i, out + i);
}

#else

std::size_t FindAny(const char* bytes, std::size_t size, char a, char b,
                    char c) {
  return scalar::FindAny(bytes, size, a, b, c);
}

std::size_t WidenAsciiRun(const unsigned char* bytes, std::size_t size,
                          CharCode* out) {
  return scalar::WidenAsciiRun(bytes, size, out);
}

std::size_t NarrowAsciiRun(const CharCode* codes, std::size_t size,
                           unsigned char* out) {
  return scalar::NarrowAsciiRun(codes, size, out);
}

#endif

}  // namespace frame
