/*
 * Runs the console's line reading against hosts that hand out prepared bytes and failures in
 * chosen portions, and compares the lines, error codes and capacities that result. Most tests fill
 * `host_.reads`, where each entry stands for one delivery or one failure, so that the cuts between
 * entries put a line break, a character or an end mark across two reads. The console's state is
 * global and lasts between calls: a sequence of reads goes on where the last one stopped, and
 * InstallConsole has to come before each new script that must start with nothing buffered.
 */
#include "frame/console_input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "frame/code_page.h"
#include "frame/console_output.h"
#include "frame/console_setup.h"
#include "frame/errors.h"
#include "testing/scripted_host.h"

namespace frame {
namespace {

using ConsoleInputTest = ScriptedConsole;

// Each case runs twice, once through LineAssembler, which decodes as bytes arrive, and once
// through LineBytes, which keeps them raw. Both must give the same lines.
TEST_F(ConsoleInputTest, ReadLineAppliesTheByteRules) {
  const struct {
    const char* name;
    std::vector<std::string> deliveries;
    // A last u"" after input that ends in a line break is the read at the end of input, which
    // gives an empty line and raises nothing.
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
    InstallConsole(host_, *code_page_);
    host_.reads.assign(c.deliveries.begin(), c.deliveries.end());
    for (const TextLine& want : c.want) {
      EXPECT_EQ(ReadLine(), want);
    }
    // The same lines as bytes, decoded afterwards.
    InstallConsole(host_, *code_page_);
    host_.reads.assign(c.deliveries.begin(), c.deliveries.end());
    for (const TextLine& want : c.want) {
      GrowingArray<char> bytes;
      ReadLineBytesInto(bytes);
      TextLine decoded;
      // The bytes are decoded only once the line is whole. In "\xC5\r\xA1\n" the CR is already
      // gone by then, so C5 and A1 stand side by side and give the one code U+0161.
      code_page_->Decode(std::string_view(bytes.data(), bytes.size()), decoded);
      EXPECT_EQ(decoded, want);
    }
  }
}

TEST_F(ConsoleInputTest, ReadLineHasNoLengthLimit) {
  std::string line(3 * 1024 * 1024 + 7, 'q');
  // A 'q' follows this CR, so it is dropped and does not end the line.
  line[1'500'000] = '\r';
  line += "\xC5\xA1\n";
  host_.reads.assign({line.substr(0, 100'000), line.substr(100'000)});
  const TextLine got = ReadLine();
  // Three fewer codes than bytes: the CR and the LF are gone, and the two bytes C5 A1 became one
  // code.
  ASSERT_EQ(got.size(), line.size() - 3);
  EXPECT_EQ(got.back(), u'\u0161');
  EXPECT_EQ(got.find(u'\r'), TextLine::npos);
}

TEST_F(ConsoleInputTest, ReadFailureIsRaisedAndInputStaysOpen) {
  host_.reads.assign(
      {std::string("partial"), kHostErrors.read_fault, std::string("next\n")});
  // "partial" is collected before the failure and lost with it. ReadLineOnto clears the noted
  // failure before it throws, so the next call starts afresh at "next".
  EXPECT_EQ(IoErrorOf([] { ReadLine(); }), kHostErrors.read_fault_code);
  EXPECT_EQ(ReadLine(), u"next");
  // OpenInput asks the host only while the input is not yet open; a failed read does not close it.
  EXPECT_EQ(host_.input_open_checks, 1);
}

TEST_F(ConsoleInputTest, ReadLineIntoAppendsOrLeavesTheTextAsItWas) {
  host_.reads.assign(
      {std::string("ab\ncd\r"), std::string("\nef"), kHostErrors.read_fault});
  TextLine text(u"<");
  ReadLineInto(text);
  // The CR after "cd" is the last byte delivered, so the line's end is known only when the next
  // delivery starts with LF.
  ReadLineInto(text);
  EXPECT_EQ(text, u"<abcd");
  EXPECT_EQ(IoErrorOf([] {
              TextLine partial(u"kept");
              try {
                // "ef" is decoded onto `partial` before the read fails; Discard then cuts the text
                // back to the length it had when the call began.
                ReadLineInto(partial);
              } catch (const EInOutError&) {
                EXPECT_EQ(partial, u"kept");
                // Rethrown so that IoErrorOf still sees the code; the check has to stand inside,
                // where `partial` is alive.
                throw;
              }
            }),
            kHostErrors.read_fault_code);
}

TEST_F(ConsoleInputTest, ReadLineBytesIntoAppendsOrLeavesTheBytesAsTheyWere) {
  host_.reads.assign(
      {std::string("ab\ncd\r"), std::string("\nef"), kHostErrors.read_fault});
  GrowingArray<char> bytes;
  ReadLineBytesInto(bytes);
  ReadLineBytesInto(bytes);
  ASSERT_EQ(std::string_view(bytes.data(), bytes.size()), "abcd");
  EXPECT_EQ(IoErrorOf([] {
              GrowingArray<char> partial;
              *partial.AppendUninitialized(1) = 'k';
              try {
                ReadLineBytesInto(partial);
              } catch (const EInOutError&) {
                EXPECT_EQ(partial.size(), 1u);
                throw;
              }
            }),
            kHostErrors.read_fault_code);
}

// A long line is read straight onto the held bytes once they have the room:
// what follows its end goes back to the input, whichever read it came in,
// and a failure still takes back the whole line.
TEST_F(ConsoleInputTest, ALongLineOfBytesKeepsWhatFollowsIt) {
  // 307,200 bytes, more than four times the 65,536 of the input buffer, so no single read can
  // bring the line.
  const std::string long_line(std::size_t{300} << 10, 'x');
  host_.reads.assign({long_line.substr(0, 100'000), long_line.substr(100'000) +
                                                        "y\rz\r",
                      std::string("\nnext\x1A") + "dropped\nlast",
                      long_line + "\x1A" "end", std::string("\nafter\n"),
                      long_line, kHostErrors.read_fault});
  // One array serves all the lines, because LineBytes::InputLeft reads straight into it only when
  // it has at least 65,536 bytes unused.
  GrowingArray<char> bytes;
  // Gives the line just read and empties the array, so that the next line is appended from offset
  // 0.
  const auto held = [&bytes] {
    const std::string line(bytes.data(), bytes.size());
    bytes.SetSize(0);
    return line;
  };
  ReadLineBytesInto(bytes);
  // Compared inside EXPECT_TRUE, so a mismatch does not print both 300 KB strings.
  EXPECT_TRUE(held() == long_line + "yz");
  ReadLineBytesInto(bytes);
  EXPECT_EQ(held(), "next");
  ReadLineBytesInto(bytes);
  // "last" comes from the delivery before the long one. The end mark then drops "end" and the LF
  // that opens the following delivery, which leaves "after" as the next line.
  EXPECT_EQ(held(), "last" + long_line);
  ReadLineBytesInto(bytes);
  EXPECT_EQ(held(), "after");
  *bytes.AppendUninitialized(1) = 'k';
  try {
    ReadLineBytesInto(bytes);
    ADD_FAILURE() << "the failed read was not raised";
  } catch (const EInOutError& error) {
    EXPECT_EQ(error.Code(), kHostErrors.read_fault_code);
  }
  // The line began at offset 1, so taking it back leaves just the 'k' that was there before the
  // call.
  EXPECT_EQ(held(), "k");
}

// The generator has a fixed seed and its raw output is reduced with %, so every run tests the same
// inputs.
TEST_F(ConsoleInputTest, LinesUntilEmptyAreWhatReadLineReadsAcrossDeliveries) {
  // Random input rich in line breaks, lone CRs and end marks, delivered in
  // random pieces: the lines read together, and the line read after them,
  // are those a ReadLine loop gets.
  std::mt19937 random(5);
  const char* const pieces[] = {
      "a",  "bc",   "\n",       "\r\n",
      "\r", "\x1A", "\xC5\xA1", "0123456789abcdefghij"};
  for (int round = 0; round < 2000; ++round) {
    std::string input;
    // Between 0 and 39 pieces; with none there are no deliveries, and the first read meets the end
    // of input.
    for (std::size_t k = random() % 40; k > 0; --k)
      input += pieces[random() % std::size(pieces)];
    std::vector<std::variant<std::string, int>> deliveries;
    for (std::size_t at = 0; at < input.size();) {
      // Even rounds deliver the input whole, which favours TakeDeliveredLines. Odd rounds cut it
      // into 1 to 9 bytes, which can part a CR from its LF and sends more lines through
      // ReadLineBytesInto.
      const std::size_t size = round % 2 == 0 ? input.size() : 1 + random() % 9;
      deliveries.emplace_back(input.substr(at, size));
      at += size;
    }
    SCOPED_TRACE(testing::Message()
                 << round << ": " << testing::PrintToString(input));

    InstallConsole(host_, *code_page_);
    host_.reads.assign(deliveries.begin(), deliveries.end());
    std::string want;
    for (;;) {
      GrowingArray<char> line;
      ReadLineBytesInto(line);
      // An empty line and the end of input look alike here, and both end the text.
      if (line.size() == 0)
        break;
      want.append(line.data(), line.size()).append("\r\n");
    }
    const TextLine want_next = ReadLine();

    InstallConsole(host_, *code_page_);
    host_.reads.assign(deliveries.begin(), deliveries.end());
    GrowingArray<char> lines;
    ReadLinesUntilEmptyInto(lines);
    ASSERT_EQ(std::string_view(lines.data(), lines.size()), want);
    // Equal next lines show that the joint read consumed the empty line and nothing after it.
    ASSERT_EQ(ReadLine(), want_next);
  }
}

TEST_F(ConsoleInputTest, ReadLinesUntilEmptyIntoKeepsTheLinesBeforeAFailure) {
  host_.reads.assign(
      {std::string("ab\ncd\r"), std::string("\nef"), kHostErrors.read_fault});
  EXPECT_EQ(IoErrorOf([] {
              GrowingArray<char> partial;
              *partial.AppendUninitialized(1) = 'k';
              try {
                // "ab" and "cd" are complete, each with its CR LF, before "ef" meets the failure.
                // ReadLineBytesInto takes back only its own line, so the earlier ones stay.
                ReadLinesUntilEmptyInto(partial);
              } catch (const EInOutError&) {
                EXPECT_EQ(std::string_view(partial.data(), partial.size()),
                          "kab\r\ncd\r\n");
                throw;
              }
            }),
            kHostErrors.read_fault_code);
}

TEST_F(ConsoleInputTest, ClosedPipeWhileReadingIsTheEndOfInput) {
  for (int e : kHostErrors.input_ends) {
    InstallConsole(host_, *code_page_);
    host_.reads.assign({std::string("ab"), e});
    // EndsInput accepts these errors, so no failure is noted and the bytes collected so far are
    // returned as a line.
    EXPECT_EQ(ReadLine(), u"ab");
  }
}

TEST_F(ConsoleInputTest, InputThatCannotBeOpenedRaises104AndIsTriedAgain) {
  host_.input_open = false;
  host_.reads.assign({std::string("x\n")});
  EXPECT_EQ(IoErrorOf([] { ReadLine(); }), 104);
  // The failure was cleared when it was raised but the input is still not open, so this call asks
  // the host again.
  EXPECT_EQ(IoErrorOf([] { ReadLine(); }), 104);
  EXPECT_EQ(host_.input_open_checks, 2);
  host_.input_open = true;
  EXPECT_EQ(ReadLine(), u"x");
}

// A host that knows how much of its input is left, as a page's file does.
class SizedHost final : public Host {
 public:
  explicit SizedHost(std::string input) : input_(std::move(input)) {}
  bool InputIsOpen() override { return true; }
  bool OutputIsOpen() override { return true; }
  bool OutputIsTerminal() override { return false; }
  ssize_t Read(char* buffer, std::size_t size) override {
    // At most 1000 bytes a read, so a long line takes many reads. Once `at_` reaches the end, copy
    // gives 0, which is the end of input.
    const std::size_t n = input_.copy(buffer, std::min<std::size_t>(size, 1000), at_);
    at_ += n;
    return static_cast<ssize_t>(n);
  }
  ssize_t Write(const char*, std::size_t size) override {
    return static_cast<ssize_t>(size);
  }
  // This count lets RoomForTheRest reserve for the whole rest of the input at once.
  std::optional<std::size_t> InputBytesLeft() override {
    return input_.size() - at_;
  }

 private:
  std::string input_;
  std::size_t at_ = 0;
};

std::string Repeated(std::string_view unit, std::size_t count) {
  std::string all;
  all.reserve(unit.size() * count);
  for (std::size_t i = 0; i < count; ++i)
    all += unit;
  return all;
}

// The last case needs exactly the extra eighth: 200,000 lines of 8 bytes become 9 bytes each,
// 1,600,000 growing to 1,800,000. The capacity bound has slack beyond that, as CopyPlainLines asks
// for 2 * 1000 + 16 = 2016 bytes for a full read, even where the rest of the input is shorter.
TEST(ConsoleInputSizedTest, ALongLineGrowsOnceToTheRestOfTheInput) {
  const std::unique_ptr<CodePage> page = MakeUtf8CodePage();
  const std::string line(std::size_t{3} << 20, 'x');
  struct Case {
    std::string input, want;
    bool until_empty;
  } cases[] = {
      {line + "\nrest\n", line, false},
      {"ab\r\n" + line + "\n\n", "ab\r\n" + line + "\r\n", true},
      {std::string(std::size_t{1} << 20, '\n').insert(0, "a"), "a\r\n", true},
      // Many short lines, each taken straight from the input buffer.
      {Repeated("abcdefg\n", 200000) + "\n", Repeated("abcdefg\r\n", 200000), true},
  };
  for (const Case& c : cases) {
    SizedHost host(c.input);
    InstallConsole(host, *page);
    GrowingArray<char> bytes;
    if (c.until_empty)
      ReadLinesUntilEmptyInto(bytes);
    else
      ReadLineBytesInto(bytes);
    EXPECT_EQ(std::string_view(bytes.data(), bytes.size()), c.want);
    // Not doubled past the input: the rest, and an eighth for line breaks.
    EXPECT_LE(bytes.capacity(), c.input.size() + c.input.size() / 8 + 1064);
  }
}

TEST(ConsoleSetupTest,
     AStreamClosedAtStartUpStaysClosedThoughItsNumberIsTaken) {
  // Closed at start-up, then open, as when a file the locale opened took
  // the descriptor's number: the console must not read or write that file.
  for (const bool input_closed : {true, false}) {
    SCOPED_TRACE(input_closed ? "input closed" : "output closed");
    const std::unique_ptr<CodePage> page = MakeUtf8CodePage();
    ScriptedHost host;
    host.input_open = !input_closed;
    host.output_open = input_closed;
    // Noted while one stream is closed; the next line opens both, so only this record still tells
    // them apart.
    const StreamsAtStartUp at_start = NoteStreamsAtStartUp(host);
    host.input_open = host.output_open = true;
    host.reads.assign({std::string("taken\n")});
    // With `open_at_start` false, OpenInput fails before it asks the host, whose answer would now
    // be yes.
    InstallConsole(host, *page, at_start);
    int read_failure = 0, write_failure = 0;
    try {
      ReadLine();
    } catch (const EInOutError& error) {
      read_failure = error.Code();
    }
    // A separate try, so that the output is tested even when the read has raised.
    try {
      WriteLine(u"x");
      // "x" may still be in the output buffer; this call writes it out, so the host has it before
      // Written is compared.
      CloseConsole();
    } catch (const EInOutError& error) {
      write_failure = error.Code();
    }
    EXPECT_EQ(read_failure, input_closed ? kInputNotOpen : 0);
    EXPECT_EQ(write_failure, input_closed ? 0 : kOutputNotOpen);
    EXPECT_EQ(host.Written(), input_closed ? "x\r\n" : "");
  }
}

}  // namespace
}  // namespace frame
