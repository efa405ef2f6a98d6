#include "frame/held_text.h"

#include <cstring>
#include <string_view>

#include "frame/code_page.h"
#include "frame/console_input.h"

namespace frame {

void HeldText::HoldLine() {
  ReadLineBytesInto(bytes_);
}

void HeldText::HoldUntilEmptyLine() {
  ReadLinesUntilEmptyInto(bytes_);
}

bool HeldText::Parts::Next(TextLine& part) {
  part.clear();
  const std::string_view left = Left();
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
    const std::size_t line_break = left.substr(0, kPartBytes + 2).find('\n');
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
