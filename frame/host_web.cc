// The web host, for a build as WebAssembly: standard input and output
// through the JavaScript adapter host_web.js, which serves a page's
// terminal or, under Node, the process's standard streams. A read that has
// to wait suspends the program there and resumes it when the bytes come.

#include <cstddef>
#include <optional>

#include "frame/host.h"

// The adapter's calls (host_web.js). A count, or minus the errno of a
// failure, numbered as this build's C library numbers them.
extern "C" {
int ciphers_web_input_is_open();
int ciphers_web_output_is_open();
int ciphers_web_output_is_terminal();
int ciphers_web_read(char* buffer, std::size_t size);
int ciphers_web_write(const char* bytes, std::size_t size);
double ciphers_web_input_bytes_left();
void ciphers_web_write_error(const char* bytes, std::size_t size);
}

namespace frame {
namespace {

// One call moves at most this much, so that its count fits the int the
// adapter returns.
constexpr std::size_t kMostPerCall = std::size_t{1} << 30;

std::size_t CallSize(std::size_t size) {
  return size < kMostPerCall ? size : kMostPerCall;
}

class WebConsole final : public Host {
 public:
  bool InputIsOpen() override { return ciphers_web_input_is_open() != 0; }
  bool OutputIsOpen() override { return ciphers_web_output_is_open() != 0; }
  bool OutputIsTerminal() override {
    return ciphers_web_output_is_terminal() != 0;
  }

  ssize_t Read(char* buffer, std::size_t size) override {
    return ciphers_web_read(buffer, CallSize(size));
  }

  ssize_t Write(const char* bytes, std::size_t size) override {
    return ciphers_web_write(bytes, CallSize(size));
  }

  // A double carries any file size a page can choose, exactly; below 0 is
  // not known.
  std::optional<std::size_t> InputBytesLeft() override {
    const double left = ciphers_web_input_bytes_left();
    if (!(left >= 0))
      return std::nullopt;
    constexpr auto kMost =
        static_cast<double>(static_cast<std::size_t>(-1) / 2);
    return left >= kMost ? static_cast<std::size_t>(kMost)
                         : static_cast<std::size_t>(left);
  }
};

}  // namespace

Host& ProcessHost() {
  static WebConsole host;
  return host;
}

// Node ignores SIGPIPE itself, and a page has no signals.
void PrepareProcess() {}

void WriteStandardError(const char* bytes, std::size_t size) {
  ciphers_web_write_error(bytes, size);
}

}  // namespace frame
