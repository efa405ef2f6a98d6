/*
 * Checks error codes from both ends: the text built from a code, and the code FailureCode derives
 * from a host error. The failure-code cases differ by platform, since Windows passes system codes
 * through while other systems translate errnos. The last test reads class names and messages from
 * the exception objects themselves.
 */
#include "frame/errors.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace frame {
namespace {

TEST(InOutMessageTest, TableCodesHaveTheirTextOthersTheirNumber) {
  const struct {
    int code;
    TextLine want;
  } cases[] = {
      {2, u"File not found"},
      {3, u"Path not found"},
      {4, u"Too many open files"},
      {5, u"File access denied"},
      {100, u"Read beyond end of file"},
      {101, u"Disk full"},
      {106, u"Invalid numeric input"},
      {104, u"I/O error 104"},
      {105, u"I/O error 105"},
      {232, u"I/O error 232"},
      {0, u"I/O error 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(InOutMessage(c.code), c.want);
    // The constructor must keep the code and build the same text from it: 104 gives Code() 104 and
    // "I/O error 104".
    const EInOutError error(c.code);
    EXPECT_EQ(error.Code(), c.code);
    EXPECT_EQ(error.Message(), c.want);
  }
}

#ifdef _WIN32

TEST(FailureCodeTest, SystemErrorCodesPassUnchanged) {
  // Access denied, a full disk, a reader that has gone.
  for (int code : {5, 112, 232, 233})
    EXPECT_EQ(FailureCode(code, Transfer::kWrite), code);
  EXPECT_TRUE(EndsInput(109));   // ERROR_BROKEN_PIPE
  EXPECT_TRUE(EndsInput(38));    // ERROR_HANDLE_EOF
  EXPECT_FALSE(EndsInput(232));  // ERROR_NO_DATA
}

#else

// The direction matters for EIO, which is 29 for a write and 30 for a read. An errno without a
// case is offset by 1000: EINVAL, 22 on Linux, gives 1022, so it cannot land on a code with a text
// of its own.
TEST(FailureCodeTest, MapsErrnoWithoutBorrowingAnotherMeaning) {
  const struct {
    int host_errno;
    Transfer transfer;
    int want;
  } cases[] = {
      {ENOENT, Transfer::kRead, 2},
      {EMFILE, Transfer::kRead, 4},
      {ENFILE, Transfer::kWrite, 4},
      {EACCES, Transfer::kRead, 5},
      {EPERM, Transfer::kWrite, 5},
      {EROFS, Transfer::kWrite, 5},
      {EISDIR, Transfer::kRead, 5},
      {EBADF, Transfer::kWrite, 6},
      {ENOSPC, Transfer::kWrite, 101},
      {EDQUOT, Transfer::kWrite, 101},
      {EFBIG, Transfer::kWrite, 101},
      {EIO, Transfer::kWrite, 29},
      {EIO, Transfer::kRead, 30},
      {EPIPE, Transfer::kWrite, 232},
      {EINVAL, Transfer::kRead, 1000 + EINVAL},
      {ENXIO, Transfer::kWrite, 1000 + ENXIO},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.host_errno);
    EXPECT_EQ(FailureCode(c.host_errno, c.transfer), c.want);
  }
  EXPECT_TRUE(EndsInput(EPIPE));
  EXPECT_TRUE(EndsInput(ECONNRESET));
  EXPECT_FALSE(EndsInput(EIO));
}

#endif

TEST(ExceptionTest, ClassNamesAreTheMostDerived) {
  EXPECT_EQ(EDivByZero().ClassName(), u"EDivByZero");
  EXPECT_EQ(EDivByZero().Message(), u"Division by zero");
  EXPECT_EQ(TheOutOfMemory().ClassName(), u"EOutOfMemory");
  EXPECT_EQ(TheOutOfMemory().Message(), u"Out of memory");
  EXPECT_EQ(&TheOutOfMemory(), &TheOutOfMemory());
  // Binding to the base keeps the temporary alive to the end of the test and sends ClassName
  // through virtual dispatch.
  const Exception& io = EInOutError(101);
  EXPECT_EQ(io.ClassName(), u"EInOutError");
  EXPECT_EQ(Exception(u"").ClassName(), u"Exception");
}

}  // namespace
}  // namespace frame
