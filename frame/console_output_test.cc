#include "frame/console_output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "frame/code_page.h"
#include "frame/console_input.h"
#include "frame/console_setup.h"
#include "frame/errors.h"
#include "testing/scripted_host.h"

namespace frame {
namespace {

using ConsoleOutputTest = ScriptedConsole;

TEST_F(ConsoleOutputTest, WriteLineWritesPiecesBackToBackThenCrLf) {
  WriteLine(u"n=", 0, u' ', -5, u' ', INT_MIN, u' ', INT_MAX, u' ', 7, u' ', 10,
            u' ', 99, u' ', 100, u' ', -1000);
  WriteLine(TextLine());
  WriteLine(u"a\r\nb", u'\u0161', u"\xFFF0");
  WriteLine(u'\u0161', INT64_MIN, u' ', std::int64_t{1} << 32);
  EXPECT_TRUE(host_.writes.empty()) << "a pipe or file is written at the end";
  CloseConsole();
  EXPECT_EQ(host_.Written(),
            "n=0 -5 -2147483648 2147483647 7 10 99 100 "
            "-1000\r\n\r\na\r\nb\xC5\xA1\xEF\xBF\xB0\r\n"
            "\xC5\xA1-9223372036854775808 4294967296\r\n");
}

TEST_F(ConsoleOutputTest, NumbersOnEitherSideOfEachPowerOfTenKeepTheirDigits) {
  std::string want;
  // Every power of ten a 64-bit number holds, up to 10^18.
  for (std::int64_t power = 1;; power *= 10) {
    for (const std::int64_t n : {power - 1, power, -power, 1 - power}) {
      WriteLine(n);
      want += std::to_string(n) + "\r\n";
    }
    if (power > INT64_MAX / 10)
      break;
  }
  // Past 32 bits, a number still has all its digits and its sign.
  for (const std::int64_t n :
       {std::int64_t{INT_MAX} + 1, std::int64_t{INT_MIN} - 1,
        std::int64_t{1} << 32, (std::int64_t{1} << 32) + 5, INT64_MAX,
        INT64_MIN}) {
    WriteLine(n, u": ");
    want += std::to_string(n) + ": \r\n";
  }
  CloseConsole();
  EXPECT_EQ(host_.Written(), want);
}

TEST_F(ConsoleOutputTest, CountingNumbersKeepTheirDigits) {
  // Counting up, as a numbered listing does, across every carry, and
  // broken off by repeats, jumps back and negative numbers: line by line,
  // and in a batch, which raises the last digit of a number one up.
  std::string want;
  const auto count = [&want](auto write) {
    for (const auto& [from, to] :
         std::vector<std::pair<std::int64_t, std::int64_t>>{
             {0, 1200},
             {1199, 1201},
             {5, 3},
             {-12, 12},
             {99999990, 100000011},
             {999999990, 1000000011},
             {INT_MAX - 12, std::int64_t{INT_MAX} + 12},
             {(std::int64_t{1} << 32) - 3, (std::int64_t{1} << 32) + 3}}) {
      for (std::int64_t n = from; n <= to + 1; ++n) {
        const std::int64_t number = n <= to ? n : from;
        write(number);
        want += std::to_string(number) + ": x\r\n";
      }
    }
  };
  count([](std::int64_t n) { WriteLine(n, u": x"); });
  {
    LineBatch batch;
    count([&batch](std::int64_t n) { batch.WriteNumberedLine(n, u": x"); });
  }
  CloseConsole();
  EXPECT_EQ(host_.Written(), want);
}

TEST_F(ConsoleOutputTest, TerminalSeesEachLineWhenWriteLineReturns) {
  host_.terminal = true;
  WriteLine(u"Zadejte klic:");
  ASSERT_EQ(host_.writes.size(), 1u);
  EXPECT_EQ(host_.writes[0], "Zadejte klic:\r\n");
  WriteLine(u"x");
  EXPECT_EQ(host_.writes.size(), 2u);
  EXPECT_EQ(host_.terminal_checks, 1);
}

TEST_F(ConsoleOutputTest, TerminalThatFailsRaisesFromTheLineThatMetIt) {
  // The program must end on the prompt that found the terminal gone, not
  // wait for a line nobody can see it ask for.
  host_.terminal = true;
  host_.write_budget = 15;  // "Zadejte klic:" CR LF, then the terminal goes
  host_.write_errno = kHostErrors.reader_gone;
  host_.reads.assign({std::string("lemon\n")});
  WriteLine(u"Zadejte klic:");
  EXPECT_EQ(ReadLine(), u"lemon");
  EXPECT_EQ(IoErrorOf([] { WriteLine(u"Zadejte plaintext:"); }),
            kHostErrors.reader_gone_code);
}

TEST_F(ConsoleOutputTest, FullBufferGoesOutInOneWrite) {
  const TextLine long_line(kOutputBufferSize + 10, u'x');
  WriteLine(long_line);
  ASSERT_EQ(host_.writes.size(), 1u);
  EXPECT_EQ(host_.writes[0].size(), kOutputBufferSize);
  CloseConsole();
  EXPECT_EQ(host_.Written().size(), kOutputBufferSize + 12);
}

TEST_F(ConsoleOutputTest, ShortWritesAreContinued) {
  host_.max_write = 3;
  WriteLine(u"abcdefgh");
  CloseConsole();
  EXPECT_EQ(host_.Written(), "abcdefgh\r\n");
}

TEST_F(ConsoleOutputTest, FailedWriteDropsTheRestOfItsPieceButNotLaterPieces) {
  host_.write_budget = 100;  // the first flush fails after 100 bytes
  const TextLine big(kOutputBufferSize + 500, u'b');
  try {
    WriteLine(u"a", big, u"c");
    FAIL() << "no error";
  } catch (const EInOutError& error) {
    EXPECT_EQ(error.Code(), kHostErrors.disk_full_code);
    EXPECT_EQ(error.Message(), InOutMessage(kHostErrors.disk_full_code));
  }
  host_.write_budget = SIZE_MAX;
  WriteLine(u"next");  // nothing left pending
  CloseConsole();
  EXPECT_EQ(host_.Written(), "a" + std::string(99, 'b') + "c\r\nnext\r\n");
}

// A stateful page: each code goes out only when the next one comes in, or
// when its piece ends, as a converter does that waits for a combining mark.
// ASCII only.
class HoldingPage : public CodePage {
 public:
  std::size_t DecodeSome(std::string_view bytes, TextLine& out) const override {
    return utf8_->DecodeSome(bytes, out);
  }
  void Decode(std::string_view bytes, TextLine& out) const override {
    utf8_->Decode(bytes, out);
  }
  bool SplitsAtLineBreaks() const override { return true; }
  EncodeStep Encode(TextView text, std::span<char> out) const override {
    EncodeStep step{0, 0};
    while (step.consumed < text.size() && step.written < out.size()) {
      if (holding_)
        out[step.written++] = held_;
      held_ = static_cast<char>(text[step.consumed++]);
      holding_ = true;
    }
    return step;
  }
  std::size_t EndPiece(std::span<char> out) const override {
    if (!holding_)
      return 0;
    holding_ = false;
    out[0] = held_;
    return 1;
  }

 private:
  std::unique_ptr<CodePage> utf8_ = MakeUtf8CodePage();
  mutable char held_ = 0;
  mutable bool holding_ = false;
};

TEST_F(ConsoleOutputTest, FailedWriteEndsTheStatefulPagesPiece) {
  // What the page held back belongs to the piece the failure cut: it must
  // not come out at the front of the next one.
  HoldingPage page;
  ScriptedHost host;
  host.write_budget = 100;
  host.budget_after_failure = SIZE_MAX;
  InstallConsole(host, page);
  static const TextLine big(kOutputBufferSize + 500, u'b');
  EXPECT_EQ(IoErrorOf([] { WriteLine(u"a", big, u"c"); }),
            kHostErrors.disk_full_code);
  WriteLine(u"next");
  CloseConsole();
  EXPECT_EQ(host.Written(), "a" + std::string(99, 'b') + "c\r\nnext\r\n");
  InstallConsole(host_, *code_page_);
}

TEST_F(ConsoleOutputTest, FailedWriteInsideANumberOrALineBreakDropsItsRest) {
  // A numbered line, or the CR LF of any line, that meets the buffer's end
  // goes into it a few bytes at a time: after a failed write the rest of
  // that piece is lost with the write, however short, while the pieces
  // after it go into the emptied buffer, whether the next line comes
  // whole or in parts.
  const struct {
    const char* name;
    std::size_t room;  // bytes left in the buffer when the line starts
    void (*write)();
    std::string rest;  // what the line leaves after the failed write
  } cases[] = {
      {"after the first digit", 1, [] { WriteLine(4751, u": qponml"); },
       ": qponml\r\n"},
      {"before the last digit", 3, [] { WriteLine(4751, u": qponml"); },
       ": qponml\r\n"},
      {"after the sign", 1, [] { WriteLine(-42, u'!'); }, "!\r\n"},
      {"between CR and LF", 3, [] { WriteLine(u"ab"); }, ""},
  };
  for (const auto& c : cases) {
    for (const bool in_parts : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (in_parts ? ", next in parts" : ""));
      ScriptedHost host;
      host.write_budget = 100;  // the write of the full buffer fails after 100
      host.budget_after_failure = SIZE_MAX;  // and no later write fails
      InstallConsole(host, *code_page_);
      WriteLine(TextLine(kOutputBufferSize - 2 - c.room, u'x'));
      EXPECT_EQ(IoErrorOf(c.write), kHostErrors.disk_full_code);
      if (in_parts) {
        PartWriter writer;
        EXPECT_TRUE(writer.Append(u"ne"));
        EXPECT_TRUE(writer.Append(u"xt"));
        writer.End();
      } else {
        WriteLine(u"next");
      }
      CloseConsole();
      EXPECT_EQ(host.Written(), std::string(100, 'x') + c.rest + "next\r\n");
    }
  }
  InstallConsole(host_, *code_page_);
}

TEST_F(ConsoleOutputTest, NumberWrittenBetweenDoesNotPassForTheLastOne) {
  // A number one above the last one written only has its last digit
  // raised; a negative number, or one of more digits than are kept, in
  // between must end that.
  const std::int32_t runs[][3] = {
      {5, -7, 6},
      {41, -42, 42},
      {99999999, 1234567890, 100000000},
      {8, 1000000000, 9},
  };
  std::string want;
  for (const auto& run : runs) {
    for (const std::int32_t n : run) {
      WriteLine(n);
      want += std::to_string(n) + "\r\n";
    }
  }
  CloseConsole();
  EXPECT_EQ(host_.Written(), want);
}

TEST_F(ConsoleOutputTest, LineBatchWritesWhatWriteLineWritesOfEachLine) {
  // Numbered lines past two buffers' worth, a few not ASCII, on every kind
  // of output: the same writes and the same failure, line for line.
  enum Output { kPipe, kTerminal, kDiskFull, kNotOpen };
  struct BatchOutcome {
    std::vector<std::string> writes;
    int failure = 0;
    std::int64_t lines_written = 0;
  };
  const auto run = [this](Output kind, bool batched) {
    host_ = ScriptedHost();
    host_.terminal = kind == kTerminal;
    host_.output_open = kind != kNotOpen;
    if (kind == kDiskFull)
      host_.write_budget = kOutputBufferSize + 1000;
    InstallConsole(host_, *code_page_);
    BatchOutcome outcome;
    try {
      std::optional<LineBatch> batch;
      if (batched)
        batch.emplace();
      for (std::int64_t n = 0; n < 20000; ++n, ++outcome.lines_written) {
        const TextView entry = n % 997 == 0 ? TextView(u"\u0161x") : u"abc";
        if (batched)
          batch->WriteNumberedLine(n, u": ", entry);
        else
          WriteLine(n, u": ", entry);
      }
      if (batched)
        batch->End();
      WriteLine(u"end");
      CloseConsole();
    } catch (const EInOutError& error) {
      outcome.failure = error.Code();
    }
    outcome.writes = host_.writes;
    return outcome;
  };
  for (const Output kind : {kPipe, kTerminal, kDiskFull, kNotOpen}) {
    SCOPED_TRACE(kind);
    const BatchOutcome want = run(kind, false);
    const BatchOutcome got = run(kind, true);
    EXPECT_EQ(got.failure, want.failure);
    EXPECT_EQ(got.lines_written, want.lines_written);
    EXPECT_EQ(got.writes, want.writes);
  }
}

TEST_F(ConsoleOutputTest, LineBatchEndedEarlyCanGoOnAndGiveWayToWriteLine) {
  // A batch ended before its scope ends, then used again, then followed by
  // a plain line while it is still in scope: each line exactly once.
  const auto run = [this](bool terminal, bool batched) {
    host_ = ScriptedHost();
    host_.terminal = terminal;
    InstallConsole(host_, *code_page_);
    {
      LineBatch batch;
      if (!batched)
        batch.End();  // closed before anything else writes
      for (std::int64_t n = 9; n < 12; ++n) {
        if (batched) {
          batch.WriteNumberedLine(n, u": ", u"ab");
          batch.End();
        } else {
          WriteLine(n, u": ", u"ab");
        }
      }
      WriteLine(u"plain");
    }
    WriteLine(u"after");
    CloseConsole();
    return host_.writes;
  };
  for (const bool terminal : {false, true}) {
    SCOPED_TRACE(terminal ? "terminal" : "pipe");
    const std::vector<std::string> want = run(terminal, false);
    EXPECT_EQ(run(terminal, true), want);
    std::string all;
    for (const std::string& write : want)
      all += write;
    EXPECT_EQ(all, "9: ab\r\n10: ab\r\n11: ab\r\nplain\r\nafter\r\n");
  }
}

#if !defined(NDEBUG) && GTEST_HAS_DEATH_TEST
TEST_F(ConsoleOutputTest, ALineWrittenPastAnOpenLineBatchStopsADebugBuild) {
  // The line would go where the batch's next line then lands on it.
  EXPECT_DEATH(
      {
        LineBatch batch;
        batch.WriteNumberedLine(1, u": ab");
        WriteLine(u"in between");
      },
      "LineBatch is open");
  EXPECT_DEATH(
      {
        LineBatch batch;
        LineBatch another;
      },
      "one LineBatch is open at a time");
}
#endif

// What a console wrote, and the failure it raised (0 for none).
struct Outcome {
  std::string written;
  int failure;
};

TEST_F(ConsoleOutputTest, PartWriterWritesWhatWriteLineWritesOfTheWholeText) {
  // ASCII, other codes, surrogate pairs and lone halves, long enough for
  // the buffer to fill more than once. Parts that are all ASCII go as
  // bytes half the time.
  std::mt19937 random(7);
  const CharCode kinds[] = {u'a', u'b', u'c',   u'\u0161',
                            u'\uFFF0', 0xD83D, 0xDE00};
  TextLine text;
  for (std::size_t i = 0; i < 3 * kOutputBufferSize / 2; ++i)
    text.push_back(kinds[random() % 7]);
  for (const std::size_t budget :
       {SIZE_MAX, std::size_t{100}, kOutputBufferSize + 3, std::size_t{0}}) {
    SCOPED_TRACE(budget);
    const auto run = [this, budget](auto write) {
      ScriptedHost host;
      host.write_budget = budget;
      // A writer that went on after the failure would have its bytes seen.
      host.budget_after_failure = SIZE_MAX;
      InstallConsole(host, *code_page_);
      int failure = 0;
      try {
        write();
        CloseConsole();
      } catch (const EInOutError& error) {
        failure = error.Code();
      }
      InstallConsole(host_, *code_page_);
      return Outcome{host.Written(), failure};
    };
    const Outcome whole = run([&text] { WriteLine(text); });
    for (const std::size_t most : {1u, 2u, 3u, 17u, 4096u}) {
      SCOPED_TRACE(most);
      const Outcome parts = run([&] {
        PartWriter writer;
        TextView left = text;
        while (!left.empty()) {
          const std::size_t size = 1 + random() % most;
          const TextView part = left.substr(0, size);
          const bool ascii = std::all_of(part.begin(), part.end(),
                                         [](CharCode c) { return c < 128; });
          const std::string bytes(part.begin(), part.end());
          if (!(ascii && random() % 2 == 0 ? writer.AppendAscii(bytes)
                                           : writer.Append(part)))
            break;
          left.remove_prefix(std::min(size, left.size()));
        }
        writer.End();
      });
      EXPECT_EQ(parts.failure, whole.failure);
      EXPECT_TRUE(parts.written == whole.written);
    }
  }
}

TEST_F(ConsoleOutputTest, OutputThatCannotBeOpenedRaises105AndWritesNothing) {
  host_.output_open = false;
  EXPECT_EQ(IoErrorOf([] { WriteLine(u"a", 1, u'b'); }), 105);
  EXPECT_EQ(host_.output_open_checks, 4) << "each piece and the line break";
  EXPECT_EQ(IoErrorOf([] { WriteLine(u"a"); }), 105);
  host_.output_open = true;
  WriteLine(u"z");
  CloseConsole();
  EXPECT_EQ(host_.Written(), "z\r\n");
}

TEST_F(ConsoleOutputTest, CloseConsoleRaisesWhenTheLastWriteFails) {
  host_.write_budget = 0;
  host_.write_errno = kHostErrors.reader_gone;
  WriteLine(u"lost");
  EXPECT_EQ(IoErrorOf(CloseConsole), kHostErrors.reader_gone_code);
  EXPECT_EQ(IoErrorOf(CloseConsole), 0) << "the buffer was emptied";
}

TEST_F(ConsoleOutputTest, ReadLineLeavesBufferedOutputAlone) {
  host_.reads.assign({std::string("k\n")});
  WriteLine(u"prompt");
  EXPECT_EQ(ReadLine(), u"k");
  EXPECT_TRUE(host_.writes.empty());
}

}  // namespace
}  // namespace frame
