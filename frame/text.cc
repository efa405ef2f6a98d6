#include "frame/text.h"

namespace frame {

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
