/*
 * Converts between bytes and UTF-16 codes in two ways: by a hand-written UTF-8 codec, and by a
 * pair of tables for codesets of one byte per code. The UTF-8 page takes ASCII in bulk runs and
 * handles single sequences where a run stops; the table page uses such a run only to start
 * encoding. Neither page changes after construction, so nothing is held between calls: input a
 * call did not take has to come again at the front of the next one.
 */
#include "frame/code_page.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "frame/ascii_runs.h"

namespace frame {
namespace {

// The sequence length and the range of the second byte for a lead byte, or
// length 0 for a byte that starts no well-formed sequence.
struct LeadByte {
  // The bounds apply to the second byte alone; later bytes of a sequence may be anything from 80
  // to BF.
  int continuations;
  unsigned char low, high;
};

// The narrowed second-byte ranges shut out overlong forms (E0, F0), surrogates (ED) and points
// above U+10FFFF (F4). ASCII, stray continuations, C0, C1 and F5 upward all get length 0.
LeadByte ClassifyLead(unsigned char b) {
  if (b >= 0xC2 && b <= 0xDF)
    return {1, 0x80, 0xBF};
  if (b == 0xE0)
    return {2, 0xA0, 0xBF};
  // Has to be tested before the E1 to EF range, which contains ED too.
  if (b == 0xED)
    return {2, 0x80, 0x9F};
  if (b >= 0xE1 && b <= 0xEF)
    return {2, 0x80, 0xBF};
  if (b == 0xF0)
    return {3, 0x90, 0xBF};
  if (b >= 0xF1 && b <= 0xF3)
    return {3, 0x80, 0xBF};
  if (b == 0xF4)
    return {3, 0x80, 0x8F};
  return {0, 0, 0};
}

class Utf8CodePage final : public CodePage {
 public:
  void Decode(std::string_view bytes, TextLine& out) const override {
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    CharCode* o = out.AppendUninitialized(n);  // never more codes than bytes
    std::size_t i = 0;
    while (i < n) {
      const std::size_t run = WidenAsciiRun(in + i, n - i, o);
      o += run;
      i += run;
      if (i == n)
        break;
      const unsigned char b = in[i];  // 0x80 or above: the run ends before it
      const LeadByte lead = ClassifyLead(b);
      if (lead.continuations == 0) {
        *o++ = kReplacement;
        ++i;
        continue;
      }
      // The shift leaves the lead's payload bits: 1F, 0F or 07 for one, two or three
      // continuations. E2 82 AC starts as 2, becomes 82 and ends as 20AC.
      std::uint32_t point = b & (0x3Fu >> lead.continuations);
      unsigned char low = lead.low, high = lead.high;
      std::size_t j = i + 1;
      int got = 0;
      while (got < lead.continuations && j < n && in[j] >= low &&
             in[j] <= high) {
        point = (point << 6) | (in[j] & 0x3Fu);
        low = 0x80;
        high = 0xBF;
        ++j;
        ++got;
      }
      // The byte that broke the sequence is not consumed, since it may start another: E2 82 41
      // gives one U+FFFD and then 'A'.
      i = j;
      if (got < lead.continuations) {
        *o++ = kReplacement;
      } else if (point >= 0x10000) {
        const SurrogatePair pair = SplitIntoSurrogates(point);
        *o++ = pair.high;
        *o++ = pair.low;
      } else {
        *o++ = static_cast<CharCode>(point);
      }
    }
    // Cuts off the part of the reserved room that multibyte sequences left unused.
    out.resize(static_cast<std::size_t>(o - out.data()));
  }

  std::size_t DecodeSome(std::string_view bytes, TextLine& out) const override {
    const std::size_t ready = CompletePrefix(bytes);
    Decode(bytes.substr(0, ready), out);
    return ready;
  }

  // CR and LF are no continuation bytes, so either ends an open sequence with one U+FFFD, just as
  // the end of the line does.
  bool SplitsAtLineBreaks() const override { return true; }
  bool AsciiStandsAlone() const override { return true; }

  EncodeStep Encode(TextView text, std::span<char> out) const override {
    const CharCode* in = text.data();
    const std::size_t n = text.size();
    const std::size_t room = out.size();
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    std::size_t i = 0, w = 0;
    while (i < n) {
      // Bounded by the text left and the room left, so the run can overrun neither.
      const std::size_t run =
          NarrowAsciiRun(in + i, std::min(n - i, room - w), o + w);
      i += run;
      w += run;
      if (i == n)
        break;
      const CharCode c = in[i];
      // A code below 0x80 ends the run only where the room does.
      if (c < 0x80 || room - w < 4)
        break;
      std::uint32_t point = c;
      std::size_t taken = 1;
      // Tested before the lone surrogate case, which would otherwise match the first half of a
      // valid pair.
      if (IsSurrogatePairAt(text, i)) {
        point = JoinSurrogates(c, in[i + 1]);
        taken = 2;
      } else if (IsSurrogate(c)) {
        point = kReplacement;
      }
      if (point < 0x800) {
        o[w++] = static_cast<unsigned char>(0xC0 | (point >> 6));
      } else if (point < 0x10000) {
        o[w++] = static_cast<unsigned char>(0xE0 | (point >> 12));
        o[w++] = static_cast<unsigned char>(0x80 | ((point >> 6) & 0x3F));
      } else {
        o[w++] = static_cast<unsigned char>(0xF0 | (point >> 18));
        o[w++] = static_cast<unsigned char>(0x80 | ((point >> 12) & 0x3F));
        o[w++] = static_cast<unsigned char>(0x80 | ((point >> 6) & 0x3F));
      }
      // The last byte has the same form in all three lengths. U+20AC gives E2, 82 and here AC.
      o[w++] = static_cast<unsigned char>(0x80 | (point & 0x3F));
      i += taken;
    }
    return {i, w};
  }

 private:
  // The length of the longest start of `bytes` that no later byte can
  // change the decoding of: all but an unfinished, so far valid, sequence.
  static std::size_t CompletePrefix(std::string_view bytes) {
    const std::size_t n = bytes.size();
    // An unfinished sequence has at most three bytes, so looking further back is pointless.
    for (std::size_t back = 1; back <= 3 && back <= n; ++back) {
      const auto b = static_cast<unsigned char>(bytes[n - back]);
      if (b >= 0x80 && b <= 0xBF)
        continue;  // a continuation: look further
      const LeadByte lead = ClassifyLead(b);
      // True when the sequence is already complete, or the byte starts none. E2 82 has two bytes
      // with two continuations due, so it goes on to the check below; E2 82 AC does not.
      if (lead.continuations < static_cast<int>(back))
        return n;
      // The tail is unfinished; keep it if what is there is still valid.
      unsigned char low = lead.low, high = lead.high;
      for (std::size_t k = n - back + 1; k < n; ++k) {
        const auto c = static_cast<unsigned char>(bytes[k]);
        // Already ill-formed, as in E0 80, so no later byte can mend it and waiting would gain
        // nothing.
        if (c < low || c > high)
          return n;
        low = 0x80;
        high = 0xBF;
      }
      return n - back;
    }
    // Reached for empty input or a tail of continuations only, where nothing is left to wait for.
    return n;
  }
};

// A single-byte code page: one code per byte, and a reverse table over all
// 65536 codes for encoding.
class SingleByteCodePage final : public CodePage {
 public:
  explicit SingleByteCodePage(const std::array<CharCode, 256>& codes)
      : decode_(codes), encode_(65536, 0) {
    for (int b = 0; b < 256; ++b) {
      // Entries of the given table below 128 are ignored, which keeps ASCII one to one.
      const CharCode code = b < 128 ? static_cast<CharCode>(b)
                                    : codes[static_cast<std::size_t>(b)];
      decode_[static_cast<std::size_t>(b)] = code;
      // Where several bytes share a code, the lowest wins, so ASCII codes keep their own bytes.
      // Byte 0 is left out because 0 marks an empty entry, and U+FFFD because it stands for
      // undefined bytes.
      if (code != kReplacement && b != 0 && encode_[code] == 0) {
        encode_[code] = static_cast<unsigned char>(b);
      }
    }
  }

  void Decode(std::string_view bytes, TextLine& out) const override {
    CharCode* o = out.AppendUninitialized(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      o[i] = decode_[static_cast<unsigned char>(bytes[i])];
    }
  }

  std::size_t DecodeSome(std::string_view bytes, TextLine& out) const override {
    Decode(bytes, out);
    return bytes.size();
  }

  bool SplitsAtLineBreaks() const override { return true; }
  bool AsciiStandsAlone() const override { return true; }

  EncodeStep Encode(TextView text, std::span<char> out) const override {
    // Each code becomes exactly one byte, so the shorter of text and room settles both counts
    // returned.
    const std::size_t n = std::min(text.size(), out.size());
    for (std::size_t i = NarrowAsciiRun(
             text.data(), n, reinterpret_cast<unsigned char*>(out.data()));
         i < n; ++i) {
      const CharCode c = text[i];
      const unsigned char b = encode_[c];
      // An entry of 0 means "no byte" except for code 0 itself, which is written as byte 0.
      out[i] = static_cast<char>(b != 0 || c == 0 ? b : '?');
    }
    return {n, n};
  }

 private:
  std::array<CharCode, 256> decode_;
  std::vector<unsigned char> encode_;  // 0 where a code has no byte
};

}  // namespace

std::unique_ptr<CodePage> MakeUtf8CodePage() {
  return std::make_unique<Utf8CodePage>();
}

// The page copies the table, so the caller's array need not outlive this call.
std::unique_ptr<CodePage> MakeSingleByteCodePage(
    const std::array<CharCode, 256>& codes) {
  return std::make_unique<SingleByteCodePage>(codes);
}

}  // namespace frame
