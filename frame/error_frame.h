// The error frame around a program's dialogue, and the end of the program.

#ifndef FRAME_ERROR_FRAME_H_
#define FRAME_ERROR_FRAME_H_

#include "frame/errors.h"

namespace frame {

// Starts the console on descriptors 0 and 1, runs `body` once and ends the
// program with status 0. An Exception (or a failed memory request, as
// EOutOfMemory) raised by the body is reported as one line on standard
// output. An error that escapes the frame, or output lost at the very end,
// is reported on standard error as "<program>: <class>: <message>" and the
// status is 1. The command line is not consulted.
[[noreturn]] void RunDialogue(const char* program, void (*body)());

// Writes the error line: class name, ": ", message. Raises EInOutError when
// the line cannot be written.
void ReportError(const Exception& error);

// Writes out the buffered output and ends the process with `exit_status`,
// or with 1 after a report on standard error when that last write fails.
[[noreturn]] void EndProgram(int exit_status);

}  // namespace frame

#endif  // FRAME_ERROR_FRAME_H_
