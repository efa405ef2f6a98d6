#include "frame/console_output.h"

#include <algorithm>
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
  bool open = false;
  bool is_terminal = false;
  int failure = 0;  // 0: nothing has failed since the last raise
  char bytes[kOutputBufferSize];
};

// The free end of the buffer, as far as a line may go straight in: no room
// while lines may not.
struct OutputRoom {
  char* next = nullptr;  // the buffer is filled up to here
  std::size_t size = 0;
};

OutputState output;
OutputRoom room;

std::size_t Used() {
  return static_cast<std::size_t>(room.next - output.bytes);
}

// Sets the fill of the buffer, and with it how much a line may put
// straight in.
void SetUsed(std::size_t used) {
  const bool straight_in =
      output.open && !output.is_terminal && output.failure == 0;
  room.next = output.bytes + used;
  room.size = straight_in ? kOutputBufferSize - used : 0;
}

void Advance(std::size_t size) {
  SetUsed(Used() + size);
}

std::span<char> FreeSpace() {
  return {room.next, kOutputBufferSize - Used()};
}

void SetFailure(int code) {
  output.failure = code;
  SetUsed(Used());
}

void IoCheck() {
  if (output.failure != 0) {
    const int code = output.failure;
    SetFailure(0);
    throw EInOutError(code);
  }
}

bool OpenOutput() {
  if (!output.open) {
    if (!output.host->OutputIsOpen()) {
      SetFailure(kOutputNotOpen);
      return false;
    }
    output.open = true;
    output.is_terminal = output.host->OutputIsTerminal();
    SetUsed(Used());
  }
  return true;
}

// Hands the buffer to the host and empties it; false when that failed,
// with the failure noted and the buffer's bytes gone.
bool FlushOutput() {
  const std::size_t used = Used();
  std::size_t done = 0;
  while (done < used) {
    const ssize_t put = output.host->Write(output.bytes + done, used - done);
    if (put <= 0) {
      output.failure =
          FailureCode(put < 0 ? static_cast<int>(-put) : EIO, Transfer::kWrite);
      SetUsed(0);
      return false;
    }
    done += static_cast<std::size_t>(put);
  }
  SetUsed(0);
  return true;
}

// Each Append* drops the rest of its piece when a write fails on the way.
// A text goes through the code page whole, ended by EndPiece unless more of
// the same piece follows: a stateful page sees every code of it.
void AppendBytes(const char* bytes, std::size_t size) {
  if (!OpenOutput())
    return;
  while (size > 0) {
    const std::size_t part = std::min(size, kOutputBufferSize - Used());
    std::memcpy(room.next, bytes, part);
    Advance(part);
    bytes += part;
    size -= part;
    if (Used() == kOutputBufferSize && !FlushOutput())
      return;
  }
}

void AppendText(TextView text, bool ends_piece) {
  if (!OpenOutput())
    return;
  bool failed = false;
  while (!text.empty() && !failed) {
    const EncodeStep step = output.code_page->Encode(text, FreeSpace());
    Advance(step.written);
    text.remove_prefix(step.consumed);
    if (step.consumed == 0 || Used() == kOutputBufferSize)
      failed = !FlushOutput();
  }
  if (ends_piece || failed) {
    // After a failure the page only drops what it holds.
    char held[CodePage::kMaxBytesPerCode];
    const std::size_t size = output.code_page->EndPiece(held);
    if (!failed)
      AppendBytes(held, size);
  }
}

// Appends a part of a piece that goes on; false when a write failed on the
// way.
bool AppendPart(TextView part) {
  AppendText(part, false);
  return output.failure == 0;
}

}  // namespace

namespace internal {

char* ReserveOutput(std::size_t size) {
  return size <= room.size ? room.next : nullptr;
}

StraightInRoom ReserveAllOutput() {
  return {room.next, room.size};
}

void CommitOutput(std::size_t size) {
  room.next += size;
  room.size -= size;
}

void InstallOutput(Host& host, const CodePage& code_page) {
  output.host = &host;
  output.code_page = &code_page;
  output.open = false;
  output.is_terminal = false;
  output.failure = 0;
  SetUsed(0);
}

void AppendPiece(TextView text) {
  AppendText(text, true);
}

void AppendPiece(std::int64_t number) {
  char digits[kLongestNumber];
  AppendBytes(digits, WriteNumber(number, digits));
}

void EndLine() {
  char line_break[2];
  AppendBytes(line_break,
              static_cast<std::size_t>(PutLineBreak(line_break) - line_break));
  if (output.open && output.is_terminal && Used() > 0)
    FlushOutput();
  IoCheck();
}

}  // namespace internal

bool PartWriter::Append(TextView part) {
  if (failed_ || part.empty())
    return !failed_;
  if (holding_) {
    // The held code goes out with its low half, or alone.
    const CharCode joined[] = {held_, part[0]};
    const bool pair = IsLowSurrogate(part[0]);
    holding_ = false;
    part.remove_prefix(pair ? 1 : 0);
    failed_ = !AppendPart(TextView(joined, pair ? 2 : 1));
    if (failed_)
      return false;
  }
  if (!part.empty() && IsHighSurrogate(part.back())) {
    held_ = part.back();
    holding_ = true;
    part.remove_suffix(1);
  }
  failed_ = !AppendPart(part);
  return !failed_;
}

void PartWriter::End() {
  if (!failed_) {
    if (holding_)
      AppendText(TextView(&held_, 1), false);
    AppendText(TextView(), true);
  }
  internal::EndLine();
}

void CloseConsole() {
  if (Used() > 0)
    FlushOutput();
  IoCheck();
}

}  // namespace frame
