/*
 * Checks the encryption against fixed answers first, then against the one-code-at-a-time rule in
 * plain::Encrypt on random input. The random tests feed one wheel a text in uneven parts, so a key
 * position lost or miscounted between calls shifts the rest of the result and fails the
 * comparison. Bytes and codes are turned by the same wheel in the last test, because TurnAscii and
 * Turn must advance one shared position. The generators have fixed seeds, so a round number
 * printed on failure leads back to the same input.
 */
#include "shiftenc/vigenere.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "frame/errors.h"
#include "testing/plain_rules.h"

namespace shiftenc {
namespace {

TEST(VigenereEncryptTest, ShiftsEveryCodeByItsKeyCode) {
  // Key "1" is 49 - 97 = -48, so 'x' (120) gives 72, 'H', with no correction at the lower end. Key
  // code 224 shifts by 127: 65535 + 127 - 26 wraps to 100, 'd'. The wanted text for key code 256
  // is given its length, since its first code is 0 and would end a plain literal.
  const struct {
    const char* name;
    frame::TextLine plain, key, want;
  } cases[] = {
      {"worked example", u"attackatdawn", u"lemon", u"lxfopvefrnhr"},
      {"key of a keeps letters", u"hello", u"aaa", u"hello"},
      {"x by 3 wraps to a", u"x", u"d", u"a"},
      {"y by 14 gives m", u"y", u"o", u"m"},
      {"capitals count as letters", u"ATTACK", u"LEMON", u"lxfopv"},
      {"blank is shifted and uses a key code", u"a a", u"bd", u"b#b"},
      {"z by 1 gives a", u"z", u"b", u"a"},
      {"key digit gives a negative shift", u"x", u"1", u"H"},
      {"key blank shifts by -65", u"x", u" ", u"7"},
      {"code above z loses 26 under a", u"{", u"a", u"a"},
      {"key code 353 acts as a", u"q", u"\u0161", u"q"},
      {"key code 225 shifts by -128", u"a", u"\u00E1", u"\xFFE1"},
      {"key code 256 shifts by -97", u"ab", u"\u0100",
       frame::TextLine(u"\0\1", 2)},
      {"sum past 65535 wraps", u"\xFFFF", u"\u00E0", u"d"},
      {"long key", u"abcdefghijklmnopqrstuvwxyz",
       u"bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb", u"bcdefghijklmnopqrstuvwxyza"},
      {"empty plaintext with empty key", u"", u"", u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(VigenereEncrypt(c.plain, c.key), c.want);
  }
  // The throw comes from Check, which VigenereEncrypt calls first; Turn alone would leave the text
  // as it is under an empty key.
  EXPECT_THROW(VigenereEncrypt(u"abc", u""), frame::EDivByZero);
}

TEST(VigenereEncryptTest, KeyRepeatsOverLongText) {
  // The three shifts are repeated 86 times to 258 columns, so 1000 codes run past the columns' end
  // three times.
  frame::TextLine plain(1000, u'a');
  const frame::TextLine cipher = VigenereEncrypt(plain, u"abc");
  ASSERT_EQ(cipher.size(), plain.size());
  for (std::size_t i = 0; i < cipher.size(); ++i) {
    ASSERT_EQ(cipher[i], u'a' + i % 3) << i;
  }
}

TEST(VigenereEncryptTest, LongTextsMatchThePlainRule) {
  std::mt19937 random(9);
  for (int round = 0; round < 200; ++round) {
    frame::TextLine plain, key;
    // Key lengths fall on both sides of 256, above which the shifts are not repeated. A key is
    // never empty, as the plain rule takes a remainder by its length.
    const std::size_t size = random() % 1500, key_size = 1 + random() % 300;
    for (std::size_t i = 0; i < size; ++i) {
      plain.push_back(static_cast<frame::CharCode>(random() % 2 ? random() % 128
                                                                : random()));
    }
    for (std::size_t i = 0; i < key_size; ++i) {
      key.push_back(static_cast<frame::CharCode>(
          random() % 2 ? u'A' + random() % 58 : random()));
    }
    // The variable `plain` does not hide the namespace, because a name before :: is looked up only
    // among namespaces and types.
    const frame::TextLine want = plain::Encrypt(plain, key);
    ASSERT_EQ(VigenereEncrypt(plain, key), want) << round;
    // The same text in random parts: the key goes on across them.
    EncryptingWheel wheel(key);
    // A part may be 0 long: Turn then changes nothing and the loop draws again.
    for (std::size_t at = 0; at < plain.size();) {
      const std::size_t part = std::min<std::size_t>(
          plain.size() - at, random() % 2 == 0 ? random() % 5 : random() % 700);
      wheel.Turn(plain.data() + at, part);
      at += part;
    }
    ASSERT_EQ(plain, want) << round;
  }
}

// Bytes below 128 turned as bytes, in random parts among parts turned as
// codes, give the plain rule's codes; a key with any shift outside 0 to 26
// turns no byte at all.
TEST(VigenereEncryptTest, AsciiBytesMatchThePlainRule) {
  std::mt19937 random(45);
  const std::string letters =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ{";
  for (int round = 0; round < 300; ++round) {
    // Letters of either case and '{'; in a quarter of the keys, any code
    // now and then.
    const bool ascii_key = round % 4 != 0;
    frame::TextLine key;
    const std::size_t key_size = 1 + random() % 300;
    for (std::size_t i = 0; i < key_size; ++i) {
      key.push_back(ascii_key || random() % 8 != 0
                        ? static_cast<frame::CharCode>(
                              letters[random() % letters.size()])
                        : static_cast<frame::CharCode>(random()));
    }
    // Bytes below 128, with one of 128 or more now and then; their codes
    // are the bytes' values.
    std::string bytes(random() % 3000, '\0');
    frame::TextLine codes;
    for (char& b : bytes) {
      const auto value = static_cast<unsigned char>(
          random() % 50 == 0 ? 128 + random() % 128 : random() % 128);
      b = static_cast<char>(value);
      codes.push_back(value);
    }
    const frame::TextLine want = plain::Encrypt(codes, key);
    EncryptingWheel wheel(key);
    // One way only: a short key from the mixed rounds may happen to hold nothing but letters.
    ASSERT_TRUE(wheel.TurnsAscii() || !ascii_key) << round;
    if (!wheel.TurnsAscii()) {
      char out[1];
      EXPECT_EQ(wheel.TurnAscii("a", 1, out), 0u) << round;
      continue;
    }
    frame::TextLine got;
    std::string turned(bytes.size(), '\0');
    for (std::size_t at = 0; at < bytes.size();) {
      const std::size_t part = std::min<std::size_t>(
          bytes.size() - at, random() % 2 == 0 ? random() % 5 : random() % 900);
      std::size_t taken = 0;
      if (random() % 3 != 0) {
        taken = wheel.TurnAscii(bytes.data() + at, part, turned.data() + at);
        // Up to the first byte of 128 or more, or the whole part.
        ASSERT_TRUE(taken == part || codes[at + taken] >= 128) << round;
      }
      for (std::size_t i = at; i < at + taken; ++i) {
        ASSERT_LT(codes[i], 128) << round;
        got.push_back(static_cast<unsigned char>(turned[i]));
      }
      // The rest of the part as codes.
      frame::TextLine rest(codes.data() + at + taken, part - taken);
      // Starts at the key position where TurnAscii stopped, at the byte of 128 or more that it
      // left untaken.
      wheel.Turn(rest.data(), rest.size());
      got += rest;
      at += part;
    }
    ASSERT_EQ(got, want) << round;
  }
}

}  // namespace
}  // namespace shiftenc
