// The POSIX host's code page: the current C locale's codeset.

#include <langinfo.h>

#include <array>
#include <cstdlib>
#include <cwchar>
#include <string>

#include "frame/code_page.h"
#include "frame/code_page_converter.h"

namespace frame {
namespace {

// The name's letters and digits, lower-cased. Classified as ASCII, not by
// the locale's own tables: in an EBCDIC locale those know no letter of the
// name, which would then read as empty.
std::string NormalizedCodeset(const char* codeset) {
  std::string name;
  for (const char* p = codeset; p != nullptr && *p != '\0'; ++p) {
    const char c = *p;
    if (c >= 'A' && c <= 'Z') {
      name += static_cast<char>(c - 'A' + 'a');
    } else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
      name += c;
    }
  }
  return name;
}

// Each byte as the C library reads it alone.
std::array<CharCode, 256> SingleByteCodes() {
  std::array<CharCode, 256> codes{};
  for (int b = 128; b < 256; ++b) {
    const std::wint_t wide = std::btowc(b);
    CharCode code = kReplacement;
    if (wide != WEOF && wide < 0x10000 &&
        !IsSurrogate(static_cast<CharCode>(wide))) {
      code = static_cast<CharCode>(wide);
    }
    codes[static_cast<std::size_t>(b)] = code;
  }
  return codes;
}

}  // namespace

std::unique_ptr<CodePage> MakeHostCodePage() {
  const std::string codeset = NormalizedCodeset(nl_langinfo(CODESET));
  // The plain C locale rejects every byte above 127; UTF-8 serves it better.
  if (codeset == "utf8" || codeset == "ansix341968" || codeset == "ascii" ||
      codeset.empty()) {
    return MakeUtf8CodePage();
  }
  if (MB_CUR_MAX > 1 || !ReadsEachByteAsOneCode(nl_langinfo(CODESET))) {
    if (auto converter = MakeConverterCodePage(nl_langinfo(CODESET)))
      return converter;
  }
  // A codeset the converter lacks keeps what the C library reads as
  // single bytes, ASCII at least.
  return MakeSingleByteCodePage(SingleByteCodes());
}

}  // namespace frame
