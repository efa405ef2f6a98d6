// Line input and output on the console: standard input and output as bytes
// through the byte code page, lines ended by CR LF on output.

#ifndef FRAME_CONSOLE_H_
#define FRAME_CONSOLE_H_

#include <cstdint>

#include "frame/ascii_pieces.h"
#include "frame/code_page.h"
#include "frame/host.h"
#include "frame/large_blocks.h"
#include "frame/text.h"

namespace frame {

// The output buffer; for a disk file or a pipe, output leaves in writes of
// this size and at the end.
inline constexpr std::size_t kOutputBufferSize = 64 * 1024;

// Puts the console in its start-up state on `host` and `code_page`: both
// streams closed, nothing pending, both buffers empty. Both must outlive
// every later console call.
void InstallConsole(Host& host, const CodePage& code_page);

// The code page the console was installed with.
const CodePage& ConsoleCodePage();

// The next line of standard input without its line break. LF or CR LF ends
// a line, a CR not followed by LF is dropped, and byte 26 ends the line and
// drops the rest of its input line. At the end of input it returns what it
// collected, possibly nothing, and raises nothing. Raises EInOutError when
// standard input cannot be opened (104) or a read fails.
TextLine ReadLine();

// ReadLine, with the line appended to `text` rather than returned; on a
// failure `text` is left as it was.
void ReadLineInto(TextLine& text);

// ReadLine's line as the bytes it came in, appended to `bytes`, for text
// held long before it is used: decoding them with ConsoleCodePage gives
// the line's codes. On a failure `bytes` is left as it was.
void ReadLineBytesInto(BlockArray<char>& bytes);

// ReadLineBytesInto line after line up to the first empty one, or the end
// of input, with CR LF after each line: a text that an empty line ends.
void ReadLinesBytesUntilEmpty(BlockArray<char>& bytes);

namespace internal {

// The output buffer, seen here so that WriteLine can put a line of ASCII
// straight in without a call.
struct OutputBuffer {
  std::size_t used = 0;
  // Whether lines may go straight in: the output is open, not a terminal
  // (which sees each line at once), and nothing has failed.
  bool straight_in = false;
  char bytes[kOutputBufferSize];
};
inline OutputBuffer output;

// For putting a piece of a line straight into the output buffer: the most
// bytes it can take, and the putting, which notes in `ascii` whether every
// code was below 128.
inline std::size_t MostBytes(std::int32_t) {
  return kLongestNumber;
}
inline std::size_t MostBytes(CharCode) {
  return 1;
}
inline std::size_t MostBytes(TextView text) {
  return text.size();
}
inline char* PutPiece(std::int32_t number, char* out, bool&) {
  return out + WriteNumber(number, out);
}
inline char* PutPiece(CharCode code, char* out, bool& ascii) {
  ascii &= code < 0x80;
  *out = static_cast<char>(code);
  return out + 1;
}
inline char* PutPiece(TextView text, char* out, bool& ascii) {
  ascii &= NarrowAsAscii(text, out);
  return out + text.size();
}
// A literal: short, and its codes known where the line is written.
template <std::size_t size>
std::size_t MostBytes(const CharCode (&)[size]) {
  return size;
}
template <std::size_t size>
char* PutPiece(const CharCode (&literal)[size], char* out, bool& ascii) {
  for (std::size_t i = 0; i < size && literal[i] != 0; ++i)
    out = PutPiece(literal[i], out, ascii);
  return out;
}

// Puts the line of `pieces` and CR LF straight into the output buffer when
// it may and they are ASCII and fit, the common case; false, with nothing
// counted, when not. Each piece is put by code of its own kind.
template <typename... Pieces>
[[gnu::always_inline]] inline bool PutAsciiLine(const Pieces&... pieces) {
  if (!output.straight_in)
    return false;
  if ((MostBytes(pieces) + ... + 2) > kOutputBufferSize - output.used)
    return false;
  char* out = output.bytes + output.used;
  bool ascii = true;
  ((out = PutPiece(pieces, out, ascii)), ...);
  if (!ascii)
    return false;
  output.used = static_cast<std::size_t>(out - output.bytes);
  output.bytes[output.used++] = '\r';
  output.bytes[output.used++] = '\n';
  return true;
}

// The steps of writing a line a piece at a time.
void AppendPiece(TextView text);
void AppendPiece(std::int32_t number);  // in decimal
inline void AppendPiece(CharCode code) {
  AppendPiece(TextView(&code, 1));
}
void EndLine();

}  // namespace internal

// Writes the pieces back to back, then CR LF. A piece is a text, a 32-bit
// integer (in decimal) or a single code. On a terminal the line is on the
// screen when the call returns. Every piece and the line break are handled
// even after a failure; the last failure is then raised as EInOutError
// (105 when standard output cannot be opened).
template <typename... Pieces>
[[gnu::always_inline]] inline void WriteLine(const Pieces&... pieces) {
  if constexpr (sizeof...(Pieces) == 0) {
    internal::EndLine();
  } else if (!internal::PutAsciiLine(pieces...)) {
    (internal::AppendPiece(pieces), ...);
    internal::EndLine();
  }
}

// Writes one text given in parts, then CR LF: the same bytes and the same
// failure as WriteLine of the whole text, for a text too long to hold.
class PartWriter {
 public:
  // Writes the next part; false once a write has failed, when the rest of
  // the text is dropped and only End is left to call.
  bool Append(TextView part);
  // Ends the line; raises as WriteLine does.
  void End();

 private:
  // A high surrogate at the end of a part waits for the next part, which
  // may start with its low half.
  CharCode held_ = 0;
  bool holding_ = false;
  bool failed_ = false;
};

// Writes out what is still buffered; the last call of the console. Raises
// EInOutError when that write fails, so that the end of the program can
// report output it lost; the buffer is empty afterwards either way.
void CloseConsole();

}  // namespace frame

#endif  // FRAME_CONSOLE_H_
