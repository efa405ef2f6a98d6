#include "frame/held_text.h"

#include <cstring>
#include <string_view>

#include "frame/ascii_pieces.h"
#include "frame/ascii_runs.h"
#include "frame/code_page.h"
#include "frame/console_input.h"
#include "frame/line_copy.h"

namespace frame {
namespace {

// About this many bytes go into one part: enough to make the per-part work
// small, few enough for the part to stay in the cache.
constexpr std::size_t kPartBytes = std::size_t{32} * 1024;

constexpr char kLf = 10, kCr = 13, kEndMark = 26;

// Appends a line's bytes and CR LF.
void HoldLineBytes(BlockArray<char>& bytes, std::string_view line) {
  char* out = bytes.AppendUninitialized(line.size() + 2);
  std::memcpy(out, line.data(), line.size());
  internal::PutLineBreak(out + line.size());
}

// Holds the whole lines of `plain`, where a line starts and no CR or end
// mark stands, each with CR LF for its LF; returns the bytes taken and
// whether it met the empty line.
CopiedLines HoldPlainLines(BlockArray<char>& bytes, std::string_view plain) {
  // The delivered input stays readable past its end, as CopyLines needs.
  const CopiedLines copied =
      CopyLines(plain.data(), plain.size(), bytes.Room(2 * plain.size() + 16));
  bytes.SetSize(bytes.size() + copied.written);
  return copied;
}

// Takes the lines already delivered whole and ended by LF or CR LF, the
// common case, straight from the input; true when it took the empty line.
bool HoldDeliveredLines(BlockArray<char>& bytes) {
  const std::string_view delivered = internal::DeliveredInput();
  std::size_t taken = 0;
  bool empty_line = false;
  for (;;) {
    // Up to the next CR or end mark, only LF ends a line.
    const std::string_view left = delivered.substr(taken);
    const std::size_t plain =
        FindAny(left.data(), left.size(), kCr, kEndMark, kEndMark);
    const CopiedLines copied = HoldPlainLines(bytes, left.substr(0, plain));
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
      HoldLineBytes(bytes, line);
    taken += line.size() + 2;
    if (empty_line)
      break;
  }
  internal::TakeDelivered(taken);
  return empty_line;
}

}  // namespace

void HeldText::HoldLine() {
  ReadLineBytesInto(bytes_);
}

void HeldText::HoldUntilEmptyLine() {
  for (;;) {
    if (HoldDeliveredLines(bytes_))
      return;
    // A line that needs the general rules, or more input.
    const std::size_t before = bytes_.size();
    ReadLineBytesInto(bytes_);
    if (bytes_.size() == before)
      return;
    internal::PutLineBreak(bytes_.AppendUninitialized(2));
  }
}

bool HeldText::Parts::Next(TextLine& part) {
  part.clear();
  const std::string_view left = text_.Bytes().substr(done_);
  if (left.empty())
    return false;
  const CodePage& page = page_;
  const std::string_view reach = left.substr(0, kPartBytes);
  std::size_t taken = 0;
  if (page.SplitsAtLineBreaks()) {
    // Whole lines where one ends in reach; a long line in parts. Whether
    // any line ends in reach is asked first, of memchr, as a long line
    // has none and rfind would look at every byte one by one.
    const bool breaks =
        std::memchr(reach.data(), '\n', reach.size()) != nullptr;
    const std::size_t last_break =
        breaks ? reach.rfind('\n') : std::string_view::npos;
    if (reach.size() == left.size() || breaks) {
      taken = reach.size() == left.size() ? left.size() : last_break + 1;
      page.Decode(left.substr(0, taken), part);
    } else {
      taken = page.DecodeSome(reach, part);
    }
  } else {
    // A line at a time, each ended apart as ReadLine ends it; a long one in
    // parts, the page carrying its state from one to the next. The break is
    // looked for only as far as a part and its CR LF reach: the rest of a
    // long line is looked at again for each of its parts.
    const std::size_t line_break =
        left.substr(0, kPartBytes + 2).find('\n');
    const bool broken = line_break != std::string_view::npos;
    const std::size_t line_size = broken ? line_break - 1 : left.size();
    if (line_size <= kPartBytes) {
      page.Decode(left.substr(0, line_size), part);
      if (broken)
        part += u"\r\n";
      taken = line_size + (broken ? 2 : 0);
    } else {
      taken = page.DecodeSome(reach, part);
    }
  }
  done_ += taken;
  return true;
}

}  // namespace frame
