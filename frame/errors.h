// The error classes a dialogue can raise, and the host failure codes that
// console errors carry.

#ifndef FRAME_ERRORS_H_
#define FRAME_ERRORS_H_

#include "frame/text.h"

namespace frame {

// Base of every error the frame reports. The class name is that of the
// most-derived class; the message is fixed when the object is made.
class Exception {
 public:
  explicit Exception(TextLine message) : message_(std::move(message)) {}
  virtual ~Exception() = default;

  virtual TextView ClassName() const noexcept { return u"Exception"; }
  const TextLine& Message() const noexcept { return message_; }

 private:
  TextLine message_;
};

// An integer division or remainder by zero.
class EDivByZero : public Exception {
 public:
  EDivByZero() : Exception(u"Division by zero") {}
  TextView ClassName() const noexcept override { return u"EDivByZero"; }
};

// A memory request that cannot be met. Reporting it must not need memory, so
// the frame raises one object made at start-up (TheOutOfMemory).
class EOutOfMemory : public Exception {
 public:
  EOutOfMemory() : Exception(u"Out of memory") {}
  TextView ClassName() const noexcept override { return u"EOutOfMemory"; }
};

// The one EOutOfMemory object, made on first use; RunDialogue touches it at
// start-up so that it exists before memory can run out.
const EOutOfMemory& TheOutOfMemory();

// A console read or write that failed; carries the failure code, and the
// message is the one the code's table row gives.
class EInOutError : public Exception {
 public:
  explicit EInOutError(int code);
  TextView ClassName() const noexcept override { return u"EInOutError"; }
  int Code() const noexcept { return code_; }

 private:
  int code_;
};

// The message an EInOutError with `code` carries, e.g. "Disk full" for 101
// and "I/O error 104" for a code without a message of its own.
TextLine InOutMessage(int code);

enum class Transfer { kRead, kWrite };

// Failure codes the console produces itself.
inline constexpr int kInputNotOpen = 104;
inline constexpr int kOutputNotOpen = 105;

// The failure code for a host error (an errno, or on Windows a system
// error code) during a read or a write. On Windows it is the code itself;
// elsewhere every errno gets a code whose message does not claim another
// meaning.
int FailureCode(int host_error, Transfer transfer) noexcept;

// Whether a read that failed with `host_error` is the end of input: the
// writer has gone, as a closed pipe or a reset connection.
bool EndsInput(int host_error) noexcept;

}  // namespace frame

#endif  // FRAME_ERRORS_H_
