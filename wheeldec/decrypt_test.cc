#include "wheeldec/decrypt.h"

#include <gtest/gtest.h>

#include "frame/errors.h"

namespace wheeldec {
namespace {

TEST(CasePreservingDecryptTest, SubtractsTheKeyCodeByCode) {
  const struct {
    const char* name;
    frame::TextLine text, key, want;
  } cases[] = {
      {"worked example", u"LXFOPV EFRNHR", u"lemon", u"ATTACK ATDAWN"},
      {"blank keeps the key position", u"ab cd", u"bcdf", u"zz zy"},
      {"U by 24 wraps to W", u"U", u"y", u"W"},
      {"both key cases shift alike", u"bB", u"bB", u"aA"},
      {"each letter keeps its case", u"Bb", u"b", u"Aa"},
      {"wrap within each case", u"Ab", u"b", u"Za"},
      {"digits and comma shift without wrap", u"1,", u"b", u"0+"},
      {"digit 0 by 25", u"0", u"z", frame::TextLine(1, 23)},
      {"tab by 25", u"\t", u"z", u"\xFFF0"},
      {"non-letter key takes its turn", u"bbb", u"b-b", u"aba"},
      {"key runs on across lines", u"bc\r\nde\r\n", u"bcd", u"aa\r\nad\r\n"},
      {"code above z without wrap", u"\u00E9", u"b", u"\u00E8"},
      {"key code 353 shifts by 0", u"q", u"\u0161", u"q"},
      {"key is not lower-cased for codes beyond", u"a", u"\u0141", u"a"},
      {"empty text", u"", u"abc", u""},
      {"blanks and breaks only, empty key", u"  \r\n \r\n", u"", u"  \r\n \r\n"},
      {"empty text, empty key", u"", u"", u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CasePreservingDecrypt(c.text, c.key), c.want);
  }
  EXPECT_THROW(CasePreservingDecrypt(u" a", u""), frame::EDivByZero);
}

}  // namespace
}  // namespace wheeldec
