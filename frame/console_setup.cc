/*
 * Installing hands each stream's start-up state to its own half and keeps just the address of the
 * code page, so ConsoleCodePage needs an earlier InstallConsole.
 */
#include "frame/console_setup.h"

namespace frame {
namespace {

const CodePage* installed_page = nullptr;

}  // namespace

StreamsAtStartUp NoteStreamsAtStartUp(Host& host) {
  return {host.InputIsOpen(), host.OutputIsOpen()};
}

void InstallConsole(Host& host, const CodePage& code_page,
                    StreamsAtStartUp at_start) {
  installed_page = &code_page;
  internal::InstallInput(host, code_page, at_start.input_open);
  internal::InstallOutput(host, code_page, at_start.output_open);
}

const CodePage& ConsoleCodePage() {
  return *installed_page;
}

}  // namespace frame
