// Copying whole lines of input with CR LF for each LF, the way held text
// keeps them: 16 bytes at a time where the build targets SSE2.

#ifndef FRAME_LINE_COPY_H_
#define FRAME_LINE_COPY_H_

#include <cstddef>

namespace frame {

// What CopyLines did.
struct CopiedLines {
  std::size_t taken;    // bytes of input used: whole lines, and their LFs
  std::size_t written;  // bytes of output that count
  bool empty_line;      // whether it stopped at an empty line, taken too
};

// Copies the whole lines at the start of `bytes`, where a line ends at an
// LF, to `out`, each followed by CR LF in place of its LF; an empty line
// ends the copy, and bytes after the last LF are left. `bytes` stays
// readable 16 bytes past `size`, and `out` has room for 2 * size + 16.
CopiedLines CopyLines(const char* bytes, std::size_t size, char* out);

namespace scalar {  // the plain twin: built everywhere, the tests' reference
CopiedLines CopyLines(const char* bytes, std::size_t size, char* out);
}  // namespace scalar

}  // namespace frame

#endif  // FRAME_LINE_COPY_H_
