/*
 * Serves the console straight from descriptors 0, 1 and 2 with unbuffered system calls. Reads and
 * writes loop only over interruptions and unready descriptors; a short count goes back to the
 * caller as it is. No state is kept here: the bytes left are worked out from the kernel's file
 * offset, which reads move on.
 */
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <optional>

#include "frame/host.h"

namespace frame {
namespace {

bool IsOpenFor(int fd, int want_read) {
  const int flags = fcntl(fd, F_GETFL);
  if (flags < 0)
    return false;
  // The access mode is a field to compare whole, not a set of flags: O_RDONLY is commonly 0, so no
  // bit test could find it.
  const int mode = flags & O_ACCMODE;
  return mode == O_RDWR || mode == (want_read ? O_RDONLY : O_WRONLY);
}

// Errors and hang-ups also end the wait; the caller's next read or write then reports them.
void AwaitReady(int fd, short events) {
  pollfd ready{fd, events, 0};
  while (poll(&ready, 1, -1) < 0 && errno == EINTR) {
  }
}

class ProcessDescriptors final : public Host {
 public:
  bool InputIsOpen() override { return IsOpenFor(0, true); }
  bool OutputIsOpen() override { return IsOpenFor(1, false); }
  bool OutputIsTerminal() override { return isatty(1) == 1; }

  ssize_t Read(char* buffer, std::size_t size) override {
    for (;;) {
      const ssize_t got = read(0, buffer, size);
      if (got >= 0)
        return got;
      if (errno == EINTR)
        continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        AwaitReady(0, POLLIN);
        continue;
      }
      return -errno;
    }
  }

  // A regular file's size less where it is read to: a guess only, should
  // the file change under the program.
  std::optional<std::size_t> InputBytesLeft() override {
    struct stat about {};
    if (fstat(0, &about) != 0 || !S_ISREG(about.st_mode))
      return std::nullopt;
    const off_t at = lseek(0, 0, SEEK_CUR);
    // At 40 of 100 bytes 60 are left; at 100 or beyond, no value rather than 0.
    if (at < 0 || about.st_size <= at)
      return std::nullopt;
    const auto left = static_cast<std::uintmax_t>(about.st_size - at);
    // off_t may be wider than size_t on 32-bit builds.
    if (left > SIZE_MAX)
      return std::nullopt;
    return static_cast<std::size_t>(left);
  }

  ssize_t Write(const char* bytes, std::size_t size) override {
    for (;;) {
      const ssize_t put = write(1, bytes, size);
      if (put >= 0)
        return put;
      if (errno == EINTR)
        continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        AwaitReady(1, POLLOUT);
        continue;
      }
      return -errno;
    }
  }
};

}  // namespace

Host& ProcessHost() {
  static ProcessDescriptors host;
  return host;
}

void PrepareProcess() {
  // With these ignored, write fails with EPIPE or EFBIG, which Write returns negated.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
}

void WriteStandardError(const char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t put = write(2, bytes, size);
    if (put < 0 && errno == EINTR)
      continue;
    // Stopping at 0 too keeps a write without progress from looping forever.
    if (put <= 0)
      return;
    bytes += put;
    size -= static_cast<std::size_t>(put);
  }
}

}  // namespace frame
