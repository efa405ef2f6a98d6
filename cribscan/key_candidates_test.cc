#include "cribscan/key_candidates.h"

#include <gtest/gtest.h>

#include <limits>
#include <new>
#include <random>
#include <vector>

#include "cribscan/key_candidates_kernel.h"

namespace cribscan {
namespace {

// Copies each entry, because the views that the list hands out point into its buffer. That lets
// callers pass a temporary list and compare the result after it is gone.
std::vector<frame::TextLine> Entries(const StringList& list) {
  std::vector<frame::TextLine> entries;
  for (std::size_t i = 0; i < list.Count(); ++i) {
    entries.emplace_back(list[i]);
  }
  return entries;
}

// The low bytes are subtracted, read as a signed byte and corrected by 26 at most once, so results
// outside a to z are expected. For k over a blank, 107 - 32 = 75, less 26 is 49, and 97 + 49 =
// 146. For 0 over 128 the byte is -128, plus 26 is -102, and 97 - 102 = -5 wraps to 65531.
TEST(KeyLetterTest, FollowsTheSignedByteRule) {
  const struct {
    const char* name;
    frame::CharCode c, p, want;
  } cases[] = {
      {"two letters", u'k', u'a', u'k'},
      {"a over b gives z", u'a', u'b', u'z'},
      {"blank in the ciphertext", u' ', u'a', u':'},
      {"blank in the word", u'k', u' ', 146},
      {"a over a blank loses 26 once", u'a', u' ', 136},
      {"code 353 acts as a", 353, u'a', u'a'},
      {"code 352 acts as a backquote", 352, u'a', u'z'},
      {"d of -128 wraps below 0", 0, 128, 65531},
      {"d of -27 gives 96", 0, 27, 96},
      {"d of -123 gives 0", 0, 123, 0},
      {"d of 127 gives 198", 127, 0, 198},
      {"d of 26 gives a", 26, 0, u'a'},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(KeyLetter(c.c, c.p), c.want);
  }
}

// Entries shrink towards the end but their count stays the ciphertext's length, even for an empty
// word. In "ktktk" the second letter is i over p: 8 - 15 = -7, plus 26 is 19, which is t.
TEST(KeyCandidatesTest, OneCandidatePerCiphertextPosition) {
  const struct {
    const char* name;
    frame::TextLine word, ciphertext;
    std::vector<frame::TextLine> want;
  } cases[] = {
      {"empty ciphertext", u"abc", u"", {}},
      {"empty word", u"", u"xyz", {u"", u"", u""}},
      {"word longer than the ciphertext",
       u"aaaaa",
       u"bcd",
       {u"bcd", u"cd", u"d"}},
      // "apple" from position 3 of "myapple" under the key "kt".
      {"real key of period 2",
       u"apple",
       u"wrkizeo",
       {u"wcvxv", u"rvtoa", u"ktktk", u"ikpd", u"zpz", u"ez", u"o"}},
      {"capitals typed for letters",
       u"APPLE",
       u"WRKIZEO",
       {u"wcvxv", u"rvtoa", u"ktktk", u"ikpd", u"zpz", u"ez", u"o"}},
      {"word equal to the ciphertext", u"abc", u"abc", {u"aaa", u"bb", u"c"}},
      {"duplicates kept", u"aa", u"bbbb", {u"bb", u"bb", u"bb", u"b"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Entries(KeyCandidates(c.word, c.ciphertext)), c.want);
  }
}

TEST(KeyCandidatesTest, LongLinesMatchTheKeyLetterRule) {
  std::mt19937 random(3);
  for (int round = 0; round < 200; ++round) {
    frame::TextLine word, ciphertext;
    // Half of the words short enough for two candidates a group.
    const std::size_t m = random() % (round % 2 ? 10 : 40);
    const std::size_t length = random() % 200;
    for (std::size_t j = 0; j < m; ++j)
      word.push_back(static_cast<frame::CharCode>(random()));
    for (std::size_t i = 0; i < length; ++i) {
      ciphertext.push_back(static_cast<frame::CharCode>(
          random() % 2 ? u'A' + random() % 58 : random()));
    }
    const StringList list = KeyCandidates(word, ciphertext);
    ASSERT_EQ(list.Count(), length);
    for (std::size_t i = 0; i < length; ++i) {
      frame::TextLine want;
      for (std::size_t j = 0; j < m && i + j < length; ++j) {
        // Lower-casing comes before the cut to the low byte. Code 0x0141 is no capital and keeps
        // its low byte 0x41; cut first, it would pass for an A and become 0x61.
        want.push_back(KeyLetter(frame::ToLowerAscii(ciphertext[i + j]),
                                 frame::ToLowerAscii(word[j])));
      }
      ASSERT_EQ(frame::TextLine(list[i]), want) << round << " at " << i;
    }
  }
}

// The report's candidates, made a block at a time or one by one, are the
// list's: across block edges, for an empty word, a word longer than the
// text, and a word longer than a whole block.
TEST(LaidWordTest, MakesTheListsCandidatesInBlocksOrOneByOne) {
  std::mt19937 random(5);
  const struct {
    std::size_t m, length;
  } cases[] = {{0, 5},      {8, 3},     {8, 20000}, {3, 50000},
               {100, 1400}, {70000, 6}, {1, 1},     {5, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "word " << c.m << ", text " << c.length);
    frame::TextLine word, ciphertext;
    for (std::size_t j = 0; j < c.m; ++j)
      word.push_back(static_cast<frame::CharCode>(u'a' + random() % 26));
    for (std::size_t i = 0; i < c.length; ++i)
      ciphertext.push_back(static_cast<frame::CharCode>(random()));
    const StringList list = KeyCandidates(word, ciphertext);
    const LaidWord laid(word, ciphertext);
    ASSERT_EQ(laid.Positions(), list.Count());
    std::size_t next = 0;
    laid.ForEachCandidate([&](std::size_t v, frame::TextView candidate) {
      ASSERT_EQ(v, next++);
      ASSERT_TRUE(candidate == list[v]) << "in a block, at " << v;
    });
    EXPECT_EQ(next, list.Count());
    std::vector<frame::CharCode> room(c.m);
    for (const std::size_t v : {std::size_t{0}, c.length / 2, c.length - 1}) {
      if (v < c.length) {
        ASSERT_TRUE(laid.Candidate(v, room.data()) == list[v])
            << "alone, at " << v;
      }
    }
  }
}

TEST(StringListTest, KeepsOrderDuplicatesAndEmptyEntries) {
  StringList list;
  list.Append(u"ab");
  list.Append(u"");
  // Has the length of the first run again, but the empty entry has already ended that run, so this
  // one is placed by an end offset.
  list.Append(u"ab");
  EXPECT_EQ(Entries(list), (std::vector<frame::TextLine>{u"ab", u"", u"ab"}));
}

// Sizes that do not fit the size type are a failed memory request, never a
// wrapped size with too little room behind it: on a 32-bit host the whole
// list of a long word over a long text gets there.
TEST(StringListTest, EntriesTooLargeToHoldAreAFailedRequest) {
  // Half the range of the size type: two such entries would wrap to 0, and 1 plus two of them to
  // 1. The last case overflows neither product nor sum, so there the refusal must come from
  // reserving the buffer.
  constexpr std::size_t kHalf = std::numeric_limits<std::size_t>::max() / 2 + 1;
  const struct {
    const char* name;
    std::size_t count;
    std::size_t (*length_of)(std::size_t);
  } cases[] = {
      {"a run of one length", 2, [](std::size_t) { return kHalf; }},
      {"entries of their own lengths", 3,
       [](std::size_t k) { return k == 0 ? std::size_t{1} : kHalf; }},
      {"one entry of the largest size", 1,
       [](std::size_t) { return std::numeric_limits<std::size_t>::max(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StringList list;
    EXPECT_THROW(list.AppendEntries(c.count, c.length_of), std::bad_alloc);
  }
}

// A report's list is as long as the ciphertext, each entry as long as the
// word: room beyond the codes would be that much memory on every run.
TEST(StringListTest, AppendedEntriesTakeNoMoreRoomThanTheyNeed) {
  StringList list;
  list.AppendEntries(3000, [](std::size_t) { return std::size_t{300}; });
  EXPECT_EQ(list.CodeCapacity(), 900'000u);
  // The first of these is 300 codes long and still joins the uniform run; the other 299 get end
  // offsets. Together they add 45,150 codes.
  list.AppendEntries(300, [](std::size_t k) { return 300 - k; });
  EXPECT_EQ(list.CodeCapacity(), 900'000u + 300u * 301 / 2);
  EXPECT_EQ(KeyCandidates(u"apple", u"wrkizeo").CodeCapacity(),
            5u + 5 + 5 + 4 + 3 + 2 + 1);
}

TEST(StringListTest, MatchesAPlainListUnderRandomAppends) {
  // Lengths from a small set, so that runs of one length come and go, by
  // every way of appending, against a vector of lines.
  std::mt19937 random(9);
  for (int round = 0; round < 300; ++round) {
    StringList list;
    std::vector<frame::TextLine> want;
    for (std::size_t step = random() % 30; step > 0; --step) {
      // Length 2 comes up in about three of four steps, so first runs grow past one entry before
      // another length ends them.
      const std::size_t length = random() % 3 == 0 ? random() % 4 : 2;
      frame::TextLine entry;
      for (std::size_t x = 0; x < length; ++x)
        entry.push_back(static_cast<frame::CharCode>(u'a' + random() % 26));
      switch (random() % 3) {
        case 0: {
          const std::size_t count = random() % 5;
          frame::CharCode* codes = list.AppendEntries(
              count, [length](std::size_t) { return length; });
          for (std::size_t k = 0; k < count; ++k) {
            // Filled in before the next append, which may move the buffer and leave `codes`
            // dangling.
            std::copy(entry.begin(), entry.end(), codes + k * length);
            want.push_back(entry);
          }
          break;
        }
        default:
          list.Append(entry);
          want.push_back(entry);
      }
    }
    ASSERT_EQ(Entries(list), want) << round;
    for (std::size_t i = 0; i < want.size(); ++i)
      ASSERT_EQ(list[i], want[i]) << round << " at " << i;
  }
}

}  // namespace
}  // namespace cribscan
