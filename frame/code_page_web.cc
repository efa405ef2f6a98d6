// The web host's code page: UTF-8, the encoding of every page and of
// Node's text, whatever the locale.

#include "frame/code_page.h"

namespace frame {

std::unique_ptr<CodePage> MakeHostCodePage() {
  return MakeUtf8CodePage();
}

}  // namespace frame
