/*
 * Exercises the UTF-8 code page through literal cases, exhaustive and random comparison with a
 * second decoder written here, decoding in two pieces, and round trips, then the host page picked
 * from the C locale. OracleDecode shares no code with the page under test, so an agreement between
 * them is evidence for both. The random tests use fixed seeds and print the round, so a failure
 * comes back on the next run. The locale tests depend on process-wide state: the locale has to be
 * in force before MakeHostCodePage is called, and it is reset after each test.
 */
#include "frame/code_page.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

#ifndef _WIN32
#include "testing/private_locales.h"
#endif

#include "testing/code_page_checks.h"

namespace frame {
namespace {

// How many replacements appear depends on where a sequence stops being possible. After E2 82 an
// 'a' ends a valid beginning, so both bytes give one U+FFFD; in E0 80 AF the 80 can't follow E0,
// so each of the three bytes gives its own.
TEST(Utf8CodePageTest, DecodesEachMaximalIllFormedSubpartToOneReplacement) {
  const auto page = MakeUtf8CodePage();
  const struct {
    const char* name;
    std::string bytes;
    TextLine want;
  } cases[] = {
      {"ascii and nul", std::string("a\0b", 3), TextLine(u"a\0b", 3)},
      {"two-byte", "\xC3\xA9", u"\u00E9"},
      {"three-byte", "\xE2\x82\xAC", u"\u20AC"},
      {"astral as a pair", "\xF0\x9F\x98\x80", u"\U0001F600"},
      {"highest", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
      {"stray continuation", "\x80\xBF", u"\uFFFD\uFFFD"},
      {"overlong two-byte lead", "\xC0\xAF", u"\uFFFD\uFFFD"},
      {"overlong three-byte", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
      {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
      {"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"lead F5", "\xF5\x80", u"\uFFFD\uFFFD"},
      {"truncated three-byte",
       "\xE2\x82"
       "a",
       u"\uFFFDa"},
      {"truncated four-byte at end", "\xF0\x9F\x98", u"\uFFFD"},
      {"lead after lead", "\xC3\xC3\xA9", u"\uFFFD\u00E9"},
      {"FE FF", "\xFE\xFF", u"\uFFFD\uFFFD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Decode(*page, c.bytes), c.want);
  }
}

// A plain second decoder: a lead byte's sequence is taken as far as its
// bytes can still begin a well-formed sequence, judged from the code point
// that the sequence padded with 0x80 would give.
std::uint32_t PaddedPoint(std::string_view s, int length) {
  // Callers pass at least one byte and at most `length`, so the resize only ever adds bytes. E2 82
  // with length 3 becomes E2 82 80: 2, then 0x82, then 0x2080.
  std::string padded(s);
  padded.resize(static_cast<std::size_t>(length), '\x80');
  const auto b0 = static_cast<unsigned char>(padded[0]);
  std::uint32_t point = length == 2   ? b0 & 0x1Fu
                        : length == 3 ? b0 & 0x0Fu
                                      : b0 & 0x07u;
  for (int k = 1; k < length; ++k) {
    point = point << 6 |
            (static_cast<unsigned char>(padded[static_cast<std::size_t>(k)]) &
             0x3Fu);
  }
  return point;
}

bool CouldBegin(std::string_view s, int length) {
  for (std::size_t k = 1; k < s.size(); ++k) {
    if ((static_cast<unsigned char>(s[k]) & 0xC0) != 0x80)
      return false;
  }
  // The first two bytes settle overlongs, surrogates and the top.
  const std::uint32_t low = PaddedPoint(s, length);
  // BF carries six one bits where 80 carries six zeros, so `low` and `high` enclose every point
  // the missing bytes could still give.
  std::string high_pad(s);
  high_pad.resize(static_cast<std::size_t>(length), '\xBF');
  const std::uint32_t high = PaddedPoint(high_pad, length);
  const std::uint32_t min = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
  // A lead alone leaves a wide range, which need only overlap the valid one. C1 reaches 0x7F at
  // most and fails as overlong; E0 spans 0 to 0xFFF and passes; F5 starts at 0x140000 and fails.
  if (s.size() == 1)
    return high >= min && low <= 0x10FFFF;
  // From the second byte on, the whole range must be valid: E0 80 starts at 0, below 0x800, and F4
  // 90 starts at 0x110000. Testing `low` is enough for surrogates, since two bytes of three leave
  // just 64 points open, all inside or all outside D800 to DFFF.
  return low >= min && high <= 0x10FFFF && !(low >= 0xD800 && low <= 0xDFFF);
}

TextLine OracleDecode(std::string_view bytes) {
  TextLine out;
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    // Length 0 marks continuation bytes and F8 to FF, which begin nothing. C0, C1 and F5 to F7 do
    // get a length here and are turned down by CouldBegin.
    const int length = b < 0x80    ? 1
                       : b >= 0xF8 ? 0
                       : b >= 0xF0 ? 4
                       : b >= 0xE0 ? 3
                       : b >= 0xC0 ? 2
                                   : 0;
    if (length == 1) {
      out += static_cast<CharCode>(b);
      ++i;
      continue;
    }
    std::size_t taken = 0;
    if (length > 1) {
      while (taken < static_cast<std::size_t>(length) &&
             i + taken < bytes.size() &&
             CouldBegin(bytes.substr(i, taken + 1), length)) {
        ++taken;
      }
    }
    if (length > 1 && taken == static_cast<std::size_t>(length)) {
      const std::uint32_t point = PaddedPoint(bytes.substr(i, taken), length);
      // U+1F600 less 0x10000 is 0xF600: its top ten bits, 0x3D, give D83D and its low ten, 0x200,
      // give DE00.
      if (point >= 0x10000) {
        out += static_cast<CharCode>(0xD800 + ((point - 0x10000) >> 10));
        out += static_cast<CharCode>(0xDC00 + ((point - 0x10000) & 0x3FF));
      } else {
        out += static_cast<CharCode>(point);
      }
    } else {
      out += u'\uFFFD';
    }
    // A byte that begins nothing is still stepped over, or the loop would never end. Otherwise the
    // whole failed beginning is passed at once, having given one replacement.
    i += taken == 0 ? 1 : taken;
  }
  return out;
}

std::string RandomBytes(std::mt19937& random, std::size_t size) {
  // Values at the edges of the lead and continuation ranges, drawn two times in three, since
  // evenly spread bytes would seldom form long or nearly valid sequences.
  static const unsigned char kInteresting[] = {
      0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF,
      0xC0, 0xC1, 0xC2, 0xDF, 0xE0, 0xE1, 0xEC, 0xED, 0xEE,
      0xEF, 0xF0, 0xF1, 0xF3, 0xF4, 0xF5, 0xFF};
  std::string bytes;
  for (std::size_t k = 0; k < size; ++k) {
    bytes +=
        random() % 3 == 0
            ? static_cast<char>(random() % 256)
            : static_cast<char>(kInteresting[random() % sizeof kInteresting]);
  }
  return bytes;
}

TEST(Utf8CodePageTest, AgreesWithAPlainDecoderOnShortAndRandomInput) {
  const auto page = MakeUtf8CodePage();
  // All 65536 pairs of bytes; the random rounds below cover lengths 3 to 42.
  for (int a = 0; a < 256; ++a) {
    for (int b = 0; b < 256; ++b) {
      const std::string bytes{static_cast<char>(a), static_cast<char>(b)};
      ASSERT_EQ(Decode(*page, bytes), OracleDecode(bytes)) << a << " " << b;
    }
  }
  std::mt19937 random(7);
  for (int round = 0; round < 50000; ++round) {
    const std::string bytes = RandomBytes(random, 3 + random() % 40);
    ASSERT_EQ(Decode(*page, bytes), OracleDecode(bytes)) << round;
  }
}

TEST(Utf8CodePageTest, DecodingInPiecesMatchesDecodingWhole) {
  const auto page = MakeUtf8CodePage();
  std::mt19937 random(11);
  for (int round = 0; round < 20000; ++round) {
    const std::string bytes = RandomBytes(random, 1 + random() % 12);
    // The cut may fall before the first byte or after the last, so either piece can be empty.
    const std::size_t cut = random() % (bytes.size() + 1);
    std::string held = bytes.substr(0, cut);
    TextLine out;
    // The bytes DecodeSome did not take are put in front of the rest, as a reader holding back an
    // unfinished sequence would do. Both calls add to the same `out`.
    held = held.substr(page->DecodeSome(held, out)) + bytes.substr(cut);
    page->Decode(held, out);
    ASSERT_EQ(out, Decode(*page, bytes)) << round;
  }
}

// Where a page says so, lines decoded together with CR LF between them
// give what they give apart.
void ExpectSplitsAtLineBreaks(const CodePage& page, unsigned seed) {
  // A failed ASSERT leaves this helper but not the test that called it, so callers run it as their
  // last step.
  ASSERT_TRUE(page.SplitsAtLineBreaks());
  std::mt19937 random(seed);
  for (int round = 0; round < 20000; ++round) {
    // Lengths of 0 to 7 include empty lines and lines ending inside a sequence, where the CR must
    // end the sequence and not be swallowed by it.
    const std::string a = RandomBytes(random, random() % 8);
    const std::string b = RandomBytes(random, random() % 8);
    TextLine apart = Decode(page, a);
    apart += u"\r\n";
    apart += Decode(page, b);
    ASSERT_EQ(Decode(page, a + "\r\n" + b), apart) << round;
  }
}

TEST(Utf8CodePageTest, SplitsAtLineBreaks) {
  ExpectSplitsAtLineBreaks(*MakeUtf8CodePage(), 13);
}

TEST(Utf8CodePageTest, EncodesPairsWholeAndUnpairedSurrogatesAsReplacement) {
  const auto page = MakeUtf8CodePage();
  const struct {
    const char* name;
    TextLine text;
    std::string want;
  } cases[] = {
      {"ascii and nul", TextLine(u"a\0\r\n", 4), std::string("a\0\r\n", 4)},
      {"two and three bytes", u"\u00E9\u20AC\uFFF0",
       "\xC3\xA9\xE2\x82\xAC\xEF\xBF\xB0"},
      {"pair", u"\U0001F600", "\xF0\x9F\x98\x80"},
      {"lone high",
       u"\xD83D"
       u"a",
       "\xEF\xBF\xBD"
       "a"},
      {"lone low", u"\xDE00", "\xEF\xBF\xBD"},
      {"high at the end", u"a\xD83D", "a\xEF\xBF\xBD"},
      {"reversed pair", u"\xDE00\xD83D", "\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Four bytes is the longest UTF-8 sequence, so the smallest room holds just one pair; five
    // leaves a byte over that a longer code cannot use.
    for (const std::size_t room :
         {std::size_t{4}, std::size_t{5}, std::size_t{64}}) {
      EXPECT_EQ(Encode(*page, c.text, room), c.want);
    }
  }
}

TEST(Utf8CodePageTest, RoundTripsEveryCodeButUnpairedSurrogates) {
  const auto page = MakeUtf8CodePage();
  TextLine all;
  for (std::uint32_t c = 0; c < 0x10000; ++c) {
    // Unpaired surrogates are left out because they encode to U+FFFD and would not come back as
    // themselves.
    if (c < 0xD800 || c > 0xDFFF)
      all += static_cast<CharCode>(c);
  }
  all += u"\U0001F600\U00010000\U0010FFFF";
  EXPECT_EQ(Decode(*page, Encode(*page, all, 100)), all);
}

#ifndef _WIN32  // the locales of the C library
// Each test sets LC_CTYPE and restores it.
class LocaleCodePageTest : public ::testing::Test {
 protected:
  void SetUp() override {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the web host's code page is UTF-8 in every locale";
#endif
  }

  // Runs after a skipped or failed test too, so neither the locale nor LOCPATH reaches the next
  // one.
  void TearDown() override {
    std::setlocale(LC_CTYPE, "C");
    unsetenv("LOCPATH");
  }

  // The page of the locale `name`, made for the test; null, with the test
  // skipped or failed, when it cannot be made, or when the C library has no
  // character-set modules to read it with.
  std::unique_ptr<CodePage> PageFor(const char* name) {
    const std::string locale = name;
    // Takes the codeset after the dot, "EUC-JP" from "ja_JP.EUC-JP". A name without a dot is
    // passed whole, as npos + 1 wraps to 0.
    if (tests::CodesetMissing(locale.substr(locale.find('.') + 1)))
      return nullptr;
    const std::string folder = tests::PrivateLocale(name);
    if (!folder.empty())
      setenv("LOCPATH", folder.c_str(), 1);
    // LOCPATH has to be set by now, because setlocale looks there for the private locale. With no
    // folder, setlocale isn't called at all.
    if (folder.empty() || std::setlocale(LC_CTYPE, name) == nullptr) {
      // The failure is recorded without leaving the function, and it still stands when the caller
      // then skips on null.
      if (tests::LocalesRequired())
        ADD_FAILURE() << "cannot make or load the locale " << name;
      return nullptr;
    }
    return MakeHostCodePage();
  }
};

TEST_F(LocaleCodePageTest, PlainCLocaleMeansUtf8) {
  ASSERT_NE(std::setlocale(LC_CTYPE, "C"), nullptr);
  const auto page = MakeHostCodePage();
  EXPECT_EQ(Decode(*page, "\xC5\xA1"), u"\u0161");
  EXPECT_EQ(Encode(*page, u"\u0161"), "\xC5\xA1");
}

TEST_F(LocaleCodePageTest, SingleByteCodesetUsesItsTable) {
  const auto page = PageFor("cs_CZ.ISO-8859-2");
  if (page == nullptr)
    GTEST_SKIP() << "the locale cannot be made or read here";
  EXPECT_EQ(Decode(*page, std::string("a\xB9\xE8\0", 4)),
            TextLine(u"a\u0161\u010D\0", 4));
  // The explicit length keeps the codes after the NUL. The last character is two codes, and a
  // table page answers each one by itself, so four '?' stand for three characters.
  EXPECT_EQ(
      Encode(*page, TextLine(u"a\u0161\u010D\0\u20AC\xFFF0\U0001F600", 8)),
      std::string("a\xB9\xE8\0", 4) + "????");
  ExpectSplitsAtLineBreaks(*page, 17);
}

TEST_F(LocaleCodePageTest,
       UndefinedBytesOfASingleByteCodesetDecodeToReplacement) {
  const auto page = PageFor("cs_CZ.CP1250");
  if (page == nullptr)
    GTEST_SKIP() << "the locale cannot be made or read here";
  // Byte 81 has no character in CP1250, so the table built from the C library's reading holds
  // U+FFFD for it.
  EXPECT_EQ(Decode(*page, "\x81\x9A\x80"), u"\uFFFD\u0161\u20AC");
  EXPECT_EQ(Encode(*page, u"\u20AC\u0161\u00FF"), "\x80\x9A?");
}

TEST_F(LocaleCodePageTest, MultibyteCodesetUsesTheConverter) {
  const auto page = PageFor("ja_JP.EUC-JP");
  if (page == nullptr)
    GTEST_SKIP() << "the locale cannot be made or read here";
  EXPECT_EQ(Decode(*page,
                   "a\xA4\xA2"
                   "b"),
            u"a\u3042b");
  EXPECT_FALSE(page->SplitsAtLineBreaks());
  // Here the surrogate pair is converted as one character and gives a single '?', unlike in the
  // single-byte page; the second '?' is for the lone D800.
  EXPECT_EQ(Encode(*page, u"a\u3042\U0001F600\xD800"), "a\xA4\xA2??");
}

#endif

#ifdef __EMSCRIPTEN__
TEST(WebCodePageTest, HostPageIsUtf8InEveryLocale) {
  for (const char* locale : {"C", "C.UTF-8"}) {
    SCOPED_TRACE(locale);
    std::setlocale(LC_CTYPE, locale);
    const auto page = MakeHostCodePage();
    EXPECT_EQ(Decode(*page, "\xC5\xA1\xFF"), u"\u0161\uFFFD");
    EXPECT_EQ(Encode(*page, u"\u0161"), "\xC5\xA1");
  }
  // No fixture resets the locale for this test, so it does so itself.
  std::setlocale(LC_CTYPE, "C");
}
#endif

}  // namespace
}  // namespace frame
