// A line of pieces that are all ASCII, written straight into bytes at a
// place with room for them: numbers in decimal, texts narrowed from codes,
// CR LF at the end. Inline, so that a line costs no call per piece; where
// the bytes go is the caller's.

#ifndef FRAME_ASCII_LINE_H_
#define FRAME_ASCII_LINE_H_

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "frame/ascii_runs.h"
#include "frame/text.h"

namespace frame::internal {

// The digit pairs 00 to 99, each as two bytes in the order they are
// written.
inline constexpr auto kDigitPairs = [] {
  std::array<std::uint16_t, 100> pairs{};
  for (unsigned i = 0; i < 100; ++i) {
    const unsigned first = '0' + i / 10, second = '0' + i % 10;
    pairs[i] = static_cast<std::uint16_t>(
        std::endian::native == std::endian::little ? first | second << 8
                                                   : first << 8 | second);
  }
  return pairs;
}();

// The eight digits of `value` (below 10^8), zeros in front, as eight bytes
// in the order they are written: four pairs, worked out side by side.
inline std::uint64_t EightDigits(std::uint32_t value) {
  const std::uint32_t high = value / 10000, low = value % 10000;
  const std::uint64_t pairs[] = {
      kDigitPairs[high / 100], kDigitPairs[high % 100], kDigitPairs[low / 100],
      kDigitPairs[low % 100]};
  if constexpr (std::endian::native == std::endian::little) {
    return pairs[0] | pairs[1] << 16 | pairs[2] << 32 | pairs[3] << 48;
  } else {
    return pairs[0] << 48 | pairs[1] << 32 | pairs[2] << 16 | pairs[3];
  }
}

inline std::size_t DigitCount(std::uint32_t magnitude) {
  static constexpr std::uint32_t kPowers[] = {
      1,      10,      100,      1000,      10000,
      100000, 1000000, 10000000, 100000000, 1000000000};
  // Powers of ten are even from 10 up, so setting the low bit keeps every
  // comparison and makes 0 count as one digit.
  const std::uint32_t odd = magnitude | 1;
  const auto estimate =  // the digit count less one, or one less than that
      static_cast<std::size_t>(std::bit_width(odd) * 1233 >> 12);
  return estimate + (odd >= kPowers[estimate]);
}

inline std::uint64_t Magnitude(std::int64_t number) {
  // Counted in the unsigned range, so the most negative value has no
  // positive twin to overflow into.
  return number < 0 ? 0u - static_cast<std::uint64_t>(number)
                    : static_cast<std::uint64_t>(number);
}

// Puts the last `count` of the eight digits of `value` (below 10^8) at
// `out`, which has room for eight bytes; returns the end of them.
inline char* PutDigits(std::uint32_t value, std::size_t count, char* out) {
  // Eight bytes go in; the zeros in front are shifted out first.
  std::uint64_t digits = EightDigits(value);
  const auto zeros = static_cast<unsigned>(8 * (8 - count));
  if constexpr (std::endian::native == std::endian::little) {
    digits >>= zeros;
  } else {
    digits <<= zeros;
  }
  std::memcpy(out, &digits, 8);
  return out + count;
}

// Writes `number` in decimal at `out`, where there is room for the
// longest; returns the bytes written.
inline std::size_t WriteNumber(std::int64_t number, char* out) {
  std::uint64_t magnitude = Magnitude(number);
  char* p = out;
  if (number < 0)
    *p++ = '-';
  constexpr std::uint64_t kEight = 100000000;  // 10^8: eight digits
  if (magnitude < kEight) {
    const auto low = static_cast<std::uint32_t>(magnitude);
    p = PutDigits(low, DigitCount(low), p);
    return static_cast<std::size_t>(p - out);
  }
  // Up to nineteen digits: groups of eight after the first few.
  const auto low = static_cast<std::uint32_t>(magnitude % kEight);
  magnitude /= kEight;
  if (magnitude >= kEight) {
    const auto front = static_cast<std::uint32_t>(magnitude / kEight);
    p = PutDigits(front, DigitCount(front), p);
    p = PutDigits(static_cast<std::uint32_t>(magnitude % kEight), 8, p);
  } else {
    const auto middle = static_cast<std::uint32_t>(magnitude);
    p = PutDigits(middle, DigitCount(middle), p);
  }
  p = PutDigits(low, 8, p);
  return static_cast<std::size_t>(p - out);
}

// A sign and nineteen digits; WriteNumber's eight-byte stores stay within
// them.
inline constexpr std::size_t kLongestNumber = 20;

// The digits of the last number a numbered list wrote, so that the next
// one up only has its last digit raised. Held by the list that counts, not
// here: this is only its type.
struct LastNumber {
  std::uint32_t value = 0;
  std::uint64_t digits = 0;  // as they were written, at most eight
  std::size_t count = 0;     // 0 for none
};

// WriteNumber, from `last` where `number` is one above it with no carry,
// and noting `number` in `last` for the next.
inline std::size_t WriteNumber(std::int64_t number, char* out,
                               LastNumber& last) {
  if (last.count != 0 &&
      static_cast<std::uint64_t>(number) == std::uint64_t{last.value} + 1) {
    // Where the last digit sits in the eight bytes.
    const auto last_digit = static_cast<unsigned>(
        8 * (std::endian::native == std::endian::little ? last.count - 1
                                                        : 8 - last.count));
    if ((last.digits >> last_digit & 0xFF) != '9') {
      last.value += 1;
      last.digits += std::uint64_t{1} << last_digit;
      std::memcpy(out, &last.digits, 8);
      return last.count;
    }
  }
  const std::size_t count = WriteNumber(number, out);
  last.count = 0;
  if (number >= 0 && count <= 8) {
    last.value = static_cast<std::uint32_t>(number);
    last.digits = 0;
    std::memcpy(&last.digits, out, count);
    last.count = count;
  }
  return count;
}

// Every line ends with these two bytes.
inline char* PutLineBreak(char* out) {
  out[0] = '\r';
  out[1] = '\n';
  return out + 2;
}

// The pieces of a line: for each kind, the most bytes it can take, and
// the putting, which notes in `ascii` whether every code was below 128.
inline std::size_t MostBytes(std::int64_t) {
  return kLongestNumber;
}
inline std::size_t MostBytes(CharCode) {
  return 1;
}
inline std::size_t MostBytes(TextView text) {
  return text.size();
}
inline char* PutPiece(std::int64_t number, char* out, bool&) {
  return out + WriteNumber(number, out);
}
// A 32-bit number, as a literal is, is written as its 64-bit value.
inline std::size_t MostBytes(std::int32_t) {
  return kLongestNumber;
}
inline char* PutPiece(std::int32_t number, char* out, bool& ascii) {
  return PutPiece(std::int64_t{number}, out, ascii);
}
inline char* PutPiece(CharCode code, char* out, bool& ascii) {
  ascii &= code < 0x80;
  *out = static_cast<char>(code);
  return out + 1;
}
inline char* PutPiece(TextView text, char* out, bool& ascii) {
  ascii &= NarrowAsciiRun(text.data(), text.size(),
                          reinterpret_cast<unsigned char*>(out)) == text.size();
  return out + text.size();
}
// A literal: short, and its codes known where the line is written.
template <std::size_t size>
std::size_t MostBytes(const CharCode (&)[size]) {
  return size;
}
template <std::size_t size>
char* PutPiece(const CharCode (&literal)[size], char* out, bool& ascii) {
  for (std::size_t i = 0; i < size && literal[i] != 0; ++i)
    out = PutPiece(literal[i], out, ascii);
  return out;
}

// The most bytes a line of `pieces` and its line break can take.
template <typename... Pieces>
std::size_t MostLineBytes(const Pieces&... pieces) {
  return (MostBytes(pieces) + ... + 2);
}

// Puts the line of `pieces` and CR LF at `out`, where MostLineBytes fit;
// returns the end of the line, or nullptr when a code was not ASCII (the
// bytes put are then no line).
template <typename... Pieces>
char* PutAsciiLine(char* out, const Pieces&... pieces) {
  bool ascii = true;
  ((out = PutPiece(pieces, out, ascii)), ...);
  return ascii ? PutLineBreak(out) : nullptr;
}

}  // namespace frame::internal

#endif  // FRAME_ASCII_LINE_H_
