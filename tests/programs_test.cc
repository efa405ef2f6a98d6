// Runs the built programs and compares their bytes exactly.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "testing/dialogue_texts.h"
#include "testing/plain_rules.h"
#include "testing/private_locales.h"
#include "testing/run_program.h"

namespace tests {
namespace {

struct Expected {
  std::string out, err;
  int status;
};

// Long outputs are told apart by where they first differ: a diff of whole
// megabytes would say less and take minutes.
void ExpectSameBytes(const std::string& got, const std::string& want) {
  if (got.size() < 4096 && want.size() < 4096) {
    EXPECT_EQ(got, want);
    return;
  }
  const auto [at, _] =
      std::mismatch(got.begin(), got.end(), want.begin(), want.end());
  if (at == got.end() && got.size() == want.size())
    return;
  const std::size_t offset = static_cast<std::size_t>(at - got.begin());
  const std::size_t from = offset < 16 ? 0 : offset - 16;
  ADD_FAILURE() << "output of " << got.size() << " bytes, expected "
                << want.size() << "; first difference at " << offset
                << ":\n  got  "
                << ::testing::PrintToString(got.substr(from, 40)) << "\n  want "
                << ::testing::PrintToString(want.substr(from, 40));
}

void ExpectRun(const RunResult& got, const Expected& want) {
  ExpectSameBytes(got.out, want.out);
  EXPECT_EQ(got.err, want.err);
  EXPECT_EQ(got.status, want.status);
}

// The character map of a locale "language_TERRITORY.CHARMAP".
std::string CodesetOf(const std::string& locale) {
  return locale.substr(locale.find('.') + 1);
}

// A dialogue that completes: its whole output, nothing on standard error,
// status 0.
struct DialogueCase {
  const char* name;
  std::string input;
  std::string out;
};

template <std::size_t N>
void ExpectDialogues(const char* program, const DialogueCase (&cases)[N]) {
  for (const DialogueCase& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectRun(RunProgram(ProgramPath(program), c.input), {c.out, "", 0});
  }
}

TEST(ShiftencTest, Dialogue) {
  const DialogueCase cases[] = {
      {"worked example", "lemon\nattackatdawn\n",
       kShiftencHead + "lxfopvefrnhr\r\n"},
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
      {"unpaired surrogate out",
       "\xC3\xA1\n\xEE\x80\x80"
       "a\n",
       kShiftencHead + "\xEF\xBF\xBD\xEF\xBF\xA1\r\n"},
  };
  ExpectDialogues("shiftenc", cases);
}

TEST(ShiftencTest, ArgumentsAreIgnored) {
  RunOptions options;
  options.arguments = {"--help", "-x", "", "lemon"};
  ExpectRun(
      RunProgram(ProgramPath("shiftenc"), "lemon\nattackatdawn\n", options),
      {kShiftencHead + "lxfopvefrnhr\r\n", "", 0});
}

TEST(ShiftencTest, LongLineKeepsItsLength) {
  std::string plain(5'000'000, 'a');
  plain[4'999'999] = 'z';
  const RunResult got =
      RunProgram(ProgramPath("shiftenc"), "b\n" + plain + "\n");
  EXPECT_EQ(got.status, 0);
  EXPECT_EQ(got.err, "");
  ASSERT_EQ(got.out.size(), kShiftencHead.size() + plain.size() + 2);
  EXPECT_EQ(got.out.substr(kShiftencHead.size(), 3), "bbb");
  EXPECT_EQ(got.out.substr(got.out.size() - 3), "a\r\n");
}

TEST(CribscanTest, Report) {
  const DialogueCase cases[] = {
      // "apple" stands from position 3 of "myapple", encrypted under "kt".
      {"worked example", "apple\nwrkizeo\n",
       kCribscanHead +
           "0: wcvxv\r\n1: rvtoa\r\n2: ktktk\r\n3: ikpd\r\n4: zpz\r\n"
           "5: ez\r\n6: o\r\nMozne realne klice:\r\n"
           "Delka klice = 2:\r\n2: ktktk\r\n"
           "Delka klice = 3:\r\n"
           "Delka klice = 4:\r\n2: ktktk\r\n"},
      {"capitals give the same report", "APPLE\r\nWRKIZEO\r\n",
       kCribscanHead +
           "0: wcvxv\r\n1: rvtoa\r\n2: ktktk\r\n3: ikpd\r\n4: zpz\r\n"
           "5: ez\r\n6: o\r\nMozne realne klice:\r\n"
           "Delka klice = 2:\r\n2: ktktk\r\n"
           "Delka klice = 3:\r\n"
           "Delka klice = 4:\r\n2: ktktk\r\n"},
      {"empty word", "\nabc\n",
       kCribscanHead + "0: \r\n1: \r\n2: \r\nMozne realne klice:\r\n"},
      {"word of one character", "a\nbc\n",
       kCribscanHead + "0: b\r\n1: c\r\nMozne realne klice:\r\n"},
      {"word of two characters", "ab\nbc\n",
       kCribscanHead + "0: bb\r\n1: c\r\nMozne realne klice:\r\n"},
      {"empty ciphertext", "abcd\n\n",
       kCribscanHead + "Mozne realne klice:\r\nDelka klice = 2:\r\n"
                       "Delka klice = 3:\r\n"},
      {"word longer than the ciphertext", "aaaaaaaaaa\nbcdefgh\n",
       kCribscanHead +
           "0: bcdefgh\r\n1: cdefgh\r\n2: defgh\r\n3: efgh\r\n4: fgh\r\n"
           "5: gh\r\n6: h\r\nMozne realne klice:\r\n"
           "Delka klice = 2:\r\nDelka klice = 3:\r\nDelka klice = 4:\r\n"
           "Delka klice = 5:\r\nDelka klice = 6:\r\nDelka klice = 7:\r\n"
           "Delka klice = 8:\r\nDelka klice = 9:\r\n"},
      {"word equal to the ciphertext", "abc\nabc\n",
       kCribscanHead + "0: aaa\r\n1: bb\r\n2: c\r\nMozne realne klice:\r\n"
                       "Delka klice = 2:\r\n0: aaa\r\n"},
      {"duplicates kept", "aaaa\nbbbbbb\n",
       kCribscanHead +
           "0: bbbb\r\n1: bbbb\r\n2: bbbb\r\n3: bbb\r\n4: bb\r\n5: b\r\n"
           "Mozne realne klice:\r\n"
           "Delka klice = 2:\r\n0: bbbb\r\n1: bbbb\r\n2: bbbb\r\n"
           "Delka klice = 3:\r\n0: bbbb\r\n1: bbbb\r\n2: bbbb\r\n"},
      {"index reaching two digits", "a\nbcdefghijkl\n",
       kCribscanHead +
           "0: b\r\n1: c\r\n2: d\r\n3: e\r\n4: f\r\n5: g\r\n6: h\r\n"
           "7: i\r\n8: j\r\n9: k\r\n10: l\r\nMozne realne klice:\r\n"},
      {"blank and non-ASCII codes", "a \n \xC5\xA1\n",
       kCribscanHead + "0: :\xC2\x88\r\n1: a\r\nMozne realne klice:\r\n"},
  };
  ExpectDialogues("cribscan", cases);
}

// cribscan's report of an ASCII word and ciphertext by the plain rules.
std::string PlainCribscanReport(const std::string& word,
                                const std::string& ciphertext) {
  const auto ascii = [](const frame::TextLine& codes) {
    return std::string(codes.begin(), codes.end());
  };
  std::string report = kCribscanHead;
  std::vector<frame::TextLine> full_length;
  std::vector<std::size_t> numbers;
  for (std::size_t v = 0; v < ciphertext.size(); ++v) {
    frame::TextLine key;
    for (std::size_t i = 0; i < word.size() && v + i < ciphertext.size(); ++i)
      key.push_back(
          plain::KeyLetter(static_cast<frame::CharCode>(ciphertext[v + i]),
                           static_cast<frame::CharCode>(word[i])));
    report += std::to_string(v) + ": " + ascii(key) + "\r\n";
    if (key.size() == word.size()) {
      full_length.push_back(key);
      numbers.push_back(v);
    }
  }
  report += "Mozne realne klice:\r\n";
  for (std::int32_t n = 2; n < static_cast<std::int32_t>(word.size()); ++n) {
    report += "Delka klice = " + std::to_string(n) + ":\r\n";
    for (std::size_t k = 0; k < full_length.size(); ++k) {
      if (plain::IsPeriodic(n, full_length[k]))
        report +=
            std::to_string(numbers[k]) + ": " + ascii(full_length[k]) + "\r\n";
    }
  }
  return report;
}

// Report lines of hundreds of codes, many to a buffer, each of them still
// ASCII: numbered lines that go into the output buffer straight, with room
// for the whole line, not only its number.
TEST(CribscanTest, LongReportLinesAreWrittenWhole) {
  std::mt19937 random(29);
  std::string ciphertext(3000, 'a');
  for (char& c : ciphertext)
    c = static_cast<char>('a' + random() % 26);
  // The word at three places under the key "kt": repeating candidates there.
  std::string word(300, 'a');
  for (char& c : word)
    c = static_cast<char>('a' + random() % 26);
  for (const std::size_t at :
       {std::size_t{0}, std::size_t{1234}, std::size_t{2700}}) {
    for (std::size_t i = 0; i < word.size(); ++i)
      ciphertext[at + i] =
          static_cast<char>('a' + (word[i] - 'a' + (i % 2 ? 19 : 10)) % 26);
  }
  const std::string want = PlainCribscanReport(word, ciphertext);
  ASSERT_GT(want.size(), 900'000u);
  ASSERT_NE(want.find("Delka klice = 298:\r\n0: ktkt"), std::string::npos);
  ExpectRun(
      RunProgram(ProgramPath("cribscan"), word + "\n" + ciphertext + "\n"),
      {want, "", 0});
}

// A report far larger than the output buffer, so that writes happen while
// the dialogue still runs.
std::string LargeCribscanInput() {
  return "abcdefgh\n" + std::string(200'000, 'q') + "\n";
}

TEST(CribscanTest, FullDiskMidReportIsReportedOnStandardError) {
  RunOptions options;
  options.output = Stream::kDevFull;
  ExpectRun(RunProgram(ProgramPath("cribscan"), LargeCribscanInput(), options),
            {"", "cribscan: EInOutError: Disk full\n", 1});
}

TEST(CribscanTest, ReaderThatLeavesEarlyIsReportedOnStandardError) {
  RunOptions options;
  options.close_output_after = 100;
  const RunResult got =
      RunProgram(ProgramPath("cribscan"), LargeCribscanInput(), options);
  EXPECT_EQ(
      got.out,
      (kCribscanHead + "0: qponmlkj\r\n1: qponmlkj\r\n2: qp").substr(0, 100));
  EXPECT_EQ(got.err, "cribscan: EInOutError: I/O error 232\n");
  EXPECT_EQ(got.status, 1);
}

TEST(WheeldecTest, Dialogue) {
  const DialogueCase cases[] = {
      {"worked example", "lemon\nLXFOPV EFRNHR\n\n\n",
       kWheeldecHead + "ATTACK ATDAWN\r\n\r\n"},
      {"two lines, the key running on", "bcd\nbc\nDe\n\n\n",
       kWheeldecHead + "aa\r\nAd\r\n\r\n"},
      {"empty first line", "key\n\nnot read\n", kWheeldecHead + "\r\n"},
      {"empty first line, empty key", "\n\n", kWheeldecHead + "\r\n"},
      {"three blanks do not end the input", "b\n   \nb\n\n",
       kWheeldecHead + "   \r\na\r\n\r\n"},
      {"blank lines only, empty key", "\n  \n\n", kWheeldecHead + "  \r\n\r\n"},
      {"input ends before an empty line", "b\nbcd\r\ncc",
       kWheeldecHead + "abc\r\nbb\r\n\r\n"},
      {"no input at all", "", kWheeldecHead + "\r\n"},
      {"empty key with text", "\nabc\n\n\n",
       kWheeldecHead + "EDivByZero: Division by zero\r\n"},
      {"tab and non-ASCII", "z\n\t\xC3\xA9\n\n",
       kWheeldecHead + "\xEF\xBF\xB0\xC3\x90\r\n\r\n"},
  };
  ExpectDialogues("wheeldec", cases);
}

// The console failures every program must survive.
struct ProgramCase {
  const char* name;
  std::string first_prompt;  // banner and first prompt
  std::string input, out;    // a short, complete dialogue
  std::string oom_head;      // written before a line too long for memory
  std::string (*oom_input)(const std::string& long_line);
};

const ProgramCase kPrograms[] = {
    {"shiftenc", kShiftencBanner + kShiftencKeyPrompt,
     "lemon\r\nattackatdawn\r\n", kShiftencHead + "lxfopvefrnhr\r\n",
     kShiftencBanner + kShiftencKeyPrompt + kShiftencTextPrompt,
     [](const std::string& line) { return "b\n" + line + "\n"; }},
    {"cribscan", kCribscanBanner + kCribscanWordPrompt, "abc\r\nbcd\r\n",
     kCribscanHead + "0: bbb\r\n1: cc\r\n2: d\r\nMozne realne klice:\r\n"
                     "Delka klice = 2:\r\n0: bbb\r\n",
     kCribscanBanner + kCribscanWordPrompt + kCribscanTextPrompt,
     [](const std::string& line) { return "abc\n" + line + "\n"; }},
    {"wheeldec", kWheeldecBanner + kWheeldecKeyPrompt,
     "lemon\r\nLXFOPV EFRNHR\r\n\r\n\r\n",
     kWheeldecHead + "ATTACK ATDAWN\r\n\r\n",
     kWheeldecBanner + kWheeldecKeyPrompt + kWheeldecTextPrompt,
     [](const std::string& line) { return "b\n" + line + "\n\n"; }},
};

void PrintTo(const ProgramCase& program, std::ostream* out) {
  *out << program.name;
}

class ConsoleFailureTest : public ::testing::TestWithParam<ProgramCase> {
 protected:
  RunResult Run(const std::string& input, const RunOptions& options = {}) {
    return RunProgram(ProgramPath(GetParam().name), input, options);
  }
  std::string Name() const { return GetParam().name; }
};

TEST_P(ConsoleFailureTest, CompletesItsDialogue) {
  ExpectRun(Run(GetParam().input), {GetParam().out, "", 0});
}

TEST_P(ConsoleFailureTest, ClosedInputIsTheErrorLine) {
  RunOptions options;
  options.input = Stream::kClosed;
  ExpectRun(
      Run("", options),
      {GetParam().first_prompt + "EInOutError: I/O error 104\r\n", "", 0});
}

TEST_P(ConsoleFailureTest, DirectoryAsInputIsTheErrorLine) {
  RunOptions options;
  options.input = Stream::kDirectory;
  ExpectRun(
      Run("", options),
      {GetParam().first_prompt + "EInOutError: File access denied\r\n", "", 0});
}

TEST_P(ConsoleFailureTest, ClosedOutputIsReportedOnStandardError) {
  RunOptions options;
  options.output = Stream::kClosed;
  ExpectRun(Run(GetParam().input, options),
            {"", Name() + ": EInOutError: I/O error 105\n", 1});
}

TEST_P(ConsoleFailureTest, FullDiskAtTheEndIsReportedOnStandardError) {
  RunOptions options;
  options.output = Stream::kDevFull;
  ExpectRun(Run(GetParam().input, options),
            {"", Name() + ": EInOutError: Disk full\n", 1});
}

TEST_P(ConsoleFailureTest, TrickledNonBlockingInputGivesTheSameDialogue) {
  RunOptions options;
  options.nonblocking_input = true;
  options.input_chunk = 1;  // every CR and its LF arrive apart
  ExpectRun(Run(GetParam().input, options), {GetParam().out, "", 0});
}

TEST_P(ConsoleFailureTest, MemoryExhaustionIsTheErrorLine) {
#ifdef CIPHERS_SANITIZE
  GTEST_SKIP() << "a sanitized program cannot start under a lowered limit";
#else
  // A processor that runs the program itself (i386 through its loader)
  // holds it to the limit; qemu does not.
  const std::vector<std::string> emulator = EmulatorCommand();
  if (std::any_of(emulator.begin(), emulator.end(), [](const auto& word) {
        return word.find("qemu") != std::string::npos;
      })) {
    GTEST_SKIP() << "qemu keeps the program's memory in space it reserved "
                    "at start, out of reach of the limit";
  }
  RunOptions options;
  options.address_space_limit = 64L << 20;
  ExpectRun(Run(GetParam().oom_input(std::string(96 << 20, 'q')), options),
            {GetParam().oom_head + "EOutOfMemory: Out of memory\r\n", "", 0});
#endif
}

INSTANTIATE_TEST_SUITE_P(EveryProgram, ConsoleFailureTest,
                         ::testing::ValuesIn(kPrograms),
                         [](const auto& param_info) {
                           return std::string(param_info.param.name);
                         });

// A report of a long word over a long text holds about L x L / 2 codes:
// on a 32-bit host, past the address space (70,000 letters each) or past
// what the size type counts (100,000), a failed memory request either way,
// never a wrapped size with too little room behind it. A 64-bit host holds
// such reports whole.
TEST(AddressSpaceTest, ReportPastA32BitHostIsTheErrorLine) {
  if (sizeof(void*) > 4)
    GTEST_SKIP() << "a 64-bit host holds the report";
  for (const std::size_t letters :
       {std::size_t{70'000}, std::size_t{100'000}}) {
    SCOPED_TRACE(letters);
    const std::string word(letters, 'a'), text(letters, 'b');
    ExpectRun(RunProgram(ProgramPath("cribscan"), word + "\n" + text + "\n"),
              {kCribscanBanner + kCribscanWordPrompt + kCribscanTextPrompt +
                   "EOutOfMemory: Out of memory\r\n",
               "", 0});
  }
}

TEST(HugeInputTest, LineOf256MiBKeepsItsLength) {
  const std::string line(256 << 20, 'a');
  const RunResult shifted =
      RunProgram(ProgramPath("shiftenc"), "b\n" + line + "\n");
  EXPECT_EQ(shifted.status, 0);
  EXPECT_EQ(shifted.err, "");
  ASSERT_EQ(shifted.out.size(), kShiftencHead.size() + line.size() + 2);
  EXPECT_EQ(shifted.out.compare(kShiftencHead.size(), line.size(),
                                std::string(line.size(), 'b')),
            0);

  const RunResult decrypted =
      RunProgram(ProgramPath("wheeldec"), "b\n" + line + "\n\n");
  EXPECT_EQ(decrypted.status, 0);
  EXPECT_EQ(decrypted.err, "");
  ASSERT_EQ(decrypted.out.size(), kWheeldecHead.size() + line.size() + 4);
  EXPECT_EQ(decrypted.out.compare(kWheeldecHead.size(), line.size(),
                                  std::string(line.size(), 'z')),
            0);
}

TEST(HugeInputTest, MillionLinesThroughWheeldec) {
  std::string input = "a\n", want = kWheeldecHead;
  for (int i = 0; i < 1'000'000; ++i) {
    const std::string line = "Line " + std::to_string(i);
    input += line + "\n";
    want += line + "\r\n";
  }
  input += "\n";
  want += "\r\n";
  ExpectRun(RunProgram(ProgramPath("wheeldec"), input), {want, "", 0});
}

// Output that fills the 64 KiB output buffer with a four-byte character or
// the CR LF of a line at each offset across the buffer's end. More than a
// buffer of text follows the character: one put past the end leaves the
// buffer overfull and the text after it running on out of bounds, which a
// short text, flushed whole at the end, would hide. The key "a" leaves
// wheeldec's text as it is; in shiftenc it leaves letters alone.
TEST(OutputBufferTest, CharactersAndLineEndsAcrossTheBufferEnd) {
  constexpr std::size_t kBuffer = std::size_t{64} * 1024;
  const std::string after = "yz" + std::string(2 * kBuffer, 'y');
  const struct {
    const char* locale;
    std::string character;  // U+1F600, U+1D800: four bytes in either
  } pages[] = {{"C.UTF-8", "\xF0\x9F\x98\x80"},
               {"zh_CN.GB18030", "\x94\x33\xF0\x36"}};
  bool skipped = false;
  for (const auto& page : pages) {
    SCOPED_TRACE(page.locale);
    RunOptions options;
    options.locale = page.locale;
    if (options.locale != "C.UTF-8") {
      options.locale_path = PrivateLocale(page.locale);
      if (options.locale_path.empty()) {
        EXPECT_FALSE(LocalesRequired()) << "cannot make " << page.locale;
        continue;
      }
      if (CodesetMissing(CodesetOf(page.locale))) {
        skipped = true;
        continue;
      }
    }
    for (std::size_t before = kBuffer - 6; before <= kBuffer + 2; ++before) {
      SCOPED_TRACE(before);
      const std::string pad(before - kWheeldecHead.size(), 'x');
      ExpectRun(
          RunProgram(ProgramPath("wheeldec"),
                     "a\n" + pad + page.character + after + "\nw\n\n", options),
          {kWheeldecHead + pad + page.character + after + "\r\nw\r\n\r\n", "",
           0});
      const std::string plain(before - kShiftencHead.size(), 'q');
      ExpectRun(
          RunProgram(ProgramPath("shiftenc"), "a\n" + plain + "\n", options),
          {kShiftencHead + plain + "\r\n", "", 0});
    }
  }
  if (skipped)
    GTEST_SKIP() << "GB18030: " << kNoCharacterSetModules;
}

// cribscan's report for LargeCribscanInput, from a run with a plain pipe.
const std::string& LargeCribscanReport() {
  static const std::string report =
      RunProgram(ProgramPath("cribscan"), LargeCribscanInput()).out;
  return report;
}

TEST(OutputStreamTest, NonBlockingOutputToASlowReaderLosesNothing) {
  ASSERT_GT(LargeCribscanReport().size(), 1u << 20);
  RunOptions options;
  options.nonblocking_output = true;
  options.output_chunk = 4096;
  ExpectRun(RunProgram(ProgramPath("cribscan"), LargeCribscanInput(), options),
            {LargeCribscanReport(), "", 0});
}

// A file-size limit ends the output as a full disk does: what fitted is in
// the file, and the loss is reported.
TEST(OutputStreamTest, FileSizeLimitIsADiskFull) {
#ifdef CIPHERS_COVERAGE
  GTEST_SKIP() << "the counts of an instrumented program exceed the limit";
#endif
  const struct {
    const char* program;
    std::string input;
  } cases[] = {
      {"shiftenc", "b\n" + std::string(100'000, 'a') + "\n"},
      {"cribscan", LargeCribscanInput()},
      {"wheeldec", "b\n" + std::string(100'000, 'b') + "\n\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program);
    const std::string whole = RunProgram(ProgramPath(c.program), c.input).out;
    ASSERT_GT(whole.size(), 70'000u);
    RunOptions options;
    options.output = Stream::kFile;
    options.file_size_limit = 10'000;
    ExpectRun(RunProgram(ProgramPath(c.program), c.input, options),
              {whole.substr(0, 10'000),
               std::string(c.program) + ": EInOutError: Disk full\n", 1});
  }
}

// The dialogues in other codesets, each through a locale made for the test.
struct CodesetCase {
  const char* locale;
  // Runs of wheeldec under the key "a", which shifts nothing: the text's
  // bytes, decoded and encoded again, and what they come back as.
  struct Echo {
    const char* name;
    std::string text, want;
    bool only_at_line_end = false;  // what it is depends on the line's end
  };
  std::vector<Echo> echoes;
};

void PrintTo(const CodesetCase& codeset, std::ostream* out) {
  *out << codeset.locale;
}

const CodesetCase kCodesets[] = {
    {"cs_CZ.ISO-8859-2",
     {{"a letter of the codeset", "\xB9", "\xB9"},
      {"nul", std::string("a\0b", 3), std::string("a\0b", 3)}}},
    // A byte the codeset leaves undefined reads as U+FFFD, which the
    // codeset lacks in turn: it must not go back to that byte.
    {"cs_CZ.CP1250",
     {{"a letter of the codeset", "\x9A", "\x9A"},
      {"an undefined byte",
       "\x81"
       "b",
       "?b"}}},
    {"ja_JP.EUC-JP",
     {{"kana",
       "a\xA4\xA2"
       "b",
       "a\xA4\xA2"
       "b"},
      {"nul", std::string("ab\0c", 4), std::string("ab\0c", 4)},
      {"a sequence cut by the line's end", "a\xA4", "a?", true},
      {"an undefined byte",
       "\xFF"
       "a",
       "?a"}}},
    {"zh_CN.GB18030",
     {{"above U+FFFF", "\x94\x33\xF0\x36\x99\x36\x84\x37",
       "\x94\x33\xF0\x36\x99\x36\x84\x37"},
      // The codeset has every code point, U+FFFD among them.
      {"a four-byte sequence cut by the line's end", "a\x94\x33",
       "a\x84\x31\xA4\x37", true}}},
    {"zh_HK.BIG5-HKSCS",
     {{"one sequence for a letter and its mark", "\x88\x62", "\x88\x62"},
      {"the letter alone",
       "\x88\x66"
       "a",
       "\x88\x66"
       "a"}}},
    {"ja_JP.EUC-JISX0213",
     {{"kana held back for a mark", "\xA4\xAB", "\xA4\xAB"},
      {"kana with its mark", "\xA4\xF7", "\xA4\xF7"}}},
    {"vi_VN.TCVN5712-1",
     {{"letters held back for a mark", "lemon", "lemon"},
      {"a letter of the codeset", "\xB8", "\xB8"},
      // The converter reads a lone 01 as U+00DA; it stays 01.
      {"a byte below 128", "A\x01\x02z", "A\x01\x02z"},
      {"a letter and a mark for U+00DA", "U\xB3", "U\xB3"}}},
    {"ko_KR.JOHAB",
     {{"a backslash", "a\\b", "a\\b"},
      {"a trail byte 5C", "\x89\x5C", "\x89\x5C"}}},
    {"ja_JP.SHIFT_JISX0213",
     {{"backslash and tilde", "\\~", "\\~"},
      {"a trail byte 5C", "\x81\x5C", "\x81\x5C"}}},
    // Bytes that stand for two to four code points each.
    {"ta_IN.TSCII",
     {{"bytes of several code points", "x\xB8\x87\x82", "x\xB8\x87\x82"}}},
};

class CodesetTest : public ::testing::TestWithParam<CodesetCase> {
 protected:
  void SetUp() override {
    options_.locale = GetParam().locale;
    options_.locale_path = PrivateLocale(GetParam().locale);
    if (options_.locale_path.empty()) {
      if (LocalesRequired())
        FAIL() << "localedef cannot make " << GetParam().locale;
      GTEST_SKIP() << "localedef cannot make " << GetParam().locale;
    }
    if (CodesetMissing(CodesetOf(GetParam().locale)))
      GTEST_SKIP() << kNoCharacterSetModules;
  }

  RunResult Run(const char* program, const std::string& input) {
    return RunProgram(ProgramPath(program), input, options_);
  }

  RunOptions options_;
};

TEST_P(CodesetTest, ExamplesGiveTheirBytes) {
  ExpectRun(Run("shiftenc", "lemon\nattackatdawn\n"),
            {kShiftencHead + "lxfopvefrnhr\r\n", "", 0});
  ExpectRun(Run("cribscan", "apple\nwrkizeo\n"),
            {kCribscanHead +
                 "0: wcvxv\r\n1: rvtoa\r\n2: ktktk\r\n3: ikpd\r\n4: zpz\r\n"
                 "5: ez\r\n6: o\r\nMozne realne klice:\r\n"
                 "Delka klice = 2:\r\n2: ktktk\r\n"
                 "Delka klice = 3:\r\n"
                 "Delka klice = 4:\r\n2: ktktk\r\n",
             "", 0});
  ExpectRun(Run("wheeldec", "lemon\nLXFOPV EFRNHR\n\n\n"),
            {kWheeldecHead + "ATTACK ATDAWN\r\n\r\n", "", 0});
}

// A byte below 128 reads as its own code, whatever the codeset's converter
// makes of it: shifted by the key "b", byte 00 is 01.
TEST_P(CodesetTest, BytesBelow128AreTheirOwnCodes) {
  ExpectRun(Run("shiftenc", std::string("b\n\0\n", 4)),
            {kShiftencHead + "\x01\r\n", "", 0});
}

TEST_P(CodesetTest, TextComesBackAsItsCodesetHasIt) {
  for (const CodesetCase::Echo& echo : GetParam().echoes) {
    SCOPED_TRACE(echo.name);
    ExpectRun(
        Run("wheeldec", "a\n" + echo.text + "\n" + echo.text + "\n\n"),
        {kWheeldecHead + echo.want + "\r\n" + echo.want + "\r\n\r\n", "", 0});
  }
}

// A line longer than a part of the held text, its interesting bytes at
// every offset around the part's end.
TEST_P(CodesetTest, LongLinesComeBackWhole) {
  for (const CodesetCase::Echo& echo : GetParam().echoes) {
    if (echo.only_at_line_end)
      continue;
    SCOPED_TRACE(echo.name);
    std::string text, want;
    for (std::size_t pad = 32 * 1024 - 8; text.size() < std::size_t{80} * 1024;
         ++pad) {
      text += std::string(pad % 7, 'x') + echo.text;
      want += std::string(pad % 7, 'x') + echo.want;
    }
    ExpectRun(Run("wheeldec", "a\n" + text + "\n\n"),
              {kWheeldecHead + want + "\r\n\r\n", "", 0});
  }
}

// Lines of about the size of a part of the held text, their end and line
// break on either side of the part's end: the line whole, the break after it.
TEST_P(CodesetTest, LinesOfAboutAPartKeepTheirEnds) {
  constexpr std::size_t kPart = std::size_t{32} * 1024;
  for (std::size_t size = kPart - 2; size <= kPart + 2; ++size) {
    SCOPED_TRACE(size);
    const std::string line(size, 'b');
    ExpectRun(Run("shiftenc", "a\n" + line + "\n"),
              {kShiftencHead + line + "\r\n", "", 0});
    ExpectRun(Run("wheeldec", "a\n" + line + "\nw\n\n"),
              {kWheeldecHead + line + "\r\nw\r\n\r\n", "", 0});
  }
}

INSTANTIATE_TEST_SUITE_P(EveryKind, CodesetTest, ::testing::ValuesIn(kCodesets),
                         [](const auto& param_info) {
                           std::string name;
                           for (const char* c = param_info.param.locale;
                                *c != '\0'; ++c)
                             name +=
                                 std::isalnum(static_cast<unsigned char>(*c))
                                     ? *c
                                     : '_';
                           return name;
                         });

// A multibyte codeset holds a long text as its bytes and converts it in
// parts, as UTF-8 does: in about the same memory. What is compared is the
// peak of resident memory, what the text takes. The address space is no
// measure of it: the held bytes' block doubles from a size set by how much
// the first read happened to bring, and is moved when it cannot grow in
// place, both mappings there for a moment, so that one and the same run
// needs from under twice to over three times the text in address space as
// the reads fall. Resident memory is the text's bytes whatever the reads,
// the pages moving rather than being copied.
TEST(CodesetMemoryTest, LongTextTakesAboutTheMemoryItTakesInUtf8) {
#ifdef CIPHERS_SANITIZE
  GTEST_SKIP() << "the sanitizers keep freed blocks aside, so the peak shows "
                  "how the text grew rather than what it takes";
#else
  std::string text;
  for (int k = 0; k < 2'500'000; ++k)
    text += "Abc def ";
  const std::string input = "a\n" + text + "\nAbc\n\n";
  const std::string want = kWheeldecHead + text + "\r\nAbc\r\n\r\n";
  RunOptions options;
  options.watch_memory = true;
  const RunResult utf8 = RunProgram(ProgramPath("wheeldec"), input, options);
  ExpectRun(utf8, {want, "", 0});
  if (utf8.peak_resident == 0)
    GTEST_SKIP() << "no peak memory to read for a process";
  bool skipped = false;
  for (const char* locale : {"zh_CN.GB18030", "ja_JP.EUC-JISX0213"}) {
    SCOPED_TRACE(locale);
    options.locale = locale;
    options.locale_path = PrivateLocale(locale);
    if (options.locale_path.empty()) {
      EXPECT_FALSE(LocalesRequired()) << "cannot make " << locale;
      continue;
    }
    if (CodesetMissing(CodesetOf(locale))) {
      skipped = true;
      continue;
    }
    const RunResult got = RunProgram(ProgramPath("wheeldec"), input, options);
    ExpectRun(got, {want, "", 0});
    // The converter and its tables take well under a megabyte more; the
    // text's codes held beside its bytes, or its bytes twice, would take
    // 20 megabytes or more.
    EXPECT_LT(got.peak_resident,
              utf8.peak_resident + static_cast<long>(text.size() / 2));
  }
  if (skipped)
    GTEST_SKIP() << kNoCharacterSetModules;
#endif
}

}  // namespace
}  // namespace tests
