// ReadLine over arbitrary bytes in arbitrary deliveries gives the lines of a
// plain split of the same bytes, however they were chunked; so does holding
// lines as bytes up to the first empty one.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "frame/code_page.h"
#include "frame/console.h"
#include "frame/held_text.h"

namespace {

// Delivers the input in pieces whose sizes come from a seed.
class ChunkedHost : public frame::Host {
 public:
  ChunkedHost(std::string input, std::uint32_t seed)
      : input_(std::move(input)), seed_(seed) {}
  bool InputIsOpen() override { return true; }
  bool OutputIsOpen() override { return true; }
  bool OutputIsTerminal() override { return false; }
  ssize_t Read(char* buffer, std::size_t size) override {
    seed_ = seed_ * 1103515245u + 12345u;
    // Small pieces, or (with the seed's top bit) whole runs of lines.
    const std::size_t most = seed_ >> 31 ? 4096 : 9;
    const std::size_t piece = std::min(
        {size, input_.size() - at_, std::size_t{1} + (seed_ >> 16) % most});
    std::copy_n(input_.data() + at_, piece, buffer);
    at_ += piece;
    return static_cast<ssize_t>(piece);
  }
  ssize_t Write(const char*, std::size_t size) override {
    return static_cast<ssize_t>(size);
  }

 private:
  std::string input_;
  std::size_t at_ = 0;
  std::uint32_t seed_;
};

// The byte rules, one byte at a time.
std::vector<std::string> PlainSplit(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < bytes.size()) {
    std::string line;
    while (at < bytes.size()) {
      const char b = bytes[at++];
      if (b == '\n')
        break;
      if (b == '\r') {
        if (at < bytes.size() && bytes[at] == '\n') {
          ++at;
          break;
        }
        continue;
      }
      if (b == 26) {
        while (at < bytes.size() && bytes[at++] != '\n') {
        }
        break;
      }
      line += b;
    }
    lines.push_back(line);
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size < 1)
    return 0;
  const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
  static const auto page = frame::MakeUtf8CodePage();
  ChunkedHost host(input, data[0]);
  frame::InstallConsole(host, *page);
  for (const std::string& line : PlainSplit(input)) {
    frame::TextLine want;
    page->Decode(line, want);
    if (frame::ReadLine() != want)
      std::abort();
  }
  if (!frame::ReadLine().empty())
    std::abort();  // the end of input, again

  ChunkedHost again(input, data[0] * 0x01000193u);
  frame::InstallConsole(again, *page);
  frame::HeldText held;
  held.HoldUntilEmptyLine();
  const std::vector<std::string> lines = PlainSplit(input);
  std::string want;
  std::size_t next = 0;
  for (; next < lines.size() && !lines[next].empty(); ++next)
    want += lines[next] + "\r\n";
  if (held.Bytes() != want)
    std::abort();
  frame::TextLine after;
  if (next + 1 < lines.size())
    page->Decode(lines[next + 1], after);
  if (frame::ReadLine() != after)
    std::abort();
  return 0;
}
