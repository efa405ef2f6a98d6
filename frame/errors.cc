#include "frame/errors.h"

#include <cerrno>
#include <string>

namespace frame {

const EOutOfMemory& TheOutOfMemory() {
  static const EOutOfMemory the_error;
  return the_error;
}

EInOutError::EInOutError(int code)
    : Exception(InOutMessage(code)), code_(code) {}

TextLine InOutMessage(int code) {
  switch (code) {
    case 2:
      return u"File not found";
    case 3:
      return u"Path not found";
    case 4:
      return u"Too many open files";
    case 5:
      return u"File access denied";
    case 100:
      return u"Read beyond end of file";
    case 101:
      return u"Disk full";
    case 106:
      return u"Invalid numeric input";
    default: {
      TextLine message(u"I/O error ");
      message += FromAscii(std::to_string(code));
      return message;
    }
  }
}

#ifdef _WIN32

// The system's own failure codes are the codes of the message table.
int FailureCode(int host_error, Transfer) noexcept {
  return host_error;
}

bool EndsInput(int host_error) noexcept {
  constexpr int kBrokenPipe = 109, kHandleEof = 38;  // the writer has gone
  return host_error == kBrokenPipe || host_error == kHandleEof;
}

#else

// Codes of their own for the errnos a console can meet; any other errno e is
// shown as 1000 + e, clear of every code that has a message.
int FailureCode(int host_error, Transfer transfer) noexcept {
  switch (host_error) {
    case ENOENT:
      return 2;
    case EMFILE:
    case ENFILE:
      return 4;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
      return 5;
    case EBADF:
      return 6;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return 101;
    case EIO:
      return transfer == Transfer::kWrite ? 29 : 30;
    case EPIPE:
      return transfer == Transfer::kWrite ? 232 : 1000 + EPIPE;
    default:
      return 1000 + host_error;
  }
}

bool EndsInput(int host_error) noexcept {
  return host_error == EPIPE || host_error == ECONNRESET;
}

#endif

}  // namespace frame
