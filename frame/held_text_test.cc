#include "frame/held_text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "frame/code_page.h"
#include "frame/console_setup.h"
#ifdef _WIN32
#include "frame/code_page_ansi.h"
#elif !defined(__EMSCRIPTEN__)
#include "frame/code_page_converter.h"
#include "testing/private_locales.h"
#endif
#include "testing/string_host.h"

namespace frame {
namespace {

// UTF-8, but as a page whose sequences a line break does not end.
class LineByLinePage : public CodePage {
 public:
  void Decode(std::string_view bytes, TextLine& out) const override {
    utf8_->Decode(bytes, out);
  }
  std::size_t DecodeSome(std::string_view bytes, TextLine& out) const override {
    return utf8_->DecodeSome(bytes, out);
  }
  bool SplitsAtLineBreaks() const override { return false; }
  EncodeStep Encode(TextView text, std::span<char> out) const override {
    return utf8_->Encode(text, out);
  }

 private:
  std::unique_ptr<CodePage> utf8_ = MakeUtf8CodePage();
};

// A long line of two-byte codes, so that cuts fall inside sequences, among
// short lines with every kind of line end.
std::string Input() {
  std::string long_line;
  for (int k = 0; k < 50'000; ++k)
    long_line += k % 7 == 0 ? "x" : "\xC5\xA1";
  // A letter and a mark that a converter joins, and a two-byte sequence,
  // with each of them across a part's end in one of the lines.
  std::string joined;
  for (int k = 0; k < 20'000; ++k)
    joined += "a\xB3\x88\x62";
  return "one\r\ntwo\rtwo\n" + long_line + "\nthree\x1A" + "dropped\n" +
         std::string(40'000, 'y') + "\nx" + joined + "\nxxx" + joined +
         "\n\nafter\n";
}

// What a ReadLine loop up to the empty line reads, each line with CR LF.
TextLine LinesOf(const std::string& input, const CodePage& page) {
  StringHost host(input, StringHost::Delivery::InPiecesOf(1000));
  InstallConsole(host, page);
  TextLine lines;
  for (TextLine line = ReadLine(); !line.empty(); line = ReadLine()) {
    lines += line;
    lines += u"\r\n";
  }
  return lines;
}

// Pages whose characters a part's end may cut, and that may hold state:
// the C library's converters, or on Windows the system's double-byte pages.
// The web host has UTF-8 alone: none.
struct NamedPage {
  const char* name;
  std::unique_ptr<CodePage> page;
};
std::vector<NamedPage> OtherPages() {
  std::vector<NamedPage> pages;
#ifdef _WIN32
  pages.push_back({"932", MakeAnsiCodePage(932)});
  pages.push_back({"950", MakeAnsiCodePage(950)});
#elif !defined(__EMSCRIPTEN__)
  pages.push_back({"BIG5-HKSCS", MakeConverterCodePage("BIG5-HKSCS")});
  pages.push_back({"TCVN5712-1", MakeConverterCodePage("TCVN5712-1")});
#endif
  return pages;
}

// A byte below 128 may end a character of these pages, and a converter may
// hold one back across it: their ASCII never goes past them as bytes.
TEST(HeldTextTest, OnlyUtf8AndSingleBytePagesLetAsciiStandAlone) {
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
  if (tests::ConvertersMissing())
    GTEST_SKIP() << tests::kNoCharacterSetModules;
#endif
  EXPECT_TRUE(MakeUtf8CodePage()->AsciiStandsAlone());
  EXPECT_TRUE(MakeSingleByteCodePage({})->AsciiStandsAlone());
  for (const NamedPage& other : OtherPages())
    EXPECT_FALSE(other.page->AsciiStandsAlone()) << other.name;
}

TEST(HeldTextTest, PartsGiveTheLinesThatReadLineReads) {
  const auto utf8 = MakeUtf8CodePage();
  const LineByLinePage line_by_line;
  const auto others = OtherPages();
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
  if (tests::ConvertersMissing())
    GTEST_SKIP() << tests::kNoCharacterSetModules;
#endif
  struct Named {
    const char* name;
    const CodePage* page;
  };
  std::vector<Named> pages = {{"UTF-8", utf8.get()},
                              {"UTF-8 a line at a time", &line_by_line}};
  for (const auto& other : others) {
    ASSERT_TRUE(other.page) << other.name;
    pages.push_back({other.name, other.page.get()});
  }
  for (const auto& [name, page] : pages) {
    SCOPED_TRACE(name);
    const bool splits = page->SplitsAtLineBreaks();
    const TextLine want = LinesOf(Input(), *page);
    StringHost host(Input(), StringHost::Delivery::InPiecesOf(1000));
    InstallConsole(host, *page);
    HeldText text;
    text.HoldUntilEmptyLine();
    EXPECT_EQ(ReadLine(), u"after");

    TextLine got, part;
    for (HeldText::Parts parts(text, *page); parts.Next(part);) {
      got += part;
      EXPECT_LE(part.size(), 32u * 1024 + 2);
      if (!splits) {
        const std::size_t line_break = part.find(u'\n');
        EXPECT_TRUE(line_break == TextLine::npos ||
                    line_break == part.size() - 1)
            << "a line, or a part of one, a part";
      }
    }
    EXPECT_TRUE(part.empty());
    EXPECT_EQ(got, want);
  }
}

// Lines of about a part's size, their end and line break on either side of
// the part's end: each part is a line with its break, or a piece of one
// without, on pages that split at line breaks and on those that do not.
TEST(HeldTextTest, LinesOfAboutAPartEndInTheirOwnPart) {
  constexpr std::size_t kPart = std::size_t{32} * 1024;
  const auto utf8 = MakeUtf8CodePage();
  const LineByLinePage line_by_line;
  auto others = OtherPages();
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
  if (tests::ConvertersMissing())
    others.clear();
#endif
  std::vector<const CodePage*> pages = {utf8.get(), &line_by_line};
  for (const auto& other : others) {
    ASSERT_TRUE(other.page) << other.name;
    pages.push_back(other.page.get());
  }
  for (const CodePage* page : pages) {
    for (std::size_t size = kPart - 3; size <= kPart + 2; ++size) {
      SCOPED_TRACE(size);
      const std::string line(size, 'b');
      StringHost host(line + "\nw\n\n", StringHost::Delivery::InPiecesOf(4096));
      InstallConsole(host, *page);
      HeldText text;
      text.HoldUntilEmptyLine();
      std::vector<TextLine> got;
      TextLine part;
      for (HeldText::Parts parts(text, *page); parts.Next(part);)
        got.push_back(part);
      TextLine whole, want(line.begin(), line.end());
      want += u"\r\nw\r\n";
      for (const TextLine& each : got)
        whole += each;
      EXPECT_EQ(whole, want);
      if (page->SplitsAtLineBreaks())
        continue;
      ASSERT_GE(got.size(), 2u);
      EXPECT_EQ(got.back(), u"w\r\n");
      const TextView last_of_line = got[got.size() - 2];
      EXPECT_TRUE(last_of_line.ends_with(u"b\r\n"))
          << "the line's last letter and its break in the line's last part";
    }
  }
}

// One line held alone: its parts give the line that ReadLine reads, with
// no line break after it, and the rest of the input stays to be read.
TEST(HeldTextTest, HeldLineIsTheLineThatReadLineReads) {
  const auto utf8 = MakeUtf8CodePage();
  const auto others = OtherPages();
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
  if (tests::ConvertersMissing())
    GTEST_SKIP() << tests::kNoCharacterSetModules;
#endif
  std::vector<const CodePage*> pages = {utf8.get()};
  if (!others.empty()) {
    ASSERT_NE(others[1].page, nullptr);
    pages.push_back(others[1].page.get());
  }
  std::string line;
  for (int k = 0; k < 30'000; ++k)
    line += k % 3 == 0 ? "a\xB3" : "\xC5\xA1";
  const std::string input = line + "\r\nnext\n";
  for (const CodePage* page : pages) {
    StringHost read_host(input, StringHost::Delivery::InPiecesOf(1000));
    InstallConsole(read_host, *page);
    const TextLine want = ReadLine();
    StringHost host(input, StringHost::Delivery::InPiecesOf(1000));
    InstallConsole(host, *page);
    HeldText text;
    text.HoldLine();
    EXPECT_EQ(ReadLine(), u"next");
    TextLine got, part;
    for (HeldText::Parts parts(text, *page); parts.Next(part);)
      got += part;
    EXPECT_EQ(got, want);
  }
}

}  // namespace
}  // namespace frame
