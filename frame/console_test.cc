/*
 * Drives the console's line reading and writing through a scripted host, so that deliveries, short
 * writes and failures fall exactly where a case needs them. The console's state is global: the
 * fixture installs it on the host before each test, and a test that needs a fresh start midway
 * installs it again. Unless the host says it is a terminal, output waits in the buffer until that
 * fills or CloseConsole is called, so tests close the console before comparing the bytes. Failures
 * are compared by the code of the EInOutError raised.
 */
#include "frame/console.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <deque>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "frame/errors.h"

namespace frame {
namespace {

// A host that plays back scripted reads and records every write; a write
// fails with `write_errno` once `write_budget` bytes have been taken.
class ScriptedHost : public Host {
 public:
  bool InputIsOpen() override {
    ++input_open_checks;
    return input_open;
  }
  bool OutputIsOpen() override {
    ++output_open_checks;
    return output_open;
  }
  bool OutputIsTerminal() override {
    ++terminal_checks;
    return terminal;
  }
  // Serves one script entry per call, so the end of a delivery is also the end of a read. What
  // does not fit in `size` stays at the front for the next call. An empty script returns 0, the
  // end of input, however often it is asked.
  ssize_t Read(char* buffer, std::size_t size) override {
    if (reads.empty())
      return 0;
    auto& next = reads.front();
    if (const int* failure = std::get_if<int>(&next)) {
      // Copied out first, because pop_front destroys the entry that `failure` points into.
      const int e = *failure;
      reads.pop_front();
      return -e;
    }
    std::string& bytes = std::get<std::string>(next);
    const std::size_t n = std::min(size, bytes.size());
    bytes.copy(buffer, n);
    bytes.erase(0, n);
    if (bytes.empty())
      reads.pop_front();
    return static_cast<ssize_t>(n);
  }
  ssize_t Write(const char* bytes, std::size_t size) override {
    // A write that crosses the budget is cut short and the following one fails: with 100 left, a
    // write of 150 takes 100, and the call for the other 50 returns -write_errno.
    if (write_budget == 0) {
      write_budget = budget_after_failure;
      return -write_errno;
    }
    const std::size_t n = std::min({size, write_budget, max_write});
    write_budget -= n;
    // One entry per successful call, so tests can count the writes and see how the bytes were
    // split among them.
    writes.emplace_back(bytes, n);
    return static_cast<ssize_t>(n);
  }

  std::string Written() const {
    std::string all;
    for (const std::string& w : writes)
      all += w;
    return all;
  }

  bool input_open = true, output_open = true, terminal = false;
  int input_open_checks = 0, output_open_checks = 0, terminal_checks = 0;
  std::deque<std::variant<std::string, int>> reads;  // bytes, or an errno
  std::size_t write_budget = SIZE_MAX, max_write = SIZE_MAX;
  // At 0, every write after the first failure fails too, until the test raises the budget.
  std::size_t budget_after_failure = 0;  // more once a write has failed
  int write_errno = ENOSPC;
  std::vector<std::string> writes;
};

class ConsoleTest : public ::testing::Test {
 protected:
  // The console refers to both members from here on, and they die with the test; the next SetUp
  // replaces them before that test makes any console call.
  void SetUp() override { InstallConsole(host_, *code_page_); }

  // Takes a plain function pointer, so a lambda passed here cannot capture and must make its own
  // locals. 0 means that nothing was raised.
  int IoErrorOf(void (*call)()) {
    try {
      call();
    } catch (const EInOutError& error) {
      return error.Code();
    }
    return 0;
  }

  std::unique_ptr<CodePage> code_page_ = MakeUtf8CodePage();
  ScriptedHost host_;
};

TEST_F(ConsoleTest, ReadLineAppliesTheByteRules) {
  const struct {
    const char* name;
    std::vector<std::string> deliveries;
    // Many cases want one line more than the input holds: reading at the end of input gives an
    // empty line, not an error.
    std::vector<TextLine> want;
  } cases[] = {
      {"LF and CR LF", {"ab\ncd\r\n"}, {u"ab", u"cd", u""}},
      {"empty lines", {"\n\r\n"}, {u"", u"", u""}},
      {"lone CR dropped", {"a\rb\n"}, {u"ab", u""}},
      {"CR then LF in the next delivery", {"a\r", "\nb"}, {u"a", u"b", u""}},
      {"CR at the end of input", {"a\r"}, {u"a", u""}},
      {"CR CR LF", {"a\r\r\nb\n"}, {u"a", u"b"}},
      {"no final LF", {"ab"}, {u"ab", u"", u""}},
      {"end mark drops the rest of its line",
       {"ab\x1A"
        "cd\nef\n"},
       {u"ab", u"ef"}},
      {"end mark across deliveries",
       {"a\x1A"
        "b",
        "c\r", "\nd\n"},
       {u"a", u"d"}},
      {"end mark at the end of input",
       {"a\x1A"
        "bc"},
       {u"a", u""}},
      {"nul and tab kept",
       {std::string("a\0\tb\n", 5)},
       {TextLine(u"a\0\tb", 4)}},
      {"UTF-8 split by deliveries", {"\xC5", "\xA1\n"}, {u"\u0161"}},
      {"UTF-8 split by a lone CR", {"\xC5\r\xA1\n"}, {u"\u0161"}},
      {"one byte at a time", {"x", "\r", "\n", "y", "\n"}, {u"x", u"y", u""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops whatever the case before left pending or buffered; the script itself is replaced by
    // assign.
    InstallConsole(host_, *code_page_);
    host_.reads.assign(c.deliveries.begin(), c.deliveries.end());
    for (const TextLine& want : c.want) {
      EXPECT_EQ(ReadLine(), want);
    }
    // The same lines as bytes, decoded afterwards.
    InstallConsole(host_, *code_page_);
    host_.reads.assign(c.deliveries.begin(), c.deliveries.end());
    for (const TextLine& want : c.want) {
      BlockArray<char> bytes;
      ReadLineBytesInto(bytes);
      TextLine decoded;
      code_page_->Decode(std::string_view(bytes.data(), bytes.size()), decoded);
      EXPECT_EQ(decoded, want);
    }
  }
}

TEST_F(ConsoleTest, ReadLineHasNoLengthLimit) {
  std::string line(3 * 1024 * 1024 + 7, 'q');
  line[1'500'000] = '\r';
  line += "\xC5\xA1\n";
  // Two deliveries, the second far larger than the first, so the line has to be put together from
  // many reads.
  host_.reads.assign({line.substr(0, 100'000), line.substr(100'000)});
  const TextLine got = ReadLine();
  // Three bytes leave no code of their own: the CR is dropped, the LF ends the line, and the two
  // bytes C5 A1 become one code.
  ASSERT_EQ(got.size(), line.size() - 3);
  EXPECT_EQ(got.back(), u'\u0161');
  EXPECT_EQ(got.find(u'\r'), TextLine::npos);
}

TEST_F(ConsoleTest, ReadFailureIsRaisedAndInputStaysOpen) {
  host_.reads.assign({std::string("partial"), EIO, std::string("next\n")});
  // EIO from the host surfaces as 30. The bytes of "partial" go with the failed line; otherwise
  // the next read would give "partialnext".
  EXPECT_EQ(IoErrorOf([] { ReadLine(); }), 30);
  EXPECT_EQ(ReadLine(), u"next");
  // Still one check after the failure, so the second ReadLine did not open the input again.
  EXPECT_EQ(host_.input_open_checks, 1);
}

TEST_F(ConsoleTest, ReadLineIntoAppendsOrLeavesTheTextAsItWas) {
  // The second line's CR LF is split between deliveries, and "ef" has already been read when EIO
  // arrives, so a partly read line exists that must not reach the caller's text.
  host_.reads.assign({std::string("ab\ncd\r"), std::string("\nef"), EIO});
  TextLine text(u"<");
  ReadLineInto(text);
  ReadLineInto(text);
  EXPECT_EQ(text, u"<abcd");
  EXPECT_EQ(IoErrorOf([] {
              TextLine partial(u"kept");
              try {
                ReadLineInto(partial);
              } catch (const EInOutError&) {
                // Checked inside the handler, while `partial` still exists; the rethrow then lets
                // IoErrorOf see the code.
                EXPECT_EQ(partial, u"kept");
                throw;
              }
            }),
            30);
}

TEST_F(ConsoleTest, ReadLineBytesIntoAppendsOrLeavesTheBytesAsTheyWere) {
  host_.reads.assign({std::string("ab\ncd\r"), std::string("\nef"), EIO});
  BlockArray<char> bytes;
  ReadLineBytesInto(bytes);
  ReadLineBytesInto(bytes);
  ASSERT_EQ(std::string_view(bytes.data(), bytes.size()), "abcd");
  EXPECT_EQ(IoErrorOf([] {
              BlockArray<char> partial;
              *partial.AppendUninitialized(1) = 'k';
              try {
                ReadLineBytesInto(partial);
              } catch (const EInOutError&) {
                EXPECT_EQ(partial.size(), 1u);
                throw;
              }
            }),
            30);
}

TEST_F(ConsoleTest, ReadLinesBytesUntilEmptyHoldsWhatReadLineReads) {
  // Random input rich in line breaks, lone CRs and end marks, delivered in
  // random pieces: the held lines, and the line read after them, are those
  // a ReadLine loop gets.
  std::mt19937 random(5);
  const char* const pieces[] = {
      "a",  "bc",   "\n",       "\r\n",
      "\r", "\x1A", "\xC5\xA1", "0123456789abcdefghij"};
  for (int round = 0; round < 2000; ++round) {
    std::string input;
    // Zero pieces is a valid round: the input is empty and there are no deliveries.
    for (std::size_t k = random() % 40; k > 0; --k)
      input += pieces[random() % std::size(pieces)];
    std::vector<std::variant<std::string, int>> deliveries;
    for (std::size_t at = 0; at < input.size();) {
      // Even rounds deliver everything at once; odd rounds deliver 1 to 9 bytes at a time, which
      // can split a CR LF or a two-byte character. The last size may pass the end, where substr
      // clips it and the loop stops.
      const std::size_t size = round % 2 == 0 ? input.size() : 1 + random() % 9;
      deliveries.emplace_back(input.substr(at, size));
      at += size;
    }
    SCOPED_TRACE(testing::Message()
                 << round << ": " << testing::PrintToString(input));

    InstallConsole(host_, *code_page_);
    host_.reads.assign(deliveries.begin(), deliveries.end());
    TextLine want;
    // Stops at an empty line or at the end of input, which look the same here. The empty line is
    // consumed but not added, and each kept line gets CR LF whatever break it had.
    for (TextLine line = ReadLine(); !line.empty(); line = ReadLine()) {
      want += line;
      want += u"\r\n";
    }
    // One line further on, to show that both ways of reading stop at the same place in the input.
    const TextLine want_next = ReadLine();

    InstallConsole(host_, *code_page_);
    host_.reads.assign(deliveries.begin(), deliveries.end());
    BlockArray<char> bytes;
    ReadLinesBytesUntilEmpty(bytes);
    TextLine got;
    code_page_->Decode(std::string_view(bytes.data(), bytes.size()), got);
    ASSERT_EQ(got, want);
    ASSERT_EQ(ReadLine(), want_next);
  }
}

TEST_F(ConsoleTest, ClosedPipeWhileReadingIsTheEndOfInput) {
  // Neither errno raises: the bytes already read come back as a last line without LF.
  for (int e : {EPIPE, ECONNRESET}) {
    InstallConsole(host_, *code_page_);
    host_.reads.assign({std::string("ab"), e});
    EXPECT_EQ(ReadLine(), u"ab");
  }
}

TEST_F(ConsoleTest, InputThatCannotBeOpenedRaises104AndIsTriedAgain) {
  host_.input_open = false;
  host_.reads.assign({std::string("x\n")});
  EXPECT_EQ(IoErrorOf([] { ReadLine(); }), 104);
  EXPECT_EQ(IoErrorOf([] { ReadLine(); }), 104);
  // Two failed reads make two checks, so a refused opening is not remembered and the third read
  // can succeed.
  EXPECT_EQ(host_.input_open_checks, 2);
  host_.input_open = true;
  EXPECT_EQ(ReadLine(), u"x");
}

TEST_F(ConsoleTest, WriteLineWritesPiecesBackToBackThenCrLf) {
  WriteLine(u"n=", 0, u' ', -5, u' ', INT_MIN, u' ', INT_MAX, u' ', 7, u' ', 10,
            u' ', 99, u' ', 100, u' ', -1000);
  // An empty text still writes its line break.
  WriteLine(TextLine());
  // A CR LF inside a piece passes through unchanged. In UTF-8, U+0161 is C5 A1 and U+FFF0 is EF BF
  // B0.
  WriteLine(u"a\r\nb", u'\u0161', u"\xFFF0");
  EXPECT_TRUE(host_.writes.empty()) << "a pipe or file is written at the end";
  CloseConsole();
  EXPECT_EQ(host_.Written(),
            "n=0 -5 -2147483648 2147483647 7 10 99 100 "
            "-1000\r\n\r\na\r\nb\xC5\xA1\xEF\xBF\xB0\r\n");
}

TEST_F(ConsoleTest, NumbersOnEitherSideOfEachPowerOfTenKeepTheirDigits) {
  std::string want;
  // 64 bits wide, because the step after 1000000000 would overflow 32. For power 1000 the numbers
  // are 999, 1000, -1000 and -999.
  for (std::int64_t power = 1; power <= 1000000000; power *= 10) {
    for (const std::int64_t n : {power - 1, power, -power, 1 - power}) {
      WriteLine(static_cast<std::int32_t>(n));
      want += std::to_string(n) + "\r\n";
    }
  }
  CloseConsole();
  EXPECT_EQ(host_.Written(), want);
}

TEST_F(ConsoleTest, CountingNumbersKeepTheirDigits) {
  // Counting up, as a numbered listing does, across every carry, and
  // broken off by repeats, jumps back and negative numbers.
  std::string want;
  const auto write = [&want](std::int64_t n) {
    WriteLine(static_cast<std::int32_t>(n), u": x");
    want += std::to_string(n) + ": x\r\n";
  };
  for (const auto& [from, to] :
       std::vector<std::pair<std::int64_t, std::int64_t>>{
           {0, 1200},
           {1199, 1201},
           {5, 3},
           {-12, 12},
           {99999990, 100000011},
           {999999990, 1000000011},
           {INT_MAX - 12, INT_MAX}}) {
    // The 64-bit counter can step past INT_MAX, which ends the last range. The range {5, 3} never
    // enters this loop and writes just its 5 below.
    for (std::int64_t n = from; n <= to; ++n)
      write(n);
    // Jumps back to the start of the range, breaking the run of consecutive numbers.
    write(from);
  }
  CloseConsole();
  EXPECT_EQ(host_.Written(), want);
}

TEST_F(ConsoleTest, TerminalSeesEachLineWhenWriteLineReturns) {
  host_.terminal = true;
  WriteLine(u"Zadejte klic:");
  ASSERT_EQ(host_.writes.size(), 1u);
  EXPECT_EQ(host_.writes[0], "Zadejte klic:\r\n");
  WriteLine(u"x");
  EXPECT_EQ(host_.writes.size(), 2u);
  // Two lines but one check: the answer is kept after the first.
  EXPECT_EQ(host_.terminal_checks, 1);
}

TEST_F(ConsoleTest, FullBufferGoesOutInOneWrite) {
  const TextLine long_line(kOutputBufferSize + 10, u'x');
  WriteLine(long_line);
  // The buffer goes out as soon as it is full, even in the middle of a line. The other 10 codes
  // and the CR LF, 12 bytes, wait for CloseConsole.
  ASSERT_EQ(host_.writes.size(), 1u);
  EXPECT_EQ(host_.writes[0].size(), kOutputBufferSize);
  CloseConsole();
  EXPECT_EQ(host_.Written().size(), kOutputBufferSize + 12);
}

TEST_F(ConsoleTest, ShortWritesAreContinued) {
  // The line's 10 bytes have to go out as writes of 3, 3, 3 and 1.
  host_.max_write = 3;
  WriteLine(u"abcdefgh");
  CloseConsole();
  EXPECT_EQ(host_.Written(), "abcdefgh\r\n");
}

TEST_F(ConsoleTest, FailedWriteDropsTheRestOfItsPieceButNotLaterPieces) {
  host_.write_budget = 100;  // the first flush fails after 100 bytes
  const TextLine big(kOutputBufferSize + 500, u'b');
  try {
    WriteLine(u"a", big, u"c");
    FAIL() << "no error";
  } catch (const EInOutError& error) {
    EXPECT_EQ(error.Code(), 101);
    EXPECT_EQ(error.Message(), u"Disk full");
  }
  host_.write_budget = SIZE_MAX;
  WriteLine(u"next");  // nothing left pending
  CloseConsole();
  // The 100 bytes taken are the "a" and 99 of the b's. The rest of `big` is dropped, while "c" and
  // the line break are still buffered and go out once the budget is back.
  EXPECT_EQ(host_.Written(), "a" + std::string(99, 'b') + "c\r\nnext\r\n");
}

// What a console wrote, and the failure it raised (0 for none).
struct Outcome {
  std::string written;
  int failure;
};

TEST_F(ConsoleTest, PartWriterWritesWhatWriteLineWritesOfTheWholeText) {
  // ASCII, other codes, surrogate pairs and lone halves, long enough for
  // the buffer to fill more than once.
  std::mt19937 random(7);
  // Picked at random, the last two form a surrogate pair when they land in that order and are lone
  // halves otherwise.
  const CharCode kinds[] = {u'a', u'\u0161', u'\uFFF0', 0xD83D, 0xDE00};
  TextLine text;
  for (std::size_t i = 0; i < 3 * kOutputBufferSize / 2; ++i)
    text.push_back(kinds[random() % 5]);
  // No failure, a failure within the first flush, one after the first flush, and one at the very
  // first write.
  for (const std::size_t budget :
       {SIZE_MAX, std::size_t{100}, kOutputBufferSize + 3, std::size_t{0}}) {
    SCOPED_TRACE(budget);
    const auto run = [this, budget](auto write) {
      ScriptedHost host;
      // With the default of 0, later writes would fail as well and leave no trace in `writes`.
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
      // `host` is about to go out of scope, so the console is moved back to the fixture's host
      // first.
      InstallConsole(host_, *code_page_);
      return Outcome{host.Written(), failure};
    };
    const Outcome whole = run([&text] { WriteLine(text); });
    // With at most 1, each surrogate pair is split between two Append calls.
    for (const std::size_t most : {1u, 2u, 3u, 17u, 4096u}) {
      SCOPED_TRACE(most);
      const Outcome parts = run([&] {
        PartWriter writer;
        TextView left = text;
        while (!left.empty()) {
          const std::size_t size = 1 + random() % most;
          // A false result stops the feeding, but End is still called, as after a full text.
          if (!writer.Append(left.substr(0, size)))
            break;
          // substr clips a size past the end, but remove_prefix does not allow one, hence the min.
          left.remove_prefix(std::min(size, left.size()));
        }
        writer.End();
      });
      EXPECT_EQ(parts.failure, whole.failure);
      EXPECT_TRUE(parts.written == whole.written);
    }
  }
}

TEST_F(ConsoleTest, OutputThatCannotBeOpenedRaises105AndWritesNothing) {
  host_.output_open = false;
  EXPECT_EQ(IoErrorOf([] { WriteLine(u"a", 1, u'b'); }), 105);
  // All four attempts are made although the first fails: "a", 1, 'b' and the line break.
  EXPECT_EQ(host_.output_open_checks, 4) << "each piece and the line break";
  EXPECT_EQ(IoErrorOf([] { WriteLine(u"a"); }), 105);
  host_.output_open = true;
  WriteLine(u"z");
  CloseConsole();
  // Nothing of the refused lines was kept for later.
  EXPECT_EQ(host_.Written(), "z\r\n");
}

TEST_F(ConsoleTest, CloseConsoleRaisesWhenTheLastWriteFails) {
  host_.write_budget = 0;
  host_.write_errno = EPIPE;
  // Raises nothing yet, since the line is just buffered; the failure appears when CloseConsole
  // writes it.
  WriteLine(u"lost");
  EXPECT_EQ(IoErrorOf(CloseConsole), 232);
  EXPECT_EQ(IoErrorOf(CloseConsole), 0) << "the buffer was emptied";
}

TEST_F(ConsoleTest, ReadLineLeavesBufferedOutputAlone) {
  host_.reads.assign({std::string("k\n")});
  WriteLine(u"prompt");
  EXPECT_EQ(ReadLine(), u"k");
  // The prompt stays in the buffer, as reading does not flush output.
  EXPECT_TRUE(host_.writes.empty());
}

}  // namespace
}  // namespace frame
