// The text model every program shares: 16-bit code units in value strings.

#ifndef FRAME_TEXT_H_
#define FRAME_TEXT_H_

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <iterator>
#include <string_view>
#include <utility>

#include "frame/growing_array.h"

namespace frame {

// One character of text. Any of the 65536 values may stand in a line,
// including 0, CR, LF and values that are no character at all.
using CharCode = char16_t;
using TextView = std::u16string_view;

// A string of codes with value semantics: a copy never shows a change made
// through another. The empty line is the only "no text" value.
//
// Its own type rather than std::u16string so that a growing line is not
// copied over and over: its codes are a GrowingArray, which grows in place
// where it can, so reading a line of any length, or collecting many lines
// into one, stays linear in time and needs the text's own size in memory.
class TextLine {
 public:
  using value_type = CharCode;
  using size_type = std::size_t;
  using iterator = CharCode*;
  using const_iterator = const CharCode*;
  static constexpr size_type npos = static_cast<size_type>(-1);

  TextLine() noexcept = default;
  TextLine(const CharCode* text);  // NOLINT: literals convert implicitly
  TextLine(const CharCode* text, size_type size) {
    append(TextView(text, size));
  }
  explicit TextLine(TextView text) { append(text); }
  TextLine(size_type size, CharCode code) { resize(size, code); }
  template <std::input_iterator Iterator>
  TextLine(Iterator first, Iterator last) {
    for (; first != last; ++first)
      push_back(static_cast<CharCode>(*first));
  }
  TextLine(const TextLine& other) : TextLine(TextView(other)) {}
  TextLine(TextLine&& other) noexcept = default;
  TextLine& operator=(const TextLine& other);
  TextLine& operator=(TextLine&& other) noexcept = default;

  operator TextView() const noexcept {  // NOLINT
    return {codes_.data(), codes_.size()};
  }

  size_type size() const noexcept { return codes_.size(); }
  size_type length() const noexcept { return codes_.size(); }
  bool empty() const noexcept { return codes_.size() == 0; }
  size_type capacity() const noexcept { return codes_.capacity(); }
  CharCode* data() noexcept { return codes_.data(); }
  const CharCode* data() const noexcept { return codes_.data(); }
  iterator begin() noexcept { return data(); }
  iterator end() noexcept { return data() + size(); }
  const_iterator begin() const noexcept { return data(); }
  const_iterator end() const noexcept { return data() + size(); }
  CharCode& operator[](size_type i) noexcept { return data()[i]; }
  CharCode operator[](size_type i) const noexcept { return data()[i]; }
  CharCode back() const noexcept { return data()[size() - 1]; }

  // Raises std::bad_alloc when the memory cannot be had.
  void reserve(size_type capacity) { codes_.reserve(capacity); }
  // New codes are 0, or `code`.
  void resize(size_type size, CharCode code = 0);
  // Adds `count` codes of no particular value at the end and returns where
  // they start, for a decoder to write in place of a fill.
  CharCode* AppendUninitialized(size_type count) {
    return codes_.AppendUninitialized(count);
  }
  void clear() noexcept { codes_.SetSize(0); }
  void push_back(CharCode code) { *codes_.AppendUninitialized(1) = code; }
  TextLine& append(TextView text);
  TextLine& operator+=(TextView text) { return append(text); }
  TextLine& operator+=(CharCode code) {
    push_back(code);
    return *this;
  }

  size_type find(CharCode code, size_type from = 0) const noexcept {
    return TextView(*this).find(code, from);
  }

  void swap(TextLine& other) noexcept { codes_.swap(other.codes_); }

  friend bool operator==(const TextLine& a, const TextLine& b) noexcept {
    return TextView(a) == TextView(b);
  }
  friend bool operator==(const TextLine& a, TextView b) noexcept {
    return TextView(a) == b;
  }
  friend bool operator==(const TextLine& a, const CharCode* b) noexcept {
    return TextView(a) == TextView(b);
  }

 private:
  GrowingArray<CharCode> codes_;
};

// Shows a line in test failures as its codes, escaped where not printable
// (defined with the tests' support, testing/text_printing.cc).
void PrintTo(const TextLine& text, std::ostream* out);

// Returns `text` with the codes A to Z turned into a to z; every other code,
// accented capitals included, is unchanged.
TextLine ToLowerAscii(TextLine text);

// The lower-case form of one code, by the same rule as ToLowerAscii.
constexpr CharCode ToLowerAscii(CharCode code) {
  return static_cast<CharCode>(
      static_cast<unsigned>(code - u'A') < 26u ? code + 32 : code);
}

// The halves of a surrogate pair, which together stand for one code point
// above U+FFFF.
constexpr bool IsHighSurrogate(CharCode code) {
  return code >= 0xD800 && code <= 0xDBFF;
}
constexpr bool IsLowSurrogate(CharCode code) {
  return code >= 0xDC00 && code <= 0xDFFF;
}
// Either half: a code that stands for no code point by itself.
constexpr bool IsSurrogate(CharCode code) {
  return code >= 0xD800 && code <= 0xDFFF;
}

// Whether the codes at `at` and `at + 1` of `text` are a surrogate pair.
constexpr bool IsSurrogatePairAt(TextView text, std::size_t at) {
  return IsHighSurrogate(text[at]) && at + 1 < text.size() &&
         IsLowSurrogate(text[at + 1]);
}

// The code point, U+10000 to U+10FFFF, of the pair `high` and `low`.
constexpr std::uint32_t JoinSurrogates(CharCode high, CharCode low) {
  return 0x10000 + ((std::uint32_t{high} - 0xD800) << 10) +
         (std::uint32_t{low} - 0xDC00);
}

// The two halves of a code point from U+10000 to U+10FFFF.
struct SurrogatePair {
  CharCode high, low;
};
constexpr SurrogatePair SplitIntoSurrogates(std::uint32_t point) {
  return {static_cast<CharCode>(0xD800 + ((point - 0x10000) >> 10)),
          static_cast<CharCode>(0xDC00 + ((point - 0x10000) & 0x3FF))};
}

// Widens ASCII text (messages, numbers) into a line.
TextLine FromAscii(std::string_view ascii);

}  // namespace frame

#endif  // FRAME_TEXT_H_
