/*
 * Turns lines ended by LF into lines ended by CR LF, up to the first empty one, with memchr and
 * memcpy or in 16-byte groups. Both ways count only whole lines, though the SSE2 loop also stores
 * the start of an unfinished one.
 */
#include "frame/line_copy.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "frame/cpu.h"
#include "frame/sse2.h"

namespace frame {

namespace scalar {

CopiedLines CopyLines(const char* bytes, std::size_t size, char* out) {
  CopiedLines copied{0, 0, false};
  for (;;) {
    const char* line = bytes + copied.taken;
    const void* lf = std::memchr(line, '\n', size - copied.taken);
    if (lf == nullptr)
      return copied;
    const auto length =
        static_cast<std::size_t>(static_cast<const char*>(lf) - line);
    // The LF is counted before the test for an empty line, so "ab\n\n" gives 4 taken and 4
    // written.
    copied.taken += length + 1;
    if (length == 0) {
      copied.empty_line = true;
      return copied;
    }
    std::memcpy(out + copied.written, line, length);
    out[copied.written + length] = '\r';
    out[copied.written + length + 1] = '\n';
    copied.written += length + 2;
  }
}

}  // namespace scalar

#if FRAME_HAS_SSE2

// Groups of 16 bytes are stored as they are, each store overwriting what
// the one before wrote past its segment, and a CR goes in before each LF.
CopiedLines CopyLines(const char* bytes, std::size_t size, char* out) {
  const char* line = bytes;  // where the next line starts
  const char* const end = bytes + size;
  char* const out_start = out;
  char* held = out;  // the end of the last whole line
  const __m128i lf = _mm_set1_epi8('\n');
  bool empty_line = false;
  for (const char* p = bytes; p < end && !empty_line; p += 16) {
    const auto valid =
        static_cast<unsigned>(std::min<std::ptrdiff_t>(end - p, 16));
    const __m128i group = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    // Bytes past the input may happen to be LFs, so only the low bits count: with 5 bytes left the
    // mask is 0x1F.
    auto breaks =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(group, lf))) &
        ((1u << valid) - 1);
    const char* segment = p;
    while (breaks != 0) {
      const char* line_end = p + std::countr_zero(breaks);
      breaks &= breaks - 1;
      // Compared with the line's start, not the segment's: an LF that opens a group may end a line
      // begun in an earlier group.
      if (line_end == line) {
        empty_line = true;
        line = line_end + 1;
        break;
      }
      _mm_storeu_si128(
          reinterpret_cast<__m128i*>(out),
          _mm_loadu_si128(reinterpret_cast<const __m128i*>(segment)));
      out += line_end - segment;
      *out++ = '\r';
      *out++ = '\n';
      held = out;
      segment = line = line_end + 1;
    }
    // The segment may start right at the end of the input, so this load can reach 16 bytes past
    // it.
    if (!empty_line) {
      _mm_storeu_si128(
          reinterpret_cast<__m128i*>(out),
          _mm_loadu_si128(reinterpret_cast<const __m128i*>(segment)));
      // Moves past the unfinished line's bytes but leaves `held` behind: "ab\ncd" stores 6 bytes,
      // yet returns 3 taken and 4 written.
      out += p + valid - segment;
    }
  }
  return {static_cast<std::size_t>(line - bytes),
          static_cast<std::size_t>(held - out_start), empty_line};
}

#else

CopiedLines CopyLines(const char* bytes, std::size_t size, char* out) {
  return scalar::CopyLines(bytes, size, out);
}

#endif

}  // namespace frame
