// The code pages of Windows, by number, as the system converts them.

#ifndef FRAME_CODE_PAGE_ANSI_H_
#define FRAME_CODE_PAGE_ANSI_H_

#include <memory>

#include "frame/code_page.h"

namespace frame {

// Code page `page` (1250, 932, 65001, ...): the project's UTF-8 codec for
// 65001; for a single-byte page, a table read from the system once, a
// byte the system rejects decoding to U+FFFD; for a double-byte page, the
// system's conversion, never cutting a character, a lone lead byte at the
// end of a line decoding to U+FFFD. A code is written only as bytes that
// read back as that code, never by best fit; else as '?'.
std::unique_ptr<CodePage> MakeAnsiCodePage(unsigned page);

}  // namespace frame

#endif  // FRAME_CODE_PAGE_ANSI_H_
