#include "frame/held_text.h"

#include <gtest/gtest.h>

#include <string>

#include "frame/code_page.h"
#include "frame/console.h"
#include "frame/string_host.h"

namespace frame {
namespace {

// UTF-8, but as a page whose sequences a line break does not end.
class LineByLinePage : public CodePage {
 public:
  void Decode(std::string_view bytes, TextLine& out) const override {
    utf8_->Decode(bytes, out);
  }
  std::size_t DecodablePrefix(std::string_view bytes) const override {
    return utf8_->DecodablePrefix(bytes);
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
  return "one\r\ntwo\rtwo\n" + long_line + "\nthree\x1A" + "dropped\n" +
         std::string(40'000, 'y') + "\n\nafter\n";
}

// What a ReadLine loop up to the empty line reads, each line with CR LF.
TextLine LinesOf(const std::string& input, const CodePage& page) {
  StringHost host(input, 1000);
  InstallConsole(host, page);
  TextLine lines;
  for (TextLine line = ReadLine(); !line.empty(); line = ReadLine()) {
    lines += line;
    lines += u"\r\n";
  }
  return lines;
}

TEST(HeldTextTest, PartsGiveTheLinesThatReadLineReads) {
  const auto utf8 = MakeUtf8CodePage();
  const LineByLinePage line_by_line;
  for (const CodePage* page : {static_cast<const CodePage*>(utf8.get()),
                               static_cast<const CodePage*>(&line_by_line)}) {
    const bool splits = page->SplitsAtLineBreaks();
    SCOPED_TRACE(splits);
    const TextLine want = LinesOf(Input(), *page);
    StringHost host(Input(), 1000);
    InstallConsole(host, *page);
    HeldText text;
    text.HoldUntilEmptyLine();
    EXPECT_EQ(ReadLine(), u"after");

    TextLine got, part;
    std::size_t count = 0;
    for (HeldText::Parts parts(text); parts.Next(part);) {
      ++count;
      got += part;
      if (!splits) {
        EXPECT_EQ(part.find(u'\n'), part.size() - 1) << "a line a part";
      } else {
        EXPECT_LE(part.size(), 32u * 1024);
      }
    }
    EXPECT_TRUE(part.empty());
    EXPECT_EQ(got, want);
    if (!splits) {
      EXPECT_EQ(count, 5u);
    }
  }
}

}  // namespace
}  // namespace frame
