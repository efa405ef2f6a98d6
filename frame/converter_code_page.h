// A multibyte codeset through the C library's converter, iconv(3), which
// keeps the state a codeset needs: a character held back until it is known
// whether a combining mark follows, or a shift state.

#ifndef FRAME_CONVERTER_CODE_PAGE_H_
#define FRAME_CONVERTER_CODE_PAGE_H_

#include <memory>

#include "frame/code_page.h"

namespace frame {

// The code page of `codeset`, a name the converter knows ("EUC-JP",
// "GB18030"), or null when it knows no such codeset. A line is decoded in
// one conversion, ended at the line's end; a piece is encoded in one
// conversion, ended by EndPiece. A sequence that is undefined or cut short
// decodes to U+FFFD, a code the codeset lacks, or a lone surrogate, encodes
// to '?'.
std::unique_ptr<CodePage> MakeConverterCodePage(const char* codeset);

}  // namespace frame

#endif  // FRAME_CONVERTER_CODE_PAGE_H_
