// The narrow seam between the console and the host: one call per system
// call, so that tests can script every answer the host may give.

#ifndef FRAME_HOST_H_
#define FRAME_HOST_H_

#include <sys/types.h>

#include <cstddef>

namespace frame {

class Host {
 public:
  virtual ~Host() = default;

  // Whether standard input is open for reading.
  virtual bool InputIsOpen() = 0;
  // Whether standard output is open for writing.
  virtual bool OutputIsOpen() = 0;
  virtual bool OutputIsTerminal() = 0;

  // Bytes read into `buffer`, 0 at the end of input, or -errno.
  virtual ssize_t Read(char* buffer, std::size_t size) = 0;
  // Bytes taken from `bytes` (at least one when size > 0), or -errno.
  virtual ssize_t Write(const char* bytes, std::size_t size) = 0;
};

// Descriptors 0 and 1. Which of them are open is noted when it is made, at
// start-up, before anything else can take a closed descriptor's number.
// EINTR is retried, and EAGAIN waits until the descriptor is ready.
Host& ProcessHost();

}  // namespace frame

#endif  // FRAME_HOST_H_
