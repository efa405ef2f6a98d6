#include "frame/console.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "frame/ascii_runs.h"
#include "frame/errors.h"
#include "frame/line_copy.h"

namespace frame {
namespace {

constexpr std::size_t kInputBufferSize = 64 * 1024;
constexpr char kLf = 10, kCr = 13, kEndMark = 26;

struct ConsoleState {
  Host* host = nullptr;
  const CodePage* code_page = nullptr;
  bool input_open = false;
  bool output_open = false;
  bool output_is_terminal = false;
  int pending_failure = 0;  // 0: nothing has failed
  std::size_t input_pos = 0, input_end = 0;
  // Past the end, room for a vector load from any byte of the input.
  char input[kInputBufferSize + 16];
};

ConsoleState console;

// Keeps the output buffer's note of whether lines may go straight in.
void NoteState() {
  internal::output.straight_in = console.output_open &&
                                 !console.output_is_terminal &&
                                 console.pending_failure == 0;
}

void SetPendingFailure(int code) {
  console.pending_failure = code;
  NoteState();
}

void IoCheck() {
  if (console.pending_failure != 0) {
    const int code = console.pending_failure;
    console.pending_failure = 0;
    NoteState();
    throw EInOutError(code);
  }
}

// ---- Input ----

bool OpenInput() {
  if (!console.input_open) {
    if (!console.host->InputIsOpen()) {
      SetPendingFailure(kInputNotOpen);
      return false;
    }
    console.input_open = true;
  }
  return true;
}

// Asks the host for more bytes; false at the end of input or on a failure,
// which is then pending. A closed pipe ends the input like its end.
bool Refill() {
  const ssize_t got = console.host->Read(console.input, kInputBufferSize);
  console.input_pos = 0;
  console.input_end = 0;
  if (got > 0) {
    console.input_end = static_cast<std::size_t>(got);
    return true;
  }
  if (got < 0 && -got != EPIPE && -got != ECONNRESET) {
    SetPendingFailure(FailureCode(static_cast<int>(-got), Transfer::kRead));
  }
  return false;
}

bool InputLeft() {
  return console.input_pos < console.input_end || Refill();
}

// Drops bytes up to and including the next LF, or to the end of input.
void SkipRestOfInputLine() {
  while (InputLeft()) {
    const char* at = console.input + console.input_pos;
    const std::size_t left = console.input_end - console.input_pos;
    const void* lf = std::memchr(at, kLf, left);
    if (lf != nullptr) {
      console.input_pos +=
          static_cast<std::size_t>(static_cast<const char*>(lf) - at) + 1;
      return;
    }
    console.input_pos = console.input_end;
  }
}

// Decodes a line's bytes as they arrive, onto the end of `codes`. Only a
// tail the code page cannot decode yet is held back as bytes.
class LineAssembler {
 public:
  explicit LineAssembler(TextLine& codes)
      : code_page_(*console.code_page), codes_(codes), start_(codes.size()) {}

  // The whole line at once.
  void AddWhole(std::string_view bytes) { code_page_.Decode(bytes, codes_); }

  void Add(const char* bytes, std::size_t size) {
    if (size == 0)
      return;
    if (held_.empty()) {
      const std::string_view fresh(bytes, size);
      held_.assign(fresh.substr(code_page_.DecodeSome(fresh, codes_)));
    } else {
      held_.append(bytes, size);
      held_.erase(0, code_page_.DecodeSome(held_, codes_));
    }
  }

  // Ends the line, even with nothing held: the code page may hold state.
  void Finish() {
    code_page_.Decode(held_, codes_);
    held_.clear();
  }

  void Discard() { codes_.resize(start_); }

 private:
  const CodePage& code_page_;
  TextLine& codes_;
  std::size_t start_;
  std::string held_;
};

// Collects a line's bytes as they are, onto the end of `bytes`.
class LineBytes {
 public:
  explicit LineBytes(BlockArray<char>& bytes)
      : bytes_(bytes), start_(bytes.size()) {}

  void AddWhole(std::string_view line) { Add(line.data(), line.size()); }
  void Add(const char* line, std::size_t size) {
    if (size > 0)
      std::memcpy(bytes_.AppendUninitialized(size), line, size);
  }
  void Finish() {}
  void Discard() { bytes_.SetSize(start_); }

 private:
  BlockArray<char>& bytes_;
  std::size_t start_;
};

// The offset of the next byte with a rule of its own, or `size`.
std::size_t FindSpecial(const char* bytes, std::size_t size) {
  return FindAny(bytes, size, kLf, kCr, kEndMark);
}

template <typename Line>
void CollectLine(Line& line) {
  while (InputLeft()) {
    const char* at = console.input + console.input_pos;
    const std::size_t left = console.input_end - console.input_pos;
    const std::size_t plain = FindSpecial(at, left);
    line.Add(at, plain);
    console.input_pos += plain;
    if (plain == left)
      continue;
    const char special = at[plain];
    ++console.input_pos;
    if (special == kLf)
      return;
    if (special == kEndMark) {
      SkipRestOfInputLine();
      return;
    }
    // A CR: ends the line with an LF after it, else it is dropped.
    if (!InputLeft())
      return;
    if (console.input[console.input_pos] == kLf) {
      ++console.input_pos;
      return;
    }
  }
}

// ---- Output ----

bool OpenOutput() {
  if (!console.output_open) {
    if (!console.host->OutputIsOpen()) {
      SetPendingFailure(kOutputNotOpen);
      return false;
    }
    console.output_open = true;
    console.output_is_terminal = console.host->OutputIsTerminal();
    NoteState();
  }
  return true;
}

// Hands the buffer to the host and empties it; false when that failed,
// with the failure pending and the buffer's bytes gone.
bool FlushOutput() {
  std::size_t done = 0;
  while (done < internal::output.used) {
    const ssize_t put = console.host->Write(internal::output.bytes + done,
                                            internal::output.used - done);
    if (put <= 0) {
      SetPendingFailure(FailureCode(put < 0 ? static_cast<int>(-put) : EIO,
                                    Transfer::kWrite));
      internal::output.used = 0;
      return false;
    }
    done += static_cast<std::size_t>(put);
  }
  internal::output.used = 0;
  return true;
}

std::span<char> OutputRoom() {
  return {internal::output.bytes + internal::output.used,
          kOutputBufferSize - internal::output.used};
}

// Each Append* drops the rest of its piece when a write fails on the way.
// A text goes through the code page whole, ended by EndPiece unless more of
// the same piece follows: a stateful page sees every code of it.
void AppendBytes(const char* bytes, std::size_t size);

void AppendText(TextView text, bool ends_piece) {
  if (!OpenOutput())
    return;
  bool failed = false;
  while (!text.empty() && !failed) {
    const EncodeStep step = console.code_page->Encode(text, OutputRoom());
    internal::output.used += step.written;
    text.remove_prefix(step.consumed);
    if (step.consumed == 0 || internal::output.used == kOutputBufferSize)
      failed = !FlushOutput();
  }
  if (ends_piece || failed) {
    // After a failure the page only drops what it holds.
    char held[CodePage::kMaxBytesPerCode];
    const std::size_t size = console.code_page->EndPiece(held);
    if (!failed)
      AppendBytes(held, size);
  }
}

void AppendBytes(const char* bytes, std::size_t size) {
  if (!OpenOutput())
    return;
  while (size > 0) {
    const std::size_t part =
        std::min(size, kOutputBufferSize - internal::output.used);
    std::memcpy(internal::output.bytes + internal::output.used, bytes, part);
    internal::output.used += part;
    bytes += part;
    size -= part;
    if (internal::output.used == kOutputBufferSize && !FlushOutput())
      return;
  }
}

void AppendNumber(std::int32_t number) {
  if (console.output_open &&
      kOutputBufferSize - internal::output.used >= internal::kLongestNumber) {
    internal::output.used += internal::WriteNumber(
        number, internal::output.bytes + internal::output.used);
    return;
  }
  char digits[internal::kLongestNumber];
  AppendBytes(digits, internal::WriteNumber(number, digits));
}

// Short pieces of ASCII, the bulk of a long report, go straight into the
// buffer when it has room for them.
bool AppendShortAscii(TextView text) {
  constexpr std::size_t kShort = 32;
  if (text.size() > kShort ||
      kOutputBufferSize - internal::output.used < kShort)
    return false;
  if (!internal::NarrowAsAscii(text,
                               internal::output.bytes + internal::output.used))
    return false;  // the bytes written are not counted
  internal::output.used += text.size();
  return true;
}

}  // namespace

void InstallConsole(Host& host, const CodePage& code_page) {
  console.host = &host;
  console.code_page = &code_page;
  console.input_open = false;
  console.output_open = false;
  console.output_is_terminal = false;
  console.pending_failure = 0;
  console.input_pos = console.input_end = 0;
  internal::output.used = 0;
  NoteState();
}

const CodePage& ConsoleCodePage() {
  return *console.code_page;
}

namespace {

// Reads a line into `line`, one of the two kinds above.
template <typename Line>
void ReadLineOnto(Line& line) {
  // The common case: the whole line already delivered, with no CR or end
  // mark in it, is taken straight from the input buffer.
  if (console.input_open && console.input_pos < console.input_end) {
    const char* at = console.input + console.input_pos;
    const std::size_t left = console.input_end - console.input_pos;
    const std::size_t run = FindSpecial(at, left);
    if (run < left && at[run] == kLf) {
      line.AddWhole(std::string_view(at, run));
      console.input_pos += run + 1;
      return;
    }
  }
  if (OpenInput()) {
    CollectLine(line);
  }
  line.Finish();
  if (console.pending_failure != 0) {
    line.Discard();  // the partial line is lost with the call
  }
  IoCheck();
}

}  // namespace

void ReadLineInto(TextLine& text) {
  LineAssembler line(text);
  ReadLineOnto(line);
}

void ReadLineBytesInto(BlockArray<char>& bytes) {
  LineBytes line(bytes);
  ReadLineOnto(line);
}

namespace {

// Appends a line's bytes and CR LF.
void HoldLine(BlockArray<char>& bytes, const char* line, std::size_t size) {
  char* out = bytes.AppendUninitialized(size + 2);
  std::memcpy(out, line, size);
  out[size] = kCr;
  out[size + 1] = kLf;
}

// Holds the whole lines from `line`, where a line starts, to `plain_end`,
// with no CR or end mark between, each with CR LF for its LF; true when it
// met the empty line. On return `line` is where the first line not held
// starts.
bool HoldPlainLines(BlockArray<char>& bytes, const char*& line,
                    const char* plain_end) {
  const auto size = static_cast<std::size_t>(plain_end - line);
  // The input buffer stays readable past its end, as CopyLines needs.
  const CopiedLines copied = CopyLines(line, size, bytes.Room(2 * size + 16));
  bytes.SetSize(bytes.size() + copied.written);
  line += copied.taken;
  return copied.empty_line;
}

// Takes the lines already delivered whole and ended by LF or CR LF, the
// common case, straight from the input buffer; true when it took the empty
// line.
bool HoldDeliveredLines(BlockArray<char>& bytes) {
  if (!console.input_open)
    return false;
  const char* line = console.input + console.input_pos;
  const char* const end = console.input + console.input_end;
  bool empty_line = false;
  for (;;) {
    // Up to the next CR or end mark, only LF ends a line.
    const char* plain_end =
        line + FindAny(line, static_cast<std::size_t>(end - line), kCr,
                       kEndMark, kEndMark);
    empty_line = HoldPlainLines(bytes, line, plain_end);
    if (empty_line)
      break;
    // A CR LF right after the lines taken ends one more.
    if (end - plain_end < 2 || plain_end[0] != kCr || plain_end[1] != kLf)
      break;
    const auto size = static_cast<std::size_t>(plain_end - line);
    empty_line = size == 0;
    if (!empty_line)
      HoldLine(bytes, line, size);
    line = plain_end + 2;
    if (empty_line)
      break;
  }
  console.input_pos = static_cast<std::size_t>(line - console.input);
  return empty_line;
}

}  // namespace

void ReadLinesBytesUntilEmpty(BlockArray<char>& bytes) {
  for (;;) {
    if (HoldDeliveredLines(bytes))
      return;
    // A line that needs the general rules, or more input.
    const std::size_t before = bytes.size();
    ReadLineBytesInto(bytes);
    if (bytes.size() == before)
      return;
    char* line_break = bytes.AppendUninitialized(2);
    line_break[0] = kCr;
    line_break[1] = kLf;
  }
}

TextLine ReadLine() {
  TextLine text;
  ReadLineInto(text);
  return text;
}

namespace internal {

void AppendPiece(TextView text) {
  if (!console.output_open || !AppendShortAscii(text)) {
    AppendText(text, true);
  }
}

void AppendPiece(std::int32_t number) {
  AppendNumber(number);
}

void EndLine() {
  if (console.output_open && kOutputBufferSize - internal::output.used >= 2) {
    internal::output.bytes[internal::output.used++] = kCr;
    internal::output.bytes[internal::output.used++] = kLf;
  } else {
    AppendBytes("\r\n", 2);
  }
  if (console.output_open && console.output_is_terminal &&
      internal::output.used > 0) {
    FlushOutput();
  }
  IoCheck();
}

}  // namespace internal

namespace {

// Appends a part of a piece that goes on; false when a write failed on the
// way.
bool AppendChecked(TextView part) {
  AppendText(part, false);
  return console.pending_failure == 0;
}

}  // namespace

bool PartWriter::Append(TextView part) {
  if (failed_ || part.empty())
    return !failed_;
  if (holding_) {
    // The held code goes out with its low half, or alone.
    const CharCode joined[] = {held_, part[0]};
    const bool pair = IsLowSurrogate(part[0]);
    holding_ = false;
    part.remove_prefix(pair ? 1 : 0);
    failed_ = !AppendChecked(TextView(joined, pair ? 2 : 1));
    if (failed_)
      return false;
  }
  if (!part.empty() && IsHighSurrogate(part.back())) {
    held_ = part.back();
    holding_ = true;
    part.remove_suffix(1);
  }
  failed_ = !AppendChecked(part);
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
  if (internal::output.used > 0) {
    FlushOutput();
  }
  IoCheck();
}

}  // namespace frame
