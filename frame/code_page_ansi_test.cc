// The Windows code pages, as the system (here wine) converts them.

#include "frame/code_page_ansi.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/code_page_checks.h"

namespace frame {
namespace {

TEST(AnsiCodePageTest, Utf8IsTheProjectsCodec) {
  const auto page = MakeAnsiCodePage(65001);
  EXPECT_EQ(Decode(*page, "\xC5\xA1\xC5"), u"\u0161\uFFFD");
  EXPECT_EQ(Encode(*page, u"\u0161\U0001F600"), "\xC5\xA1\xF0\x9F\x98\x80");
}

TEST(AnsiCodePageTest, AsciiMapsOneToOneOnEveryPage) {
  std::string bytes;
  TextLine codes;
  for (int c = 0; c < 128; ++c) {
    bytes += static_cast<char>(c);
    codes += static_cast<CharCode>(c);
  }
  for (unsigned number : {1250u, 1252u, 932u, 936u, 949u, 950u}) {
    SCOPED_TRACE(number);
    const auto page = MakeAnsiCodePage(number);
    EXPECT_EQ(Decode(*page, bytes), codes);
    EXPECT_EQ(Encode(*page, codes), bytes);
  }
}

TEST(AnsiCodePageTest, SingleBytePagesTakeWhatTheSystemSays) {
  const auto cp1250 = MakeAnsiCodePage(1250);
  EXPECT_EQ(Decode(*cp1250, "\x9A\xE8\x9E\xF8\x80"),
            u"\u0161\u010D\u017E\u0159\u20AC");
  EXPECT_EQ(Encode(*cp1250, u"\u0161\u010D\u017E\u0159\u20AC"),
            "\x9A\xE8\x9E\xF8\x80");
  // The bytes the published table leaves out read as C1 controls, and
  // are written back as themselves.
  EXPECT_EQ(Decode(*cp1250, "\x81\x83\x88\x90\x98"),
            u"\u0081\u0083\u0088\u0090\u0098");
  EXPECT_EQ(Encode(*cp1250, u"\u0081\u0083\u0088\u0090\u0098"),
            "\x81\x83\x88\x90\x98");
  // Codes the page lacks, each a '?': no best fit (U+00E3 is not a plain
  // a), a pair, whose halves it lacks too, and a lone surrogate.
  EXPECT_EQ(Encode(*cp1250, u"\u00E3\u3042\U0001F600\xD800"), "?????");

  const auto cp1252 = MakeAnsiCodePage(1252);
  EXPECT_EQ(Decode(*cp1252, "\xE9\x80\x9F"), u"\u00E9\u20AC\u0178");
  EXPECT_EQ(Encode(*cp1252, u"\u00E9\u0161\u0178"), "\xE9\x9A\x9F");
  EXPECT_EQ(Encode(*cp1252, u"\u0107\u2212"), "??");
}

TEST(AnsiCodePageTest, DoubleBytePageNeverCutsACharacter) {
  const auto page = MakeAnsiCodePage(932);
  EXPECT_FALSE(page->SplitsAtLineBreaks());
  const std::string nihon = "\x93\xFA\x96\x7B";  // 日本
  EXPECT_EQ(Decode(*page, "a" + nihon + "\xB1"), u"a\u65E5\u672C\uFF71");
  TextLine out;
  EXPECT_EQ(page->DecodeSome("a\x93\xFA\x96", out), 3u);
  EXPECT_EQ(out, u"a\u65E5");
  // A lead byte the line's end cuts off.
  EXPECT_EQ(Decode(*page, "a\x93"), u"a\uFFFD");
  EXPECT_EQ(Encode(*page, u"a\u65E5\u672C\uFF71"), "a" + nihon + "\xB1");
}

// The system converts at most 1 MiB a call; a character across that point
// goes whole into the next call.
TEST(AnsiCodePageTest, DoubleBytePageKeepsACharacterAcrossOneCall) {
  const auto page = MakeAnsiCodePage(932);
  for (const std::size_t before :
       {(std::size_t{1} << 20) - 1, std::size_t{1} << 20}) {
    SCOPED_TRACE(before);
    TextLine want(before, u'x');
    want += u"\u65E5y";
    EXPECT_EQ(Decode(*page, std::string(before, 'x') + "\x93\xFAy"), want);
  }
}

TEST(AnsiCodePageTest, DoubleBytePageWritesOnlyWhatReadsBack) {
  const auto page = MakeAnsiCodePage(932);
  // Written by best fit alone (as the full-width cent and minus), a code
  // none of the pages has, a pair, and a lone surrogate.
  EXPECT_EQ(Encode(*page,
                   u"\u00A2\u2212\uFFFD\U0001F600\xDC00"
                   u"b"),
            "?????b");
  // Only whole characters go into the room there is.
  const TextLine text = u"\u65E5\u65E5\u65E5";
  char room[5];
  const EncodeStep step = page->Encode(text, room);
  EXPECT_EQ(step.consumed, 2u);
  EXPECT_EQ(step.written, 4u);
}

TEST(AnsiCodePageTest, DoubleBytePagesDecodeWhatTheyWrite) {
  // Chinese, Korean and traditional Chinese text through their pages.
  const struct {
    unsigned number;
    const char16_t* text;
  } cases[] = {
      {936, u"\u4E2D\u6587"}, {949, u"\uD55C\uAE00"}, {950, u"\u4E2D\u6587"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    const auto page = MakeAnsiCodePage(c.number);
    const std::string bytes = Encode(*page, c.text);
    EXPECT_EQ(bytes.size(), 4u);
    EXPECT_EQ(Decode(*page, bytes), c.text);
  }
}

}  // namespace
}  // namespace frame
