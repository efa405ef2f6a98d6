/*
 * Pins down IsPeriodic with hand-picked cases, then uses it as the reference for PeriodTable.
 * Random entries are collected in a StringList and added to a table in list order, so an entry's
 * index in the list is also the number the table reports for it. For each period the table's walk
 * must then give the same numbers as asking IsPeriodic entry by entry.
 */
#include "cribscan/screening.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <vector>

#include "cribscan/key_candidates.h"

namespace cribscan {
namespace {

TEST(IsPeriodicTest, ComparesCodesNPlacesApart) {
  const struct {
    std::int32_t n;
    frame::TextLine s;
    bool want;
  } cases[] = {
      {3, u"ab", true},  // shorter than the period
      {0, u"abc", true},    {-1, u"abc", true},  {INT_MIN, u"ab", true},
      {2, u"abab", true},   {2, u"abca", false}, {2, u"ababa", true},
      {4, u"abcd", true},  // period equal to the length
      {1, u"aab", false},   {1, u"aaa", true},   {2, u"", true},
      {2, u"aA", true},     {1, u"aA", false},  // no case folding
      {3, u"ktktk", false}, {4, u"ktktk", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.n << " on " << c.s.size() << " codes");
    EXPECT_EQ(IsPeriodic(c.n, c.s), c.want);
  }
}

// Random entries over a small alphabet, so that many repeat, of lengths
// around the longest period: shorter, equal and longer, and empty.
StringList RandomEntries(std::size_t count, std::size_t longest_length,
                         unsigned seed) {
  std::mt19937 random(seed);
  StringList entries;
  for (std::size_t k = 0; k < count; ++k) {
    const std::size_t length = random() % (longest_length + 1);
    // From 1 to length + 1; a period of at least the length leaves every letter random, so nothing
    // is copied.
    const std::size_t period = 1 + random() % (length + 1);
    frame::TextLine entry;
    for (std::size_t x = 0; x < length; ++x) {
      entry.push_back(x < period
                          ? static_cast<frame::CharCode>(u'a' + random() % 3)
                          : entry[x - period]);
    }
    entries.Append(entry);
  }
  return entries;
}

TEST(PeriodTableTest, FindsWhatIsPeriodicFindsForEveryPeriod) {
  // Periods past 64 take a second word of candidates and a wider row.
  for (const std::int32_t longest : {-1, 0, 1, 2, 3, 7, 8, 9, 17, 70, 130}) {
    // For -1 the cast wraps and adding 8 brings it back to 7, so lengths run from 0 to 7.
    const StringList entries =
        RandomEntries(300, static_cast<std::size_t>(longest) + 3 + 5,
                      static_cast<unsigned>(longest + 2));
    // Up to 1 a row has no bytes, up to 9 one byte, for 17 two; only 2 to 7 use ShortPeriods, for
    // entries of at most eight codes.
    PeriodTable table(longest, entries.Count());
    for (const frame::TextView entry : entries)
      table.Add(entry);
    for (std::int32_t n = 2; n <= longest; ++n) {
      std::vector<std::size_t> want;
      for (std::size_t v = 0; v < entries.Count(); ++v) {
        if (IsPeriodic(n, entries[v]))
          want.push_back(v);
      }
      struct Found {
        std::vector<std::size_t> numbers;
      } found;
      // NumberVisit is a plain function pointer, so the lambda cannot capture and reaches `found`
      // through the context.
      table.ForEachWithPeriod(
          n,
          [](void* context, std::size_t v) {
            static_cast<Found*>(context)->numbers.push_back(v);
          },
          &found);
      EXPECT_EQ(found.numbers, want)
          << "period " << n << " of at most " << longest;
    }
  }
}

}  // namespace
}  // namespace cribscan
