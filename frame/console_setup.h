// Installs the console: standard input and output as lines of codes,
// through the host and the byte code page. Input is in console_input.h,
// output in console_output.h; this sets up both.

#ifndef FRAME_CONSOLE_SETUP_H_
#define FRAME_CONSOLE_SETUP_H_

#include "frame/code_page.h"
#include "frame/console_input.h"
#include "frame/console_output.h"
#include "frame/host.h"

namespace frame {

// Which standard streams the host found open when the process started. A
// stream closed then stays closed for the console, though a file opened
// later (a locale's, say) may take its number and look open.
struct StreamsAtStartUp {
  bool input_open = true;
  bool output_open = true;
};

// Asks the host which streams are open: first thing at start-up, before
// anything can open a file.
StreamsAtStartUp NoteStreamsAtStartUp(Host& host);

// Puts the console in its start-up state on `host` and `code_page`: both
// streams closed, nothing pending, both buffers empty; a stream that
// `at_start` has closed never opens. Both must outlive every later console
// call.
void InstallConsole(Host& host, const CodePage& code_page,
                    StreamsAtStartUp at_start = {});

// The code page the console was installed with.
const CodePage& ConsoleCodePage();

}  // namespace frame

#endif  // FRAME_CONSOLE_SETUP_H_
