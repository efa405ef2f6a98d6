/*
 * Holds the vector forms of FindAny, WidenAsciiRun and NarrowAsciiRun to their plain twins: the
 * same input goes to both, and the returned offsets, and for the conversions the output buffers,
 * must agree. Short inputs cover each length and alignment in turn, and long ones reach past 2
 * MiB. The random generators have fixed seeds, so the values drawn are the same on each run.
 */
#include "frame/ascii_runs.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <string>
#include <vector>

#include "testing/long_runs.h"
#include "testing/same_elements.h"

namespace frame {
namespace {

// Every length up to a few hundred, at every alignment, with the byte or
// code that ends the run at each place, against the plain twins.
constexpr std::size_t kLongest = 300;

TEST(AsciiRunsTest, FindAnyMatchesItsPlainTwin) {
  std::mt19937 random(3);
  std::string buffer(kLongest + 16, 'x');
  for (std::size_t align = 0; align < 16; ++align) {
    for (std::size_t size = 0; size <= kLongest; ++size) {
      char* bytes = buffer.data() + align;
      // Letters from 'a' to 't' only, so the byte planted below is the sole hit, and the search
      // for '#' must come back with size.
      for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>('a' + random() % 20);
      // Size 0 is kept apart because a remainder by zero is undefined.
      const std::size_t at = size == 0 ? 0 : random() % size;
      if (size > 0)
        bytes[at] = "\n\r\x1A"[random() % 3];
      ASSERT_EQ(FindAny(bytes, size, '\n', '\r', '\x1A'),
                scalar::FindAny(bytes, size, '\n', '\r', '\x1A'))
          << size << " at " << at;
      ASSERT_EQ(FindAny(bytes, size, '#', '#', '#'), size);
    }
  }
}

TEST(AsciiRunsTest, WidenAndNarrowMatchTheirPlainTwins) {
  std::mt19937 random(4);
  std::vector<unsigned char> bytes(kLongest + 16);
  std::vector<CharCode> codes(kLongest + 16);
  for (std::size_t align = 0; align < 16; ++align) {
    for (std::size_t size = 0; size <= kLongest; ++size) {
      unsigned char* in = bytes.data() + align;
      CharCode* code_in = codes.data() + align;
      for (std::size_t i = 0; i < size; ++i) {
        in[i] = static_cast<unsigned char>(random() % 128);
        code_in[i] = in[i];
      }
      // A byte, or code, that ends the run at a random place, or none.
      const std::size_t at = random() % (size + 1);
      if (at < size) {
        in[at] = static_cast<unsigned char>(0x80 + random() % 128);
        // Spans 0x80 to 0xFFFF, so it includes codes such as 0x0141 whose low byte alone would
        // pass for ASCII.
        code_in[at] = static_cast<CharCode>(0x80 + random() % 0xFF80);
      }
      // One element more than the input, zeroed in both: comparing whole vectors also shows a
      // store past the end of the run, which the returned lengths would not.
      std::vector<CharCode> wide(size + 1, 0), wide_plain(size + 1, 0);
      ASSERT_EQ(WidenAsciiRun(in, size, wide.data()),
                scalar::WidenAsciiRun(in, size, wide_plain.data()));
      ASSERT_EQ(wide, wide_plain) << size << " at " << at;
      std::vector<unsigned char> narrow(size + 1, 0), narrow_plain(size + 1, 0);
      ASSERT_EQ(NarrowAsciiRun(code_in, size, narrow.data()),
                scalar::NarrowAsciiRun(code_in, size, narrow_plain.data()));
      ASSERT_EQ(narrow, narrow_plain) << size << " at " << at;
    }
  }
}

// Every byte value as the one sought, in texts of every other value, at
// every length to 70 and every alignment.
TEST(AsciiRunsTest, FindAnyMatchesItsPlainTwinForEveryByteValue) {
  std::mt19937 random(5);
  std::string buffer(70 + 16, 'x');
  for (unsigned value = 0; value < 256; ++value) {
    // From 128 up this is negative where char is signed, so the comparison of such bytes is
    // covered too.
    const auto sought = static_cast<char>(value);
    for (std::size_t align = 0; align < 16; ++align) {
      for (std::size_t size = 0; size <= 70; ++size) {
        char* bytes = buffer.data() + align;
        for (std::size_t i = 0; i < size; ++i)
          bytes[i] = static_cast<char>(value + 1 + random() % 255);
        // About one text in four is left without the byte, so that not finding it is tested as
        // well.
        if (size > 0 && random() % 4 != 0)
          bytes[random() % size] = sought;
        ASSERT_EQ(FindAny(bytes, size, sought, sought, sought),
                  scalar::FindAny(bytes, size, sought, sought, sought))
            << value << ", " << size << " at " << align;
      }
    }
  }
}

// Runs of 2 MiB and a little past, of bytes of every value but those that
// end them, ended near the end or not at all, each in a block of its own
// (testing/long_runs.h).
constexpr std::size_t kTwoMiB = std::size_t{2} << 20;

TEST(AsciiRunsTest, FindAnyMatchesItsPlainTwinPastTwoMiB) {
  std::mt19937 random(6);
  std::vector<char> source(kTwoMiB + 64);
  for (char& byte : source) {
    byte = static_cast<char>(random() % 256);
    // Replacing the three sought bytes leaves the source without a hit, so the first search of
    // each block has to run to its end.
    if (byte == '\n' || byte == '\r' || byte == '\x1A')
      byte = 'x';
  }
  for (const auto [size, align] : tests::LongRuns(kTwoMiB, 16)) {
    std::vector<char> block = tests::BlockOf(source, align + size);
    char* bytes = block.data() + align;
    // The order matters, as planted bytes stay in the block: size plants none, and each later
    // place lies before the ones already planted, so it is the new first hit.
    for (const std::size_t at : {size, size - 1, size - 17, size - 40}) {
      if (at < size)
        bytes[at] = "\n\r\x1A"[at % 3];
      ASSERT_EQ(FindAny(bytes, size, '\n', '\r', '\x1A'),
                scalar::FindAny(bytes, size, '\n', '\r', '\x1A'))
          << size << ": " << at << " at " << align;
    }
  }
}

TEST(AsciiRunsTest, WidenAndNarrowMatchTheirPlainTwinsPastTwoMiB) {
  std::mt19937 random(7);
  std::vector<unsigned char> source(kTwoMiB + 64);
  for (unsigned char& byte : source)
    byte = static_cast<unsigned char>(random() % 128);
  const std::vector<CharCode> code_source(source.begin(), source.end());
  // Shared by all rounds without clearing. Both outputs of a pair start as zeros and should get
  // the same stores, so what earlier rounds left past the run is alike in both, and they can be
  // compared whole.
  std::vector<CharCode> wide(source.size()), wide_plain(source.size());
  std::vector<unsigned char> narrow(source.size()), narrow_plain(source.size());
  for (const auto [size, align] : tests::LongRuns(kTwoMiB, 16)) {
    std::vector<unsigned char> bytes = tests::BlockOf(source, align + size);
    std::vector<CharCode> codes = tests::BlockOf(code_source, align + size);
    unsigned char* in = bytes.data() + align;
    CharCode* code_in = codes.data() + align;
    // The unbroken run comes first, since the value planted at size - 9 stays in the block.
    for (const std::size_t at : {size, size - 9}) {
      if (at < size) {
        // Stays within 0x80 to 0xFF whatever the place, so this byte ends the run.
        in[at] = static_cast<unsigned char>(0x80 + at % 128);
        code_in[at] = static_cast<CharCode>(0x80 + random() % 0xFF80);
      }
      ASSERT_EQ(WidenAsciiRun(in, size, wide.data()),
                scalar::WidenAsciiRun(in, size, wide_plain.data()));
      ASSERT_TRUE(tests::SameElements(wide, wide_plain))
          << size << ": " << at << " at " << align;
      ASSERT_EQ(NarrowAsciiRun(code_in, size, narrow.data()),
                scalar::NarrowAsciiRun(code_in, size, narrow_plain.data()));
      ASSERT_TRUE(tests::SameElements(narrow, narrow_plain))
          << size << ": " << at << " at " << align;
    }
  }
}

}  // namespace
}  // namespace frame
