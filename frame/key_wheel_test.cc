#include "frame/key_wheel.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <utility>

#include "frame/code_page.h"
#include "frame/console_setup.h"
#include "frame/errors.h"
#include "testing/scripted_host.h"

namespace frame {
namespace {

// Raises at a part that holds 'x', when it may; turns 'a' into 'b'; and
// notes the order of its calls, so that a Check after a Turn shows.
class RecordingWheel {
 public:
  explicit RecordingWheel(bool may_raise) : may_raise_(may_raise) {}

  bool MayRaise() const { return may_raise_; }
  void Check(TextView part) const {
    EXPECT_EQ(turned_, 0u) << "checked after the first turn";
    checked_ += part.size();
    if (part.find(u'x') != TextView::npos)
      throw EDivByZero();
  }
  void Turn(CharCode* codes, std::size_t size) noexcept {
    for (std::size_t k = 0; k < size; ++k)
      codes[k] = codes[k] == u'a' ? u'b' : codes[k];
    turned_ += size;
  }

  mutable std::size_t checked_ = 0;
  std::size_t turned_ = 0;

 private:
  bool may_raise_;
};
static_assert(KeyWheel<RecordingWheel>);

TEST(WriteTurnedLineTest, ChecksEveryPartBeforeItWritesAByte) {
  // Long enough to come in many parts; the one code Check raises at is
  // the last, after a full output buffer's worth.
  const std::string lines =
      std::string(3 * kOutputBufferSize, 'a') + "\n" + "aaa\n";
  const struct {
    const char* name;
    bool may_raise;
    std::string last_line;
    std::string written;  // after the prompt
    bool raises;
  } cases[] = {
      {"a wheel that may raise, at the end", true, "ax\n", "", true},
      {"a wheel that may raise, never", true, "a\n",
       std::string(3 * kOutputBufferSize, 'b') + "\r\nbbb\r\nb\r\n\r\n", false},
      {"a wheel that cannot raise is not asked", false, "ax\n",
       std::string(3 * kOutputBufferSize, 'b') + "\r\nbbb\r\nbx\r\n\r\n",
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::unique_ptr<CodePage> page = MakeUtf8CodePage();
    ScriptedHost host;
    host.reads.assign({lines + c.last_line + "\n"});
    InstallConsole(host, *page);
    HeldText text;
    text.HoldUntilEmptyLine();
    WriteLine(u"output:");
    RecordingWheel wheel(c.may_raise);
    bool raised = false;
    try {
      WriteTurnedLine(text, *page, wheel);
    } catch (const EDivByZero&) {
      raised = true;
    }
    CloseConsole();
    EXPECT_EQ(raised, c.raises);
    EXPECT_EQ(wheel.checked_, c.may_raise ? text.Bytes().size() : 0u);
    EXPECT_TRUE(host.Written() == "output:\r\n" + c.written);
  }
}

// Turns 'a' into 'b', as codes and, where it may, as bytes: the bytes it
// took as bytes are counted.
class AsciiWheel {
 public:
  explicit AsciiWheel(bool turns_ascii) : turns_ascii_(turns_ascii) {}

  bool MayRaise() const { return false; }
  void Check(TextView) const {}
  void Turn(CharCode* codes, std::size_t size) noexcept {
    for (std::size_t k = 0; k < size; ++k)
      codes[k] = codes[k] == u'a' ? u'b' : codes[k];
  }
  bool TurnsAscii() const { return turns_ascii_; }
  std::size_t TurnAscii(const char* bytes, std::size_t size,
                        char* out) noexcept {
    std::size_t k = 0;
    for (; k < size && static_cast<unsigned char>(bytes[k]) < 128; ++k)
      out[k] = bytes[k] == 'a' ? 'b' : bytes[k];
    as_bytes_ += k;
    return k;
  }

  std::size_t as_bytes_ = 0;

 private:
  bool turns_ascii_;
};
static_assert(AsciiKeyWheel<AsciiWheel>);

// ASCII turned as bytes writes what the same line turned as codes writes,
// on each page that lets it and whatever the output does: characters of
// two and three bytes and bytes that stand for none, at the ends of the
// held text's parts and of the output buffer.
TEST(WriteTurnedLineTest, AsciiAsBytesWritesWhatCodesWrite) {
  std::string line;
  for (const std::size_t edge :
       {HeldText::kPartBytes, 2 * HeldText::kPartBytes, kOutputBufferSize + 5,
        3 * HeldText::kPartBytes + 1}) {
    line.resize(edge - 1 - line.size() % 3, 'a');
    line += "\xC5\xA1\xE2\x82\xACx\xC5" "a\xFF";
  }
  line += std::string(HeldText::kPartBytes, 'a') + "\xE2\x82";
  std::array<CharCode, 256> high{};
  for (std::size_t b = 0; b < high.size(); ++b)
    high[b] = static_cast<CharCode>(b < 128 ? b : 0x100 + b);
  const struct {
    const char* name;
    std::unique_ptr<CodePage> page;
  } pages[] = {{"UTF-8", MakeUtf8CodePage()},
               {"single-byte", MakeSingleByteCodePage(high)}};
  for (const auto& p : pages) {
    for (const bool terminal : {false, true}) {
      for (const std::size_t budget :
           {SIZE_MAX, kOutputBufferSize + 100, std::size_t{0}}) {
        SCOPED_TRACE(testing::Message() << p.name << (terminal ? ", terminal" : "")
                                        << ", budget " << budget);
        const auto written = [&](bool as_bytes, std::size_t& taken_as_bytes) {
          ScriptedHost host;
          host.terminal = terminal;
          host.write_budget = budget;
          host.reads.assign({line + "\nrest\n"});
          InstallConsole(host, *p.page);
          HeldText text;
          text.HoldLine();
          AsciiWheel wheel(as_bytes);
          int failure = 0;
          try {
            WriteTurnedLine(text, *p.page, wheel);
            CloseConsole();
          } catch (const EInOutError& error) {
            failure = error.Code();
          }
          taken_as_bytes = wheel.as_bytes_;
          return std::make_pair(host.Written(), failure);
        };
        std::size_t as_bytes = 0, none = 0;
        const auto bytes = written(true, as_bytes);
        const auto codes = written(false, none);
        EXPECT_TRUE(bytes == codes);
        // The first part's run at least; from a byte above 127 the rest
        // of a part goes as codes.
        EXPECT_GE(as_bytes, HeldText::kPartBytes - 1);
        EXPECT_EQ(none, 0u);
      }
    }
  }
}

}  // namespace
}  // namespace frame
