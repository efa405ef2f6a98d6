// The narrow seam between the console and the host: one call per system
// call, so that tests can script every answer the host may give.

#ifndef FRAME_HOST_H_
#define FRAME_HOST_H_

#include <sys/types.h>

#include <cstddef>
#include <optional>

namespace frame {

class Host {
 public:
  virtual ~Host() = default;

  // Whether standard input is open for reading, as the host finds it now:
  // what follows from one closed at start-up is console_setup's to decide.
  virtual bool InputIsOpen() = 0;
  // Whether standard output is open for writing, as for input.
  virtual bool OutputIsOpen() = 0;
  virtual bool OutputIsTerminal() = 0;

  // Bytes read into `buffer`, 0 at the end of input, or minus the host's
  // error: an errno, or on Windows a system error code.
  virtual ssize_t Read(char* buffer, std::size_t size) = 0;
  // Bytes taken from `bytes` (at least one when size > 0), or minus the
  // host's error.
  virtual ssize_t Write(const char* bytes, std::size_t size) = 0;

  // The bytes of standard input still to be read, where the host knows
  // them (a page's file, a regular file on POSIX). A line of bytes that
  // outgrows its block then grows once to hold them all, rather than
  // doubling: where no kernel can move a block's pages, each doubling
  // copies the line and holds both copies at once.
  virtual std::optional<std::size_t> InputBytesLeft() { return std::nullopt; }
};

// The process's standard input and output: on POSIX descriptors 0 and 1,
// on Windows the standard handles. On POSIX, EINTR is retried, and EAGAIN
// waits until the descriptor is ready.
Host& ProcessHost();

// Readies the process for the console, first thing at start-up: on POSIX,
// a reader that has gone or a file grown to its size limit must show as a
// failed write, not kill the process.
void PrepareProcess();

// Writes to standard error, which is not part of the console: anything
// that fails there is dropped, as it has nowhere left to be reported.
void WriteStandardError(const char* bytes, std::size_t size);

}  // namespace frame

#endif  // FRAME_HOST_H_
