// How a line shows in a test's failure. Only the tests print lines: kept
// out of the frame, the programs link none of the C++ streams and their
// locales, which cost each start a tenth of a millisecond.
#include <ostream>

#include "frame/text.h"

namespace frame {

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

}  // namespace frame
