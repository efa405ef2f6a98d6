#include "frame/key_wheel.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>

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

}  // namespace
}  // namespace frame
