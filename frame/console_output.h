// Standard output as lines: codes encoded with the byte code page into a
// buffer, lines ended by CR LF, the buffer written through the host.

#ifndef FRAME_CONSOLE_OUTPUT_H_
#define FRAME_CONSOLE_OUTPUT_H_

#include <cstddef>
#include <cstdint>

#include "frame/ascii_pieces.h"
#include "frame/code_page.h"
#include "frame/host.h"
#include "frame/text.h"

namespace frame {

// The output buffer; for a disk file or a pipe, output leaves in writes of
// this size and at the end.
inline constexpr std::size_t kOutputBufferSize = std::size_t{64} * 1024;

namespace internal {

// Puts the output in its start-up state: closed, the buffer empty.
void InstallOutput(Host& host, const CodePage& code_page);

// The free end of the output buffer, as far as a line may go straight in
// without a call: no room while lines may not, because the output is not
// open yet, is a terminal (which sees each line at once) or has failed.
struct OutputRoom {
  char* next = nullptr;
  std::size_t size = 0;
};
inline OutputRoom output_room;

// Where `size` bytes may go straight in, or nullptr.
inline char* ReserveOutput(std::size_t size) {
  return size <= output_room.size ? output_room.next : nullptr;
}
// Counts the bytes put from ReserveOutput's place up to `end`.
inline void CommitOutput(char* end) {
  output_room.size -= static_cast<std::size_t>(end - output_room.next);
  output_room.next = end;
}

// Puts the line of `pieces` and CR LF straight into the output buffer when
// it may and they are ASCII and fit, the common case; false, with nothing
// counted, when not.
template <typename... Pieces>
[[gnu::always_inline]] inline bool PutLineStraightIn(const Pieces&... pieces) {
  char* const room = ReserveOutput(MostLineBytes(pieces...));
  if (room == nullptr)
    return false;
  char* const end = PutAsciiLine(room, pieces...);
  if (end == nullptr)
    return false;
  CommitOutput(end);
  return true;
}

// The steps of writing a line a piece at a time.
void AppendPiece(TextView text);
void AppendPiece(std::int64_t number);  // in decimal
inline void AppendPiece(std::int32_t number) {
  AppendPiece(std::int64_t{number});
}
inline void AppendPiece(CharCode code) {
  AppendPiece(TextView(&code, 1));
}
void EndLine();

}  // namespace internal

// Writes the pieces back to back, then CR LF. A piece is a text, a 64-bit
// integer (in decimal) or a single code. On a terminal the line is on the
// screen when the call returns. Every piece and the line break are handled
// even after a failure; the last failure is then raised as EInOutError
// (105 when standard output cannot be opened).
template <typename... Pieces>
[[gnu::always_inline]] inline void WriteLine(const Pieces&... pieces) {
  if constexpr (sizeof...(Pieces) == 0) {
    internal::EndLine();
  } else if (!internal::PutLineStraightIn(pieces...)) {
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

#endif  // FRAME_CONSOLE_OUTPUT_H_
