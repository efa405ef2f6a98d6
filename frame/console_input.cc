#include "frame/console_input.h"

#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "frame/ascii_runs.h"
#include "frame/errors.h"
#include "frame/line_copy.h"

namespace frame {
namespace {

constexpr std::size_t kInputBufferSize = std::size_t{64} * 1024;
constexpr char kLf = 10, kCr = 13, kEndMark = 26;

struct InputState {
  Host* host = nullptr;
  const CodePage* code_page = nullptr;
  bool open_at_start = false;
  bool open = false;
  int failure = 0;  // 0: nothing has failed
  std::size_t pos = 0, end = 0;
  // Past the end, room for a vector load from any byte of the input, as
  // CopyLines needs.
  char bytes[kInputBufferSize + 16];
};

InputState input;

bool OpenInput() {
  if (!input.open) {
    if (!input.open_at_start || !input.host->InputIsOpen()) {
      input.failure = kInputNotOpen;
      return false;
    }
    input.open = true;
  }
  return true;
}

// Whether what a read of the host gave is bytes; false at the end of input
// or on a failure, which is then noted. A closed pipe ends the input like
// its end.
bool ReadGaveBytes(ssize_t got) {
  if (got > 0)
    return true;
  if (got < 0 && !EndsInput(static_cast<int>(-got)))
    input.failure = FailureCode(static_cast<int>(-got), Transfer::kRead);
  return false;
}

// Asks the host for more bytes; false as ReadGaveBytes.
bool Refill() {
  const ssize_t got = input.host->Read(input.bytes, kInputBufferSize);
  input.pos = 0;
  input.end = got > 0 ? static_cast<std::size_t>(got) : 0;
  return ReadGaveBytes(got);
}

// The offset of the next byte with a rule of its own, or `size`.
std::size_t FindSpecial(const char* bytes, std::size_t size) {
  return FindAny(bytes, size, kLf, kCr, kEndMark);
}

bool InputLeft() {
  return input.pos < input.end || Refill();
}

// Drops bytes up to and including the next LF, or to the end of input.
void SkipRestOfInputLine() {
  while (InputLeft()) {
    const char* at = input.bytes + input.pos;
    const std::size_t left = input.end - input.pos;
    const void* lf = std::memchr(at, kLf, left);
    if (lf != nullptr) {
      input.pos +=
          static_cast<std::size_t>(static_cast<const char*>(lf) - at) + 1;
      return;
    }
    input.pos = input.end;
  }
}

// Decodes a line's bytes as they arrive, onto the end of `codes`. Only a
// tail the code page cannot decode yet is held back as bytes.
class LineAssembler {
 public:
  explicit LineAssembler(TextLine& codes)
      : code_page_(*input.code_page), codes_(codes), start_(codes.size()) {}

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

  static bool InputLeft() { return frame::InputLeft(); }

 private:
  const CodePage& code_page_;
  TextLine& codes_;
  std::size_t start_;
  std::string held_;
};

// Room for `size` more bytes at the end of `bytes`, where it has too
// little: for the rest of the input at once, where the host knows how much
// that is (see Host::InputBytesLeft), with an eighth more for LFs that
// become CR LF; else, or where the system will not give that much (a
// line may end long before a large file does), by GrowingArray's doubling.
char* RoomForTheRest(GrowingArray<char>& bytes, std::size_t size) {
  if (size > bytes.capacity() - bytes.size()) {
    if (const std::optional<std::size_t> unread = input.host->InputBytesLeft()) {
      try {
        const std::size_t rest = SizeSum(input.end - input.pos, *unread);
        const std::size_t room = SizeSum(SizeSum(rest, rest / 8), 64);
        bytes.reserve(SizeSum(bytes.size(), room > size ? room : size));
      } catch (const std::bad_alloc&) {
      }
    }
  }
  return bytes.Room(size);
}

// Appends `size` bytes, not yet set, with room as above.
char* AppendRoom(GrowingArray<char>& bytes, std::size_t size) {
  RoomForTheRest(bytes, size);
  return bytes.AppendUninitialized(size);
}

// Collects a line's bytes as they are, onto the end of `bytes`.
class LineBytes {
 public:
  explicit LineBytes(GrowingArray<char>& bytes)
      : bytes_(bytes), start_(bytes.size()) {}

  void AddWhole(std::string_view line) { Add(line.data(), line.size()); }
  void Add(const char* line, std::size_t size) {
    if (size == 0)
      return;
    std::memcpy(AppendRoom(bytes_, size), line, size);
  }
  void Finish() {}
  void Discard() { bytes_.SetSize(start_); }

  // InputLeft, but with the input buffer used up and a buffer's room at
  // the line's end, the next bytes are read straight into that room: a
  // long line is not copied on the way. What follows the first byte with a
  // rule of its own goes back into the input buffer, which it fits, as no
  // more than a buffer is read at once. Without the room, the line grows
  // as its bytes come, through the input buffer.
  bool InputLeft() {
    if (input.pos < input.end)
      return true;
    if (bytes_.capacity() - bytes_.size() < kInputBufferSize)
      return frame::InputLeft();
    const std::size_t before = bytes_.size();
    char* room = bytes_.AppendUninitialized(kInputBufferSize);
    input.pos = input.end = 0;
    const ssize_t got = input.host->Read(room, kInputBufferSize);
    if (!ReadGaveBytes(got)) {
      bytes_.SetSize(before);
      return false;
    }
    const auto size = static_cast<std::size_t>(got);
    const std::size_t plain = FindSpecial(room, size);
    bytes_.SetSize(before + plain);
    std::memcpy(input.bytes, room + plain, size - plain);
    input.end = size - plain;
    return true;
  }

 private:
  GrowingArray<char>& bytes_;
  std::size_t start_;
};

template <typename Line>
void CollectLine(Line& line) {
  while (line.InputLeft()) {
    const char* at = input.bytes + input.pos;
    const std::size_t left = input.end - input.pos;
    const std::size_t plain = FindSpecial(at, left);
    line.Add(at, plain);
    input.pos += plain;
    if (plain == left)
      continue;
    const char special = at[plain];
    ++input.pos;
    if (special == kLf)
      return;
    if (special == kEndMark) {
      SkipRestOfInputLine();
      return;
    }
    // A CR: ends the line with an LF after it, else it is dropped.
    if (!InputLeft())
      return;
    if (input.bytes[input.pos] == kLf) {
      ++input.pos;
      return;
    }
  }
}

// Reads a line into `line`, one of the two kinds above.
template <typename Line>
void ReadLineOnto(Line& line) {
  // The common case: the whole line already delivered, with no CR or end
  // mark in it, is taken straight from the input buffer.
  if (input.pos < input.end) {
    const char* at = input.bytes + input.pos;
    const std::size_t left = input.end - input.pos;
    const std::size_t run = FindSpecial(at, left);
    if (run < left && at[run] == kLf) {
      line.AddWhole(std::string_view(at, run));
      input.pos += run + 1;
      return;
    }
  }
  if (OpenInput())
    CollectLine(line);
  line.Finish();
  if (input.failure != 0) {
    line.Discard();  // the partial line is lost with the call
    const int code = input.failure;
    input.failure = 0;
    throw EInOutError(code);
  }
}

// Puts CR LF, the line break of lines read together, at `out`.
void PutCrLf(char* out) {
  out[0] = kCr;
  out[1] = kLf;
}

// Appends a line's bytes and CR LF.
void AppendLineWithBreak(GrowingArray<char>& bytes, std::string_view line) {
  char* out = AppendRoom(bytes, line.size() + 2);
  std::memcpy(out, line.data(), line.size());
  PutCrLf(out + line.size());
}

// Copies the whole lines of `plain`, where a line starts and no CR or end
// mark stands, each with CR LF for its LF; returns the bytes taken and
// whether it met the empty line.
CopiedLines CopyPlainLines(GrowingArray<char>& bytes, std::string_view plain) {
  const CopiedLines copied = CopyLines(plain.data(), plain.size(),
                                       RoomForTheRest(bytes, 2 * plain.size() + 16));
  bytes.SetSize(bytes.size() + copied.written);
  return copied;
}

// Takes the lines already delivered whole and ended by LF or CR LF, the
// common case, straight from the input buffer, each with CR LF; true when
// it took the empty line.
bool TakeDeliveredLines(GrowingArray<char>& bytes) {
  const std::string_view delivered(input.bytes + input.pos,
                                   input.end - input.pos);
  std::size_t taken = 0;
  bool empty_line = false;
  for (;;) {
    // Up to the next CR or end mark, only LF ends a line.
    const std::string_view left = delivered.substr(taken);
    const std::size_t plain =
        FindAny(left.data(), left.size(), kCr, kEndMark, kEndMark);
    const CopiedLines copied = CopyPlainLines(bytes, left.substr(0, plain));
    taken += copied.taken;
    empty_line = copied.empty_line;
    if (empty_line)
      break;
    // A CR LF right after the lines taken ends one more.
    if (left.size() - plain < 2 || left[plain] != kCr || left[plain + 1] != kLf)
      break;
    const std::string_view line =
        left.substr(copied.taken, plain - copied.taken);
    empty_line = line.empty();
    if (!empty_line)
      AppendLineWithBreak(bytes, line);
    taken += line.size() + 2;
    if (empty_line)
      break;
  }
  input.pos += taken;
  return empty_line;
}

}  // namespace

TextLine ReadLine() {
  TextLine text;
  ReadLineInto(text);
  return text;
}

void ReadLineInto(TextLine& text) {
  LineAssembler line(text);
  ReadLineOnto(line);
}

void ReadLineBytesInto(GrowingArray<char>& bytes) {
  LineBytes line(bytes);
  ReadLineOnto(line);
}

void ReadLinesUntilEmptyInto(GrowingArray<char>& bytes) {
  for (;;) {
    if (TakeDeliveredLines(bytes))
      return;
    // A line that needs the general rules, or more input.
    const std::size_t before = bytes.size();
    ReadLineBytesInto(bytes);
    if (bytes.size() == before)
      return;
    PutCrLf(AppendRoom(bytes, 2));
  }
}

namespace internal {

void InstallInput(Host& host, const CodePage& code_page, bool open_at_start) {
  input.host = &host;
  input.code_page = &code_page;
  input.open_at_start = open_at_start;
  input.open = false;
  input.failure = 0;
  input.pos = input.end = 0;
}

}  // namespace internal
}  // namespace frame
