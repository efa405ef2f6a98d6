// ReadLine over arbitrary bytes in arbitrary deliveries gives the lines of a
// plain split of the same bytes, however they were chunked; so does holding
// lines as bytes up to the first empty one.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "frame/code_page.h"
#include "frame/console_setup.h"
#include "frame/held_text.h"
#include "testing/string_host.h"

namespace {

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
  frame::StringHost host(input, frame::StringHost::Delivery::Seeded(data[0]));
  frame::InstallConsole(host, *page);
  for (const std::string& line : PlainSplit(input)) {
    frame::TextLine want;
    page->Decode(line, want);
    if (frame::ReadLine() != want)
      std::abort();
  }
  if (!frame::ReadLine().empty())
    std::abort();  // the end of input, again

  frame::StringHost again(
      input, frame::StringHost::Delivery::Seeded(data[0] * 0x01000193u));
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
