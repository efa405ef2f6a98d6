// Standard output as lines: codes encoded with the byte code page into a
// buffer, lines ended by CR LF, the buffer written through the host.

#ifndef FRAME_CONSOLE_OUTPUT_H_
#define FRAME_CONSOLE_OUTPUT_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "frame/ascii_line.h"
#include "frame/code_page.h"
#include "frame/host.h"
#include "frame/text.h"

namespace frame {

// The output buffer; for a disk file or a pipe, output leaves in writes of
// this size and at the end.
inline constexpr std::size_t kOutputBufferSize = std::size_t{64} * 1024;

namespace internal {

// Puts the output in its start-up state: closed, the buffer empty; never to
// be opened unless it was open at start-up.
void InstallOutput(Host& host, const CodePage& code_page, bool open_at_start);

// Every way of writing puts its bytes into the buffer through one pair:
// a reserve gives room at the free end of the buffer, the bytes go there,
// and CommitOutput counts them. Lines put straight in reserve with
// ReserveOutput; the pieces of any other line reserve the whole free end
// inside console_output.cc.

// Room at the free end of the output buffer: where the next bytes go, and
// how many fit there.
struct OutputRoom {
  char* next;
  std::size_t size;
};

// The room for whole lines put straight in: the free end of the buffer
// while the output is open, is not a terminal (which sees each line at
// once) and has not failed, and no room (size 0) otherwise. Opens and
// writes nothing.
OutputRoom ReserveOutput();
// Counts the first `size` bytes of the room last reserved, at most its
// size, as written.
void CommitOutput(std::size_t size);

// A LineBatch holds the room it reserved from HoldRoom to ReleaseRoom:
// another commit in between would move the free end under the batch's
// pointers, so debug builds stop the program there.
#ifdef NDEBUG
inline void HoldRoom() {}
inline void ReleaseRoom() {}
#else
void HoldRoom();
void ReleaseRoom();
#endif

// Puts the line of `pieces` and CR LF straight into the output buffer when
// it may and they are ASCII and fit, the common case; false, with nothing
// counted, when not.
template <typename... Pieces>
bool PutLineStraightIn(const Pieces&... pieces) {
  const OutputRoom room = ReserveOutput();
  if (MostLineBytes(pieces...) > room.size)
    return false;
  char* const end = PutAsciiLine(room.next, pieces...);
  if (end == nullptr)
    return false;
  CommitOutput(static_cast<std::size_t>(end - room.next));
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
void WriteLine(const Pieces&... pieces) {
  if constexpr (sizeof...(Pieces) == 0) {
    internal::EndLine();
  } else if (!internal::PutLineStraightIn(pieces...)) {
    (internal::AppendPiece(pieces), ...);
    internal::EndLine();
  }
}

// Writes a run of numbered lines, such as a long list of short ones, with one
// reservation of the output buffer for as many as fit in it, instead of one
// for each line: the same bytes and failures as WriteLine of each. Nothing
// else may be written while a batch is open (debug builds check it); End,
// or the end of its scope, counts the lines it put and closes it, and a
// line written to it after End opens it again.
class LineBatch {
 public:
  LineBatch() { Renew(); }
  LineBatch(const LineBatch&) = delete;
  LineBatch& operator=(const LineBatch&) = delete;
  ~LineBatch() { End(); }

  // A line that starts with a number, as in a numbered list: the same as
  // WriteLine(number, rest...), a number one above the last one costing
  // only the raise of its last digit.
  template <typename... Pieces>
  void WriteNumberedLine(std::int64_t number, const Pieces&... rest) {
    if (internal::MostLineBytes(number, rest...) <=
        static_cast<std::size_t>(end_ - next_)) {
      char* const digits_end =
          next_ + internal::WriteNumber(number, next_, last_number_);
      if (char* const line_end = internal::PutAsciiLine(digits_end, rest...)) {
        next_ = line_end;
        return;
      }
    }
    End();
    frame::WriteLine(number, rest...);
    Renew();
  }

  void End() {
    if (!open_)
      return;
    open_ = false;
    internal::ReleaseRoom();
    if (next_ != start_)
      internal::CommitOutput(static_cast<std::size_t>(next_ - start_));
    // No room is left: the next line goes the slow way, which opens the
    // batch again where the buffer's free end is then.
    start_ = end_ = next_;
  }

 private:
  // Reserves all the room lines may go straight into; the lines then go
  // in one after another and are counted at End.
  void Renew() {
    const internal::OutputRoom room = internal::ReserveOutput();
    start_ = next_ = room.next;
    end_ = room.next + room.size;
    open_ = true;
    internal::HoldRoom();
  }

  // The reserved room: counted up to start_, filled up to next_.
  char* start_ = nullptr;
  char* next_ = nullptr;
  char* end_ = nullptr;
  bool open_ = false;
  internal::LastNumber last_number_;
};

// Writes one text given in parts, then CR LF: the same bytes and the same
// failure as WriteLine of the whole text, for a text too long to hold.
class PartWriter {
 public:
  // Starts the text. Nothing else may be written until End.
  PartWriter();
  PartWriter(const PartWriter&) = delete;
  PartWriter& operator=(const PartWriter&) = delete;

  // Writes the next part; false once a write has failed, when the rest of
  // the text is dropped and only End is left to call.
  bool Append(TextView part);
  // Writes the next part given as bytes below 128, for a page where they
  // stand alone (CodePage::AsciiStandsAlone): the bytes Append of their
  // codes would write, without encoding them. False as Append.
  bool AppendAscii(std::string_view bytes);
  // Ends the line; raises as WriteLine does.
  void End();

 private:
  // A high surrogate at the end of a part waits for the next part, which
  // may start with its low half.
  CharCode held_ = 0;
  bool holding_ = false;
};

// Writes out what is still buffered; the last call of the console. Raises
// EInOutError when that write fails, so that the end of the program can
// report output it lost; the buffer is empty afterwards either way.
void CloseConsole();

}  // namespace frame

#endif  // FRAME_CONSOLE_OUTPUT_H_
