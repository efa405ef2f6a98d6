#include "frame/console_output.h"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <span>

#include "frame/errors.h"

namespace frame {
namespace {

struct OutputState {
  Host* host = nullptr;
  const CodePage* code_page = nullptr;
  bool open_at_start = false;
  bool open = false;
  bool is_terminal = false;
  // The one failure state. `failure` is the code the next raise carries (0
  // while nothing has failed since the last raise); `cut` is set once the
  // output could not be opened or a write failed on the way of the piece
  // being written, whose rest is then dropped.
  int failure = 0;
  bool cut = false;
  char bytes[kOutputBufferSize];
};

OutputState output;
// The free end of the buffer: filled up to `next`, with `size` bytes left.
internal::OutputRoom room;
// How much of the room lines may be put straight into, as a mask: all ones
// while the output is open, is not a terminal and has not failed, else 0.
std::size_t straight_in_mask = 0;
#ifndef NDEBUG
bool room_held = false;  // by a LineBatch
#endif

std::size_t Used() {
  return static_cast<std::size_t>(room.next - output.bytes);
}

void SetUsed(std::size_t used) {
  room = {output.bytes + used, kOutputBufferSize - used};
}

// Follows a change of the output's state.
void SetStraightIn() {
  const bool straight_in =
      output.open && !output.is_terminal && output.failure == 0;
  straight_in_mask = straight_in ? ~std::size_t{0} : 0;
}

// The room for the bytes of a piece: all of the free end, whether or not
// lines may go straight in; none when the buffer is full.
internal::OutputRoom ReservePieceRoom() {
  return room;
}

void Fail(int code) {
  output.failure = code;
  output.cut = true;
  SetStraightIn();
}

// Raises the failure noted since the last raise, if any: the one place an
// output failure leaves this file.
void RaiseFailure() {
  if (output.failure != 0) {
    const int code = output.failure;
    output.failure = 0;
    SetStraightIn();
    throw EInOutError(code);
  }
}

void OpenOutput() {
  if (!output.open) {
    if (!output.open_at_start || !output.host->OutputIsOpen()) {
      Fail(kOutputNotOpen);
      return;
    }
    output.open = true;
    output.is_terminal = output.host->OutputIsTerminal();
    SetStraightIn();
  }
}

// Hands the buffer to the host and empties it; a failed write is noted,
// and the buffer's bytes are gone with it.
void HandOn() {
  const std::size_t used = Used();
  std::size_t done = 0;
  while (done < used) {
    const ssize_t put = output.host->Write(output.bytes + done, used - done);
    if (put <= 0) {
      Fail(FailureCode(put < 0 ? static_cast<int>(-put) : EIO,
                       Transfer::kWrite));
      SetUsed(0);
      return;
    }
    done += static_cast<std::size_t>(put);
  }
  SetUsed(0);
}

// A piece goes in by these steps, from StartPiece on; each drops the rest
// of the piece once it is cut. A text goes through the code page whole,
// ended by EndCodes: a stateful page sees every code of it.
void StartPiece() {
  output.cut = false;
}

void PutBytes(const char* bytes, std::size_t size) {
  if (output.cut)
    return;
  OpenOutput();
  while (size > 0 && !output.cut) {
    const internal::OutputRoom free = ReservePieceRoom();
    const std::size_t part = std::min(size, free.size);
    std::memcpy(free.next, bytes, part);
    internal::CommitOutput(part);
    bytes += part;
    size -= part;
    if (room.size == 0)
      HandOn();
  }
}

void PutCodes(TextView text) {
  if (output.cut)
    return;
  OpenOutput();
  while (!text.empty() && !output.cut) {
    const internal::OutputRoom free = ReservePieceRoom();
    const EncodeStep step =
        output.code_page->Encode(text, std::span<char>(free.next, free.size));
    internal::CommitOutput(step.written);
    text.remove_prefix(step.consumed);
    if (step.consumed == 0 || room.size == 0) {
      HandOn();
      if (output.cut) {
        // After a failure the page only drops what it holds.
        char dropped[CodePage::kMaxBytesPerCode];
        output.code_page->EndPiece(dropped);
      }
    }
  }
}

void EndCodes() {
  if (output.cut)
    return;
  OpenOutput();
  if (output.cut)
    return;
  char held[CodePage::kMaxBytesPerCode];
  PutBytes(held, output.code_page->EndPiece(held));
}

}  // namespace

namespace internal {

OutputRoom ReserveOutput() {
  return {room.next, room.size & straight_in_mask};
}

void CommitOutput(std::size_t size) {
  assert(!room_held && "nothing else commits while a LineBatch is open");
  room.next += size;
  room.size -= size;
}

#ifndef NDEBUG
void HoldRoom() {
  assert(!room_held && "one LineBatch is open at a time");
  room_held = true;
}

void ReleaseRoom() {
  room_held = false;
}
#endif

void InstallOutput(Host& host, const CodePage& code_page, bool open_at_start) {
  output.host = &host;
  output.code_page = &code_page;
  output.open_at_start = open_at_start;
  output.open = false;
  output.is_terminal = false;
  output.failure = 0;
  output.cut = false;
  SetUsed(0);
  SetStraightIn();
}

void AppendPiece(TextView text) {
  StartPiece();
  PutCodes(text);
  EndCodes();
}

void AppendPiece(std::int64_t number) {
  StartPiece();
  char digits[kLongestNumber];
  PutBytes(digits, WriteNumber(number, digits));
}

void EndLine() {
  StartPiece();
  char line_break[2];
  PutBytes(line_break,
           static_cast<std::size_t>(PutLineBreak(line_break) - line_break));
  if (output.open && output.is_terminal && Used() > 0)
    HandOn();
  RaiseFailure();
}

}  // namespace internal

PartWriter::PartWriter() {
  StartPiece();
}

bool PartWriter::Append(TextView part) {
  if (output.cut || part.empty())
    return !output.cut;
  if (holding_) {
    // The held code goes out with its low half, or alone.
    const CharCode joined[] = {held_, part[0]};
    const bool pair = IsLowSurrogate(part[0]);
    holding_ = false;
    part.remove_prefix(pair ? 1 : 0);
    PutCodes(TextView(joined, pair ? 2 : 1));
    if (output.cut)
      return false;
  }
  if (!part.empty() && IsHighSurrogate(part.back())) {
    held_ = part.back();
    holding_ = true;
    part.remove_suffix(1);
  }
  PutCodes(part);
  return !output.cut;
}

bool PartWriter::AppendAscii(std::string_view bytes) {
  if (output.cut || bytes.empty())
    return !output.cut;
  if (holding_) {
    holding_ = false;
    PutCodes(TextView(&held_, 1));
  }
  EndCodes();  // nothing held back by such a page, but said all the same
  PutBytes(bytes.data(), bytes.size());
  return !output.cut;
}

void PartWriter::End() {
  if (!output.cut) {
    if (holding_)
      PutCodes(TextView(&held_, 1));
    EndCodes();
  }
  internal::EndLine();
}

void CloseConsole() {
  if (Used() > 0)
    HandOn();
  RaiseFailure();
}

}  // namespace frame
