#include "frame/text.h"

#include <algorithm>
#include <cstring>
#include <ostream>
#include <utility>

#include "frame/large_blocks.h"

namespace frame {

TextLine::TextLine(const CharCode* text) : TextLine(TextView(text)) {}

TextLine& TextLine::operator=(const TextLine& other) {
  if (this != &other) {
    clear();
    append(other);
  }
  return *this;
}

TextLine::~TextLine() {
  FreeBlock(data_, capacity_ * sizeof(CharCode));
}

void TextLine::reserve(size_type capacity) {
  if (capacity <= capacity_)
    return;
  if (capacity > npos / sizeof(CharCode))
    throw std::bad_alloc();
  data_ = static_cast<CharCode*>(ResizeBlock(data_, size_ * sizeof(CharCode),
                                             capacity_ * sizeof(CharCode),
                                             capacity * sizeof(CharCode)));
  capacity_ = capacity;
}

void TextLine::Grow(size_type wanted) {
  reserve(std::max({wanted, capacity_ * 2, size_type{16}}));
}

void TextLine::resize(size_type size, CharCode code) {
  if (size > capacity_) {
    Grow(size);
  }
  if (size > size_)
    std::fill(data_ + size_, data_ + size, code);
  size_ = size;
}

TextLine& TextLine::append(TextView text) {
  if (text.empty())
    return *this;
  if (size_ + text.size() > capacity_) {
    // The text may be a view of this very line, which growing moves.
    const bool own = text.data() >= data_ && text.data() < data_ + size_;
    const std::size_t offset =
        own ? static_cast<std::size_t>(text.data() - data_) : 0;
    Grow(size_ + text.size());
    if (own)
      text = TextView(data_ + offset, text.size());
  }
  std::memmove(data_ + size_, text.data(), text.size() * sizeof(CharCode));
  size_ += text.size();
  return *this;
}

void TextLine::swap(TextLine& other) noexcept {
  std::swap(data_, other.data_);
  std::swap(size_, other.size_);
  std::swap(capacity_, other.capacity_);
}

void PrintTo(const TextLine& text, std::ostream* out) {
  *out << "u\"";
  for (const CharCode code : text) {
    if (code >= 0x20 && code < 0x7F && code != u'"' && code != u'\\') {
      *out << static_cast<char>(code);
    } else {
      static const char kHex[] = "0123456789ABCDEF";
      *out << "\\x" << kHex[code >> 12] << kHex[(code >> 8) & 15]
           << kHex[(code >> 4) & 15] << kHex[code & 15];
    }
  }
  *out << '"';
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
