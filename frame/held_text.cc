#include "frame/held_text.h"

#include <cstring>
#include <string_view>

#include "frame/code_page.h"
#include "frame/console.h"

namespace frame {
namespace {

// About this many bytes go into one part: enough to make the per-part work
// small, few enough for the part to stay in the cache.
constexpr std::size_t kPartBytes = 32 * 1024;

}  // namespace

void HeldText::HoldUntilEmptyLine() {
  ReadLinesBytesUntilEmpty(bytes_);
}

bool HeldText::Parts::Next(TextLine& part) {
  part.clear();
  const std::string_view left =
      std::string_view(text_.bytes_.data(), text_.bytes_.size()).substr(done_);
  if (left.empty())
    return false;
  const CodePage& page = ConsoleCodePage();
  std::string_view taken;
  if (!page.SplitsAtLineBreaks()) {
    // A line at a time, each decoded apart, as ReadLine decodes it.
    taken = left.substr(0, left.find('\n') + 1);
    page.Decode(taken.substr(0, taken.size() - 2), part);
    part += u"\r\n";
  } else if (left.size() <= kPartBytes) {
    taken = left;
    page.Decode(taken, part);
  } else {
    // Whole lines where one ends in reach; a long line is cut where no
    // later byte can change what its first bytes decode to.
    taken = left.substr(0, kPartBytes);
    const std::size_t last_break = taken.rfind('\n');
    std::size_t size = last_break != std::string_view::npos
                           ? last_break + 1
                           : page.DecodablePrefix(taken);
    if (size == 0)  // no cut point in reach: the line whole, then
      size = left.find('\n') + 1;
    taken = left.substr(0, size);
    page.Decode(taken, part);
  }
  done_ += taken.size();
  return true;
}

}  // namespace frame
