/*
 * Checks CasePreservingDecrypt against a table of worked cases, then on random texts against
 * plain::Decrypt. The second test also feeds each text to a DecryptingWheel in parts, which
 * decrypts in place and must end at the same result, so the key position has to carry over from
 * one Turn to the next.
 */
#include "wheeldec/decrypt.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>

#include "frame/errors.h"
#include "testing/plain_rules.h"

namespace wheeldec {
namespace {

TEST(CasePreservingDecryptTest, SubtractsTheKeyCodeByCode) {
  // Codes are subtracted modulo 2^16, and 26 is added only where a letter falls below the first of
  // its own case: U (85) less 24 is 61, under A (65), so it becomes 87, W; tab (9) less 25 stays
  // at 0xFFF0.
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
      {"blanks and breaks only, empty key", u"  \r\n \r\n", u"",
       u"  \r\n \r\n"},
      {"empty text, empty key", u"", u"", u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CasePreservingDecrypt(c.text, c.key), c.want);
  }
  // An empty key fails only once a code needs a shift: the blank passes, the letter throws.
  EXPECT_THROW(CasePreservingDecrypt(u" a", u""), frame::EDivByZero);
}

TEST(CasePreservingDecryptTest, LongTextsMatchThePlainRule) {
  std::mt19937 random(5);
  const frame::CharCode kCodes[] = {u' ', u'\r', u'\n', u'A',   u'Z',  u'a',
                                    u'z', u'm',  u'M',  u'0',   u'\t', u',',
                                    0,    0x7F,  0xE9,  0x8000, 0xFFFF};
  for (int round = 0; round < 300; ++round) {
    frame::TextLine text, key;
    const std::size_t size = random() % 2000;
    for (std::size_t i = 0; i < size; ++i) {
      text.push_back(random() % 3 == 0
                         ? kCodes[random() % std::size(kCodes)]
                         : static_cast<frame::CharCode>(random() % 128));
    }
    // Sizes 1 to 40 fall on both sides of kMinPeriod, 16.
    const std::size_t key_size = 1 + random() % 40;
    for (std::size_t i = 0; i < key_size; ++i) {
      key.push_back(random() % 4 == 0
                        ? static_cast<frame::CharCode>(random())
                        : static_cast<frame::CharCode>(u'A' + random() % 58));
    }
    // Taken before the loop below, where Turn overwrites `text`.
    const frame::TextLine want = plain::Decrypt(text, key);
    ASSERT_EQ(CasePreservingDecrypt(text, key), want) << round;
    // The same text in random parts: the key goes on across them.
    DecryptingWheel wheel(key);
    for (std::size_t at = 0; at < text.size();) {
      // A part may be 0 codes long, which leaves `at` in place until a later draw moves it on.
      const std::size_t part = std::min<std::size_t>(
          text.size() - at, random() % 2 == 0 ? random() % 5 : random() % 300);
      wheel.Turn(text.data() + at, part);
      at += part;
    }
    ASSERT_EQ(text, want) << round;
  }
}

}  // namespace
}  // namespace wheeldec
