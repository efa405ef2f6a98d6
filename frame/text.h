// The text model every program shares: 16-bit code units in value strings.

#ifndef FRAME_TEXT_H_
#define FRAME_TEXT_H_

#include <string>
#include <string_view>

#include "frame/large_blocks.h"

namespace frame {

// One character of text. Any of the 65536 values may stand in a line,
// including 0, CR, LF and values that are no character at all.
using CharCode = char16_t;

// A string of codes with value semantics; the empty line is the only
// "no text" value. Long lines live in large blocks.
using TextLine = std::basic_string<CharCode, std::char_traits<CharCode>,
                                   LargeBlockAllocator<CharCode>>;
using TextView = std::u16string_view;

// Returns `text` with the codes A to Z turned into a to z; every other code,
// accented capitals included, is unchanged.
TextLine ToLowerAscii(TextLine text);

// The lower-case form of one code, by the same rule as ToLowerAscii.
constexpr CharCode ToLowerAscii(CharCode code) {
  return static_cast<CharCode>(
      static_cast<unsigned>(code - u'A') < 26u ? code + 32 : code);
}

// Widens ASCII text (messages, numbers) into a line.
TextLine FromAscii(std::string_view ascii);

}  // namespace frame

#endif  // FRAME_TEXT_H_
