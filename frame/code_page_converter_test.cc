#include "frame/code_page_converter.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "testing/code_page_checks.h"
#include "testing/private_locales.h"

namespace frame {
namespace {

std::unique_ptr<CodePage> PageOf(const char* codeset) {
  auto page = MakeConverterCodePage(codeset);
  EXPECT_NE(page, nullptr) << codeset;
  return page;
}

class ConverterCodePageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (tests::ConvertersMissing())
      GTEST_SKIP() << tests::kNoCharacterSetModules;
  }
};

TEST_F(ConverterCodePageTest, DecodesALineInOneConversion) {
  const struct {
    const char* name;
    const char* codeset;
    std::string bytes;
    TextLine want;
  } cases[] = {
      {"EUC-JP", "EUC-JP",
       "a\xA4\xA2"
       "b",
       u"a\u3042b"},
      {"EUC-JP nul", "EUC-JP", std::string("ab\0c", 4), TextLine(u"ab\0c", 4)},
      {"EUC-JP cut at the end", "EUC-JP", "a\xA4", u"a\uFFFD"},
      {"EUC-JP undefined", "EUC-JP",
       "\xFF"
       "a",
       u"\uFFFDa"},
      {"GB18030 above U+FFFF", "GB18030", "\x94\x33\xF0\x36\x99\x36\x84\x37",
       u"\U0001D800\U0002D8A5"},
      {"GB18030 cut four-byte", "GB18030", "a\x94\x33", u"a\uFFFD"},
      {"BIG5-HKSCS one sequence, two codes", "BIG5-HKSCS", "\x88\x62",
       u"\u00CA\u0304"},
      // The converter holds a letter back to see whether a mark follows.
      {"TCVN5712-1 held letter", "TCVN5712-1", "lemon", u"lemon"},
      {"TCVN5712-1 letter and mark", "TCVN5712-1", "a\xB3", u"\u00E1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto page = PageOf(c.codeset);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Decode(*page, c.bytes), c.want);
    EXPECT_EQ(Decode(*page, c.bytes), c.want) << "the state starts anew";
    EXPECT_FALSE(page->SplitsAtLineBreaks());
  }
}

TEST_F(ConverterCodePageTest, EncodesAPieceInOneConversionAndEndsIt) {
  const struct {
    const char* name;
    const char* codeset;
    TextLine text;
    std::string want;
  } cases[] = {
      {"EUC-JP", "EUC-JP", u"a\u3042", "a\xA4\xA2"},
      {"EUC-JP lacks these", "EUC-JP", u"\U0001F600\xFFF0\xD800", "???"},
      {"nul", "EUC-JP", TextLine(u"a\0b", 3), std::string("a\0b", 3)},
      {"GB18030 above U+FFFF", "GB18030", u"\U0001D800\U0002D8A5",
       "\x94\x33\xF0\x36\x99\x36\x84\x37"},
      {"GB18030 lone surrogates", "GB18030",
       u"\xDC00"
       "a\xD836",
       "?a?"},
      // Held back in case a combining mark follows; the end writes it.
      {"EUC-JISX0213 held kana", "EUC-JISX0213", u"\u304B", "\xA4\xAB"},
      {"EUC-JISX0213 kana and mark", "EUC-JISX0213", u"\u304B\u309A",
       "\xA4\xF7"},
      {"BIG5-HKSCS held letter", "BIG5-HKSCS", u"\u00CA", "\x88\x66"},
      {"BIG5-HKSCS letter and mark", "BIG5-HKSCS", u"\u00CA\u0304", "\x88\x62"},
      {"ISO-2022-JP shifts back at the end", "ISO-2022-JP", u"a\u3042",
       "a\x1B$B$\"\x1B(B"},
      {"ISO-2022-JP unknown code in shift", "ISO-2022-JP",
       u"\u3042\u00E9\u3042", "\x1B$B$\"\x1B(B?\x1B$B$\"\x1B(B"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto page = PageOf(c.codeset);
    if (page == nullptr)
      continue;
    EXPECT_EQ(Encode(*page, c.text), c.want);
    EXPECT_EQ(Encode(*page, c.text), c.want) << "the state starts anew";
  }
}

std::string RandomBytes(std::mt19937& random, std::size_t size) {
  std::string bytes;
  for (std::size_t i = 0; i < size; ++i) {
    // Mostly high bytes, where the sequences are.
    const auto b = random() % 4 == 0 ? random() % 128 : 128 + random() % 128;
    bytes += static_cast<char>(b);
  }
  return bytes;
}

TEST_F(ConverterCodePageTest, DecodingInPiecesMatchesDecodingWhole) {
  std::mt19937 random(5);
  for (const char* codeset :
       {"EUC-JP", "GB18030", "BIG5-HKSCS", "TCVN5712-1", "EUC-JISX0213",
        "SHIFT_JISX0213", "JOHAB", "TSCII"}) {
    SCOPED_TRACE(codeset);
    const auto page = PageOf(codeset);
    ASSERT_NE(page, nullptr);
    for (int round = 0; round < 3000; ++round) {
      const std::string bytes = RandomBytes(random, 1 + random() % 16);
      const TextLine whole = Decode(*page, bytes);
      const std::size_t cut = random() % (bytes.size() + 1);
      TextLine pieces;
      const std::size_t taken =
          page->DecodeSome(std::string_view(bytes).substr(0, cut), pieces);
      ASSERT_LE(taken, cut);
      page->Decode(std::string_view(bytes).substr(taken), pieces);
      ASSERT_EQ(pieces, whole) << round;
    }
  }
}

TEST_F(ConverterCodePageTest, EncodingInAnyRoomMatchesEncodingWhole) {
  std::mt19937 random(9);
  // With codes that a mended page writes itself, after ending the
  // converter's state: a backslash, ESC, U+00DA, U+00A5.
  const CharCode alphabet[] = {u'a',   0x3042, 0x304B, 0x309A, 0x00CA,
                               0x0304, 0xFFF0, 0xD836, 0xDC00, 0x00E1,
                               u'\\',  0x001B, 0x00DA, 0x00A5};
  for (const char* codeset :
       {"EUC-JISX0213", "SHIFT_JISX0213", "BIG5-HKSCS", "GB18030",
        "ISO-2022-JP", "TCVN5712-1", "JOHAB"}) {
    SCOPED_TRACE(codeset);
    const auto page = PageOf(codeset);
    ASSERT_NE(page, nullptr);
    for (int round = 0; round < 500; ++round) {
      TextLine text;
      for (std::size_t i = random() % 40; i > 0; --i)
        text += alphabet[random() % std::size(alphabet)];
      const std::string whole = Encode(*page, text);
      ASSERT_EQ(Encode(*page, text, CodePage::kMaxBytesPerCode + random() % 8),
                whole)
          << round;
    }
  }
}

// One sequence of two code points after every count of others, so that the
// converter's output runs out of room in the middle of it somewhere.
TEST_F(ConverterCodePageTest, LongLinesOfSequencesOfTwoCodePoints) {
  for (const char* codeset : {"EUC-JISX0213", "SHIFT_JISX0213", "BIG5-HKSCS"}) {
    SCOPED_TRACE(codeset);
    const auto page = PageOf(codeset);
    ASSERT_NE(page, nullptr);
    const std::string pair = Encode(*page, u"\u304B\u309A");
    TextLine want;
    std::string bytes;
    for (std::size_t k = 0; k < 600; ++k) {
      bytes += std::string(k % 5, 'x') + pair;
      want += TextLine(k % 5, u'x');
      want += Decode(*page, pair);
    }
    EXPECT_EQ(Decode(*page, bytes), want);
  }
}

// Bytes and codes below 128 map to each other one to one in every code
// page, whatever the converter reads a lone byte as (TCVN5712-1's 01 as
// U+00DA, JOHAB's 5C as U+20A9, SHIFT_JISX0213's 5C and 7E as U+00A5 and
// U+203E), while a trail byte below 128 stays part of its character.
TEST_F(ConverterCodePageTest, BytesAndCodesBelow128MapToEachOther) {
  for (const char* codeset :
       {"TCVN5712-1", "JOHAB", "SHIFT_JISX0213", "SHIFT_JIS", "EUC-JP",
        "GB18030", "BIG5-HKSCS", "EUC-JISX0213", "TSCII", "CP1258"}) {
    SCOPED_TRACE(codeset);
    const auto page = PageOf(codeset);
    ASSERT_NE(page, nullptr);
    for (unsigned b = 0; b < 128; ++b) {
      const char byte = static_cast<char>(b);
      const CharCode code = static_cast<CharCode>(b);
      EXPECT_EQ(Decode(*page, std::string(1, byte)), TextLine(&code, 1)) << b;
      const CharCode between[] = {u'x', code, u'x'};
      EXPECT_EQ(Decode(*page, std::string("x") + byte + "x"),
                TextLine(between, 3))
          << b;
      EXPECT_EQ(Encode(*page, TextView(&code, 1)), std::string(1, byte)) << b;
    }
  }
}

TEST_F(ConverterCodePageTest, MendedBytesInTheirSurroundings) {
  const struct {
    const char* name;
    const char* codeset;
    std::string bytes;
    TextLine decoded;
    std::string encoded;  // of the decoded codes
  } cases[] = {
      {"a trail byte 5C", "SHIFT_JISX0213", "\\\x81\\~", u"\\\u2014~",
       "\\\x81\\~"},
      {"after a letter held for a mark", "TCVN5712-1", "A\x01\xB3",
       u"A\u0001\u0301", "A\x01\xB3"},
      // The code the converter gave byte 01 is written as U and an acute,
      // which read back as it.
      {"a letter and mark for the lost code", "TCVN5712-1", "U\xB3", u"\u00DA",
       "U\xB3"},
      {"a lost code with no other bytes", "SHIFT_JISX0213", "\x81\x8F",
       u"\uFFE5", "\x81\x8F"},
      {"a lead byte cut by a mended byte", "JOHAB", "\x88\\", u"\uFFFD\\",
       "?\\"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto page = PageOf(c.codeset);
    ASSERT_NE(page, nullptr);
    const TextLine decoded = Decode(*page, c.bytes);
    EXPECT_EQ(decoded, c.decoded);
    EXPECT_EQ(Encode(*page, decoded), c.encoded);
  }
  const auto shift_jis = PageOf("SHIFT_JISX0213");
  ASSERT_NE(shift_jis, nullptr);
  EXPECT_EQ(Encode(*shift_jis, u"\u00A5\u203E"), "??")
      << "the codes of 5C and 7E have no bytes left";
}

// A mended code after a character the converter holds back: ending the
// state writes the held one, wherever the room runs out.
TEST_F(ConverterCodePageTest, MendedCodeAfterAHeldCharacterInAnyRoom) {
  const auto page = PageOf("SHIFT_JISX0213");
  ASSERT_NE(page, nullptr);
  for (std::size_t pad = 0; pad < 40; ++pad) {
    TextLine text(pad, u'x');
    text += u"\u304B\u00A5";  // U+00A5 lost its byte 5C
    const std::string want = std::string(pad, 'x') + "\x82\xA9?";
    for (std::size_t room = CodePage::kMaxBytesPerCode;
         room < CodePage::kMaxBytesPerCode + 8; ++room)
      ASSERT_EQ(Encode(*page, text, room), want) << pad << " in " << room;
  }
}

TEST_F(ConverterCodePageTest, TablesStandForCodesetsOfOneCodePerByte) {
  EXPECT_TRUE(ReadsEachByteAsOneCode("ISO-8859-2"));
  EXPECT_TRUE(ReadsEachByteAsOneCode("NO-SUCH-CODESET"));
  EXPECT_FALSE(ReadsEachByteAsOneCode("TSCII")) << "bytes of several codes";
  EXPECT_FALSE(ReadsEachByteAsOneCode("ISO_6937")) << "accents before letters";
  EXPECT_FALSE(ReadsEachByteAsOneCode("CP1258")) << "letters held for a mark";
}

TEST_F(ConverterCodePageTest, UnknownCodesetHasNoPage) {
  EXPECT_EQ(MakeConverterCodePage("NO-SUCH-CODESET"), nullptr);
}

}  // namespace
}  // namespace frame
