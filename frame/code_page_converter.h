// A multibyte codeset through the C library's converter, iconv(3), which
// keeps the state a codeset needs: a character held back until it is known
// whether a combining mark follows, or a shift state.

#ifndef FRAME_CODE_PAGE_CONVERTER_H_
#define FRAME_CODE_PAGE_CONVERTER_H_

#include <memory>

#include "frame/code_page.h"

namespace frame {

// The code page of `codeset`, a name the converter knows ("EUC-JP",
// "GB18030"), or null when it knows no such codeset. A line is decoded in
// one conversion, ended at the line's end; a piece is encoded in one
// conversion, ended by EndPiece. A sequence that is undefined or cut short
// decodes to U+FFFD, a code the codeset lacks, or a lone surrogate, encodes
// to '?'. Bytes and codes below 128 map to each other one to one, as in
// every code page, wherever the converter reads a lone byte otherwise.
std::unique_ptr<CodePage> MakeConverterCodePage(const char* codeset);

// Whether the converter reads each byte of `codeset` alone as at most one
// code, so that a table of single bytes can stand for it: not where a byte
// gives several codes (TSCII), starts a longer sequence (ISO 6937) or is
// held back to see what follows (CP1258). True for a codeset it does not
// know.
bool ReadsEachByteAsOneCode(const char* codeset);

}  // namespace frame

#endif  // FRAME_CODE_PAGE_CONVERTER_H_
