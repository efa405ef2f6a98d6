#include "frame/console_setup.h"

namespace frame {
namespace {

const CodePage* installed_page = nullptr;

}  // namespace

void InstallConsole(Host& host, const CodePage& code_page) {
  installed_page = &code_page;
  internal::InstallInput(host, code_page);
  internal::InstallOutput(host, code_page);
}

const CodePage& ConsoleCodePage() {
  return *installed_page;
}

}  // namespace frame
