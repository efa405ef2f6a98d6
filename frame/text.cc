/*
 * Copying a TextLine or building one from a view comes down to append, which also accepts a view
 * into the line itself.
 */
#include "frame/text.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace frame {

TextLine::TextLine(const CharCode* text) : TextLine(TextView(text)) {}

TextLine& TextLine::operator=(const TextLine& other) {
  // Without this test, clear would empty the source too, and self-assignment would lose the text.
  if (this != &other) {
    clear();
    append(other);
  }
  return *this;
}

void TextLine::resize(size_type size, CharCode code) {
  const size_type old_size = codes_.size();
  codes_.SetSize(size);
  // Growing from 3 to 5 fills indexes 3 and 4; shrinking fills nothing.
  if (size > old_size)
    std::fill(data() + old_size, data() + size, code);
}

TextLine& TextLine::append(TextView text) {
  if (text.empty())
    return *this;
  // The text may be a view of this very line, which growing moves.
  const CharCode* start = data();
  const bool own = text.data() >= start && text.data() < start + size();
  const auto offset = own ? static_cast<std::size_t>(text.data() - start) : 0;
  CharCode* out = codes_.AppendUninitialized(text.size());
  // The old pointer may be stale now: for "abc" given its own "bc", offset 1 finds the source
  // again.
  const CharCode* from = own ? data() + offset : text.data();
  std::memmove(out, from, text.size() * sizeof(CharCode));
  return *this;
}

TextLine ToLowerAscii(TextLine text) {
  for (CharCode& code : text) {
    code = ToLowerAscii(code);
  }
  return text;
}

TextLine FromAscii(std::string_view ascii) {
  return TextLine(ascii.begin(), ascii.end());
}

}  // namespace frame
