// Runs the built programs and compares their bytes exactly.

#include <gtest/gtest.h>

#include <string>

#include "tests/run_program.h"

namespace tests {
namespace {

const std::string kShiftencHead =
    "-- Sifrovator Viegenrovy sifry --\r\n"
    "Zadejte klic:\r\n"
    "Zadejte plaintext:\r\n"
    "Vysledek:\r\n";

struct Expected {
  std::string out, err;
  int status;
};

void ExpectRun(const RunResult& got, const Expected& want) {
  EXPECT_EQ(got.out, want.out);
  EXPECT_EQ(got.err, want.err);
  EXPECT_EQ(got.status, want.status);
}

TEST(ShiftencTest, Dialogue) {
  const struct {
    const char* name;
    std::string input;
    std::string out;
  } cases[] = {
      {"worked example", "lemon\nattackatdawn\n", kShiftencHead + "lxfopvefrnhr\r\n"},
      {"CR LF input and capitals", "LEMON\r\nATTACK AT DAWN\r\n",
       kShiftencHead + "lxfopv$mh-oeib\r\n"},
      {"empty key", "\nabc\n",
       kShiftencHead + "EDivByZero: Division by zero\r\n"},
      {"empty plaintext", "key\n\n", kShiftencHead + "\r\n"},
      {"empty key and plaintext", "\n\n", kShiftencHead + "\r\n"},
      {"no input at all", "", kShiftencHead + "\r\n"},
      {"no final line break", "b\nabc", kShiftencHead + "bcd\r\n"},
      {"code the page cannot show", "\xC3\xA0\n\xEF\xBF\xBF\n",
       kShiftencHead + "d\r\n"},
      {"unpaired surrogate out", "\xC3\xA1\n\xEE\x80\x80" "a\n",
       kShiftencHead + "\xEF\xBF\xBD\xEF\xBF\xA1\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectRun(RunProgram(ProgramPath("shiftenc"), c.input), {c.out, "", 0});
  }
}

TEST(ShiftencTest, ArgumentsAreIgnored) {
  RunOptions options;
  options.arguments = {"--help", "-x", "", "lemon"};
  ExpectRun(RunProgram(ProgramPath("shiftenc"), "lemon\nattackatdawn\n", options),
            {kShiftencHead + "lxfopvefrnhr\r\n", "", 0});
}

TEST(ShiftencTest, ClosedInputIsReportedOnStandardOutput) {
  RunOptions options;
  options.input = Stream::kClosed;
  ExpectRun(RunProgram(ProgramPath("shiftenc"), "", options),
            {"-- Sifrovator Viegenrovy sifry --\r\nZadejte klic:\r\n"
             "EInOutError: I/O error 104\r\n",
             "", 0});
}

TEST(ShiftencTest, DirectoryAsInputIsAReadFailure) {
  RunOptions options;
  options.input = Stream::kDirectory;
  ExpectRun(RunProgram(ProgramPath("shiftenc"), "", options),
            {"-- Sifrovator Viegenrovy sifry --\r\nZadejte klic:\r\n"
             "EInOutError: File access denied\r\n",
             "", 0});
}

TEST(ShiftencTest, ClosedOutputIsReportedOnStandardError) {
  RunOptions options;
  options.output = Stream::kClosed;
  ExpectRun(RunProgram(ProgramPath("shiftenc"), "a\nb\n", options),
            {"", "shiftenc: EInOutError: I/O error 105\n", 1});
}

TEST(ShiftencTest, OutputLostToAFullDiskIsReported) {
  RunOptions options;
  options.output = Stream::kDevFull;
  ExpectRun(RunProgram(ProgramPath("shiftenc"), "a\nb\n", options),
            {"", "shiftenc: EInOutError: Disk full\n", 1});
}

TEST(ShiftencTest, LongLineKeepsItsLength) {
  std::string plain(5'000'000, 'a');
  plain[4'999'999] = 'z';
  const RunResult got = RunProgram(ProgramPath("shiftenc"), "b\n" + plain + "\n");
  EXPECT_EQ(got.status, 0);
  EXPECT_EQ(got.err, "");
  ASSERT_EQ(got.out.size(), kShiftencHead.size() + plain.size() + 2);
  EXPECT_EQ(got.out.substr(kShiftencHead.size(), 3), "bbb");
  EXPECT_EQ(got.out.substr(got.out.size() - 3), "a\r\n");
}

TEST(ShiftencTest, MemoryExhaustionIsReportedAsAnErrorLine) {
#ifdef CIPHERS_SANITIZE
  GTEST_SKIP() << "a sanitized program cannot start under a lowered limit";
#else
  RunOptions options;
  options.address_space_limit = 64L << 20;
  const std::string plain(96 << 20, 'a');
  ExpectRun(RunProgram(ProgramPath("shiftenc"), "b\n" + plain + "\n", options),
            {"-- Sifrovator Viegenrovy sifry --\r\nZadejte klic:\r\n"
             "Zadejte plaintext:\r\nEOutOfMemory: Out of memory\r\n",
             "", 0});
#endif
}

}  // namespace
}  // namespace tests
