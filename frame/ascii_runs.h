// Bulk helpers for runs of ASCII bytes and codes, the common case of every
// console line: 16 at a time where the build targets SSE2.

#ifndef FRAME_ASCII_RUNS_H_
#define FRAME_ASCII_RUNS_H_

#include <cstddef>

#include "frame/text.h"

namespace frame {

// The offset of the first byte equal to `a`, `b` or `c` in `bytes`, or
// `size`.
std::size_t FindAny(const char* bytes, std::size_t size, char a, char b,
                    char c);

// Widens the leading run of bytes below 128 into `out`; returns its length.
std::size_t WidenAsciiRun(const unsigned char* bytes, std::size_t size,
                          CharCode* out);

// Narrows the leading run of codes below 128 into `out`; returns its length.
std::size_t NarrowAsciiRun(const CharCode* codes, std::size_t size,
                           unsigned char* out);

namespace scalar {  // the plain twins: built everywhere, the tests' reference

std::size_t FindAny(const char* bytes, std::size_t size, char a, char b,
                    char c);
std::size_t WidenAsciiRun(const unsigned char* bytes, std::size_t size,
                          CharCode* out);
std::size_t NarrowAsciiRun(const CharCode* codes, std::size_t size,
                           unsigned char* out);

}  // namespace scalar

}  // namespace frame

#endif  // FRAME_ASCII_RUNS_H_
