// The Windows host: the standard handles, read and written with ReadFile
// and WriteFile, so that bytes pass unchanged.

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <optional>

#include "frame/host.h"

namespace frame {
namespace {

// One call moves at most this much, as a DWORD counts it.
constexpr std::size_t kMostPerCall = std::size_t{1} << 30;

DWORD CallSize(std::size_t size) {
  return static_cast<DWORD>(size < kMostPerCall ? size : kMostPerCall);
}

bool IsOpen(HANDLE handle) {
  return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
         GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

ssize_t LastError() {
  return -static_cast<ssize_t>(GetLastError());
}

class StandardHandles final : public Host {
 public:
  StandardHandles()
      : input_(GetStdHandle(STD_INPUT_HANDLE)),
        output_(GetStdHandle(STD_OUTPUT_HANDLE)) {}

  bool InputIsOpen() override { return IsOpen(input_); }
  bool OutputIsOpen() override { return IsOpen(output_); }
  // A console, not the NUL device or a file.
  bool OutputIsTerminal() override {
    DWORD mode = 0;
    return GetConsoleMode(output_, &mode) != 0;
  }

  ssize_t Read(char* buffer, std::size_t size) override {
    DWORD got = 0;
    if (!ReadFile(input_, buffer, CallSize(size), &got, nullptr))
      return LastError();
    return static_cast<ssize_t>(got);
  }

  // A disk file's size less where it is read to: a guess only, should the
  // file change under the program.
  std::optional<std::size_t> InputBytesLeft() override {
    if (GetFileType(input_) != FILE_TYPE_DISK)
      return std::nullopt;
    LARGE_INTEGER size{};
    LARGE_INTEGER at{};
    if (!GetFileSizeEx(input_, &size) ||
        !SetFilePointerEx(input_, LARGE_INTEGER{}, &at, FILE_CURRENT) ||
        at.QuadPart < 0 || size.QuadPart <= at.QuadPart)
      return std::nullopt;
    const auto left =
        static_cast<unsigned long long>(size.QuadPart - at.QuadPart);
    if (left > SIZE_MAX)
      return std::nullopt;
    return static_cast<std::size_t>(left);
  }

  ssize_t Write(const char* bytes, std::size_t size) override {
    DWORD put = 0;
    if (!WriteFile(output_, bytes, CallSize(size), &put, nullptr))
      return LastError();
    if (put == 0 && size > 0)
      return -static_cast<ssize_t>(ERROR_WRITE_FAULT);
    return static_cast<ssize_t>(put);
  }

 private:
  const HANDLE input_;
  const HANDLE output_;
};

}  // namespace

Host& ProcessHost() {
  static StandardHandles host;
  return host;
}

void PrepareProcess() {}

void WriteStandardError(const char* bytes, std::size_t size) {
  const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
  if (!IsOpen(error))
    return;
  while (size > 0) {
    DWORD put = 0;
    if (!WriteFile(error, bytes, CallSize(size), &put, nullptr) || put == 0)
      return;
    bytes += put;
    size -= put;
  }
}

}  // namespace frame
