#include "frame/code_page_converter.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <cerrno>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace frame {
namespace {

constexpr std::uint32_t kQuestionMark = '?';

// Code points pass to and from the converter as UTF-32LE, read and written
// a byte at a time so that no byte order is assumed.
constexpr const char* kPoints = "UTF-32LE";
constexpr std::size_t kBatch = 256;  // code points converted per call

// NOLINTNEXTLINE(performance-no-int-to-ptr): iconv_open's failure value
const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);
constexpr std::size_t kFailed = static_cast<std::size_t>(-1);

void PutPoint(std::uint32_t point, unsigned char* out) {
  for (int k = 0; k < 4; ++k)
    out[k] = static_cast<unsigned char>(point >> (8 * k));
}

std::uint32_t GetPoint(const unsigned char* in) {
  return static_cast<std::uint32_t>(in[0]) |
         static_cast<std::uint32_t>(in[1]) << 8 |
         static_cast<std::uint32_t>(in[2]) << 16 |
         static_cast<std::uint32_t>(in[3]) << 24;
}

// Appends the code points in `points` (UTF-32LE, `size` bytes) as codes.
void AppendPoints(const unsigned char* points, std::size_t size,
                  TextLine& out) {
  for (std::size_t i = 0; i + 4 <= size; i += 4) {
    const std::uint32_t point = GetPoint(points + i);
    if (point >= 0x10000 && point <= 0x10FFFF) {
      const SurrogatePair pair = SplitIntoSurrogates(point);
      out.push_back(pair.high);
      out.push_back(pair.low);
    } else if (point >= 0x10000 || IsSurrogate(static_cast<CharCode>(point))) {
      out.push_back(kReplacement);
    } else {
      out.push_back(static_cast<CharCode>(point));
    }
  }
}

// How the converter reads some bytes alone, from its start state to the
// end of a line.
struct Reading {
  enum Outcome { kWhole, kUnfinished, kRejected } outcome;
  std::vector<std::uint32_t> points;  // what they read as, when whole
  bool held;  // some came only at the end, held back for what might follow

  bool IsOne(std::uint32_t point) const {
    return outcome == kWhole && points.size() == 1 && points[0] == point;
  }
};

Reading ReadAlone(iconv_t decoder, std::string bytes) {
  unsigned char points[64];
  char* in = bytes.data();
  std::size_t in_left = bytes.size();
  char* o = reinterpret_cast<char*>(points);
  std::size_t o_left = sizeof points;
  Reading reading{Reading::kWhole, {}, false};
  if (iconv(decoder, &in, &in_left, &o, &o_left) == kFailed)
    reading.outcome =
        errno == EILSEQ ? Reading::kRejected : Reading::kUnfinished;
  const std::size_t given = sizeof points - o_left;
  if (iconv(decoder, nullptr, nullptr, &o, &o_left) == kFailed)
    reading.outcome = Reading::kUnfinished;
  iconv(decoder, nullptr, nullptr, nullptr, nullptr);
  const std::size_t ended = sizeof points - o_left;
  reading.held = ended > given;
  if (reading.outcome == Reading::kWhole) {
    for (std::size_t i = 0; i + 4 <= ended; i += 4)
      reading.points.push_back(GetPoint(points + i));
  }
  return reading;
}

std::array<Reading, 256> ReadEachByte(iconv_t decoder) {
  std::array<Reading, 256> readings;
  for (unsigned b = 0; b < 256; ++b)
    readings[b] = ReadAlone(decoder, std::string(1, static_cast<char>(b)));
  return readings;
}

// The most code points one byte reads as (TSCII's up to four).
std::size_t MostPointsPerByte(const std::array<Reading, 256>& bytes) {
  std::size_t most = 1;
  for (const Reading& reading : bytes)
    most = std::max(most, reading.points.size());
  return most;
}

// The bytes `point` encodes to alone, ended; nothing when the codeset
// lacks it.
std::optional<std::string> EncodeAlone(iconv_t encoder, std::uint32_t point) {
  unsigned char in_bytes[4];
  PutPoint(point, in_bytes);
  char* in = reinterpret_cast<char*>(in_bytes);
  std::size_t in_left = sizeof in_bytes;
  char bytes[64];
  char* o = bytes;
  std::size_t o_left = sizeof bytes;
  const bool whole = iconv(encoder, &in, &in_left, &o, &o_left) != kFailed &&
                     iconv(encoder, nullptr, nullptr, &o, &o_left) != kFailed;
  iconv(encoder, nullptr, nullptr, nullptr, nullptr);
  if (!whole)
    return std::nullopt;
  return std::string(bytes, sizeof bytes - o_left);
}

// Where a codeset's converter reads a byte below 128 as some other code
// (TCVN5712-1's 01 as U+00DA, SHIFT_JIS's 5C as U+00A5), the byte that
// stands alone is read as its own code and that code written as the byte,
// as in every other code page. The codes the converter gave for those bytes
// then need other bytes, where the codeset has some, or are written as '?'.
struct AsciiMending {
  std::bitset<128> own_bytes;  // read as their own codes, not converted
  std::bitset<128> own_codes;  // written as their own bytes
  // The codes that lost their byte, each with the bytes written for it.
  std::vector<std::pair<CharCode, std::string>> moved;

  bool Needed() const { return own_bytes.any() || own_codes.any(); }
};

AsciiMending FindAsciiMending(const std::array<Reading, 256>& bytes,
                              iconv_t decoder, iconv_t encoder) {
  AsciiMending mending;
  std::vector<CharCode> lost;
  for (unsigned b = 0; b < 128; ++b) {
    // A byte that starts a longer sequence, or a shift, is left to the
    // converter; one it reads as another code, or rejects, is not.
    const Reading& reading = bytes[b];
    if (reading.outcome != Reading::kUnfinished && !reading.IsOne(b)) {
      mending.own_bytes.set(b);
      if (reading.points.size() == 1 && reading.points[0] < 0x10000)
        lost.push_back(static_cast<CharCode>(reading.points[0]));
    }
    const auto encoded = EncodeAlone(encoder, b);
    if (!encoded || *encoded != std::string(1, static_cast<char>(b)))
      mending.own_codes.set(b);
  }
  // A lost code may still be written as a letter and a combining mark that
  // the converter reads back as it (TCVN5712-1's U + acute for U+00DA).
  std::vector<char> marks;
  for (unsigned b = 128; b < 256 && !lost.empty(); ++b) {
    const Reading& reading = bytes[b];
    if (reading.outcome == Reading::kWhole && reading.points.size() == 1 &&
        reading.points[0] >= 0x300 && reading.points[0] <= 0x36F)
      marks.push_back(static_cast<char>(b));
  }
  for (const CharCode code : lost) {
    const auto encoded = EncodeAlone(encoder, code);
    if (encoded &&
        (encoded->size() != 1 ||
         !mending.own_bytes[static_cast<unsigned char>((*encoded)[0])]))
      continue;  // its bytes are not among those that changed
    std::string written = "?";
    for (unsigned base = 0; base < 256 && written == "?"; ++base) {
      if (base < 128 && mending.own_bytes[base])
        continue;
      for (const char mark : marks) {
        const std::string pair = {static_cast<char>(base), mark};
        if (ReadAlone(decoder, pair).IsOne(code)) {
          written = pair;
          break;
        }
      }
    }
    mending.moved.emplace_back(code, written);
  }
  return mending;
}

// The converters hold the state of the line being decoded and of the piece
// being encoded; iconv takes them by value, so the page's methods stay const.
class ConverterCodePage final : public CodePage {
 public:
  ConverterCodePage(iconv_t decoder, iconv_t encoder,
                    const std::array<Reading, 256>& bytes)
      : decoder_(decoder),
        encoder_(encoder),
        mending_(FindAsciiMending(bytes, decoder, encoder)),
        mended_(mending_.Needed()),
        slice_bytes_((kBatch - 2) / MostPointsPerByte(bytes)) {
    for (unsigned c = 0; c < 128; ++c)
      own_written_[c] = mending_.own_codes[c];
    for (const auto& moved : mending_.moved)
      own_written_[moved.first] = true;
  }
  ~ConverterCodePage() override {
    iconv_close(decoder_);
    iconv_close(encoder_);
  }
  ConverterCodePage(const ConverterCodePage&) = delete;
  ConverterCodePage& operator=(const ConverterCodePage&) = delete;

  std::size_t DecodeSome(std::string_view bytes, TextLine& out) const override {
    return Convert(bytes, out, false);
  }

  void Decode(std::string_view bytes, TextLine& out) const override {
    Convert(bytes, out, true);
  }

  // A sequence cut short by a line break may come out as more than one
  // replacement code, or take the break into a character.
  bool SplitsAtLineBreaks() const override { return false; }

  EncodeStep Encode(TextView text, std::span<char> out) const override {
    char* o = out.data();
    std::size_t o_left = out.size();
    std::size_t consumed = 0;
    while (consumed < text.size()) {
      if (mended_ && own_written_[text[consumed]]) {
        if (!PutMended(text[consumed], o, o_left))
          break;
        ++consumed;
        continue;
      }
      // A batch of code points, with how many codes each stands for.
      unsigned char points[4 * kBatch];
      unsigned char widths[kBatch];
      std::size_t count = 0, i = consumed;
      for (; count < kBatch && i < text.size(); ++count) {
        const CharCode c = text[i];
        if (mended_ && own_written_[c])
          break;
        std::uint32_t point = c;
        widths[count] = 1;
        if (IsSurrogatePairAt(text, i)) {
          point = JoinSurrogates(c, text[i + 1]);
          widths[count] = 2;
        } else if (IsSurrogate(c)) {
          point = kQuestionMark;
        }
        PutPoint(point, points + 4 * count);
        i += widths[count];
      }
      char* in = reinterpret_cast<char*>(points);
      std::size_t in_left = 4 * count;
      bool out_of_room = false;
      while (in_left > 0 && !out_of_room) {
        if (iconv(encoder_, &in, &in_left, &o, &o_left) != kFailed)
          break;
        if (errno == E2BIG) {
          out_of_room = true;
        } else {
          // A code the codeset lacks: '?' in its place, written in the
          // converter's present state.
          unsigned char mark[4];
          PutPoint(kQuestionMark, mark);
          char* mark_in = reinterpret_cast<char*>(mark);
          std::size_t mark_left = sizeof mark;
          if (iconv(encoder_, &mark_in, &mark_left, &o, &o_left) == kFailed)
            out_of_room = true;
          else {
            in += 4;
            in_left -= 4;
          }
        }
      }
      const auto taken =
          static_cast<std::size_t>(in - reinterpret_cast<char*>(points)) / 4;
      for (std::size_t k = 0; k < taken; ++k)
        consumed += widths[k];
      if (out_of_room)
        break;
    }
    return {consumed, out.size() - o_left};
  }

  std::size_t EndPiece(std::span<char> out) const override {
    char* o = out.data();
    std::size_t o_left = out.size();
    if (iconv(encoder_, nullptr, nullptr, &o, &o_left) == kFailed)
      iconv(encoder_, nullptr, nullptr, nullptr, nullptr);
    return out.size() - o_left;
  }

 private:
  // Writes a code that the mending moved: the converter's state ended
  // first, so that the bytes stand alone. False when there is no room.
  bool PutMended(CharCode code, char*& o, std::size_t& o_left) const {
    std::string_view bytes = "?";
    char own = static_cast<char>(code);
    if (code < 128) {
      bytes = std::string_view(&own, 1);
    } else {
      for (const auto& moved : mending_.moved) {
        if (moved.first == code)
          bytes = moved.second;
      }
    }
    // Without room to end the state nothing changes; once it is ended, its
    // bytes stay written and the code's follow in the next call.
    if (iconv(encoder_, nullptr, nullptr, &o, &o_left) == kFailed ||
        o_left < bytes.size())
      return false;
    std::copy(bytes.begin(), bytes.end(), o);
    o += bytes.size();
    o_left -= bytes.size();
    return true;
  }

  // Appends what the decoder holds back and clears its state.
  void EndDecoding(TextLine& out) const {
    unsigned char points[4 * kBatch];
    for (;;) {
      char* o = reinterpret_cast<char*>(points);
      std::size_t o_left = sizeof points;
      const bool failed =
          iconv(decoder_, nullptr, nullptr, &o, &o_left) == kFailed;
      AppendPoints(points, sizeof points - o_left, out);
      if (!failed || errno != E2BIG)
        break;
    }
    iconv(decoder_, nullptr, nullptr, nullptr, nullptr);
  }

  // Decodes `bytes` onto `out`; at the end of the line, what the converter
  // holds is written and its state cleared. Returns the bytes taken.
  std::size_t Convert(std::string_view bytes, TextLine& out,
                      bool ends_line) const {
    // iconv's signature asks for a mutable input; it never writes to it.
    char* in = const_cast<char*>(bytes.data());
    std::size_t in_left = bytes.size();
    unsigned char points[4 * kBatch];
    bool cut_short = false;
    // Mended bytes before this are trail bytes of a sequence: the converter
    // takes them.
    const char* trail_end = in;
    while (in_left > 0) {
      // What the converter holds takes no more than two code points, so
      // this much input always fits: some converters (EUC-JISX0213,
      // SHIFT_JISX0213) repeat a held code point without end once they
      // have run out of room, and TSCII loses a byte's later ones.
      std::size_t slice = std::min(in_left, slice_bytes_);
      bool before_own_byte = false;
      if (mended_) {
        std::size_t k =
            trail_end > in ? static_cast<std::size_t>(trail_end - in) : 0;
        for (; k < slice; ++k) {
          if (IsOwnByte(in[k]))
            break;
        }
        if (k == 0) {  // a mended byte standing alone
          EndDecoding(out);
          out.push_back(static_cast<CharCode>(*in));
          ++in;
          --in_left;
          continue;
        }
        before_own_byte = k < slice;
        slice = k;
      }
      const std::size_t after = in_left - slice;
      char* o = reinterpret_cast<char*>(points);
      std::size_t o_left = sizeof points;
      const bool failed = iconv(decoder_, &in, &slice, &o, &o_left) == kFailed;
      const int error = failed ? errno : 0;
      in_left = slice + after;
      AppendPoints(points, sizeof points - o_left, out);
      if (error == EILSEQ) {
        out.push_back(kReplacement);
        ++in;
        --in_left;
        trail_end = in;  // what follows starts afresh
      } else if (error == EINVAL && before_own_byte) {
        // The sequence left unfinished goes on with the mended byte.
        trail_end = in + slice + 1;
      } else if (error == EINVAL && after == 0) {
        cut_short = true;  // a sequence still waiting for bytes
        break;
      }
    }
    if (!ends_line)
      return bytes.size() - in_left;
    EndDecoding(out);
    if (cut_short)
      out.push_back(kReplacement);
    return bytes.size();
  }

  bool IsOwnByte(char byte) const {
    const auto b = static_cast<unsigned char>(byte);
    return b < 128 && mending_.own_bytes[b];
  }

  const iconv_t decoder_;
  const iconv_t encoder_;
  const AsciiMending mending_;
  const bool mended_;
  const std::size_t slice_bytes_;   // decoded in one call
  std::bitset<65536> own_written_;  // codes PutMended writes
};

}  // namespace

std::unique_ptr<CodePage> MakeConverterCodePage(const char* codeset) {
  const iconv_t decoder = iconv_open(kPoints, codeset);
  if (decoder == kNoConverter)
    return nullptr;
  const iconv_t encoder = iconv_open(codeset, kPoints);
  if (encoder == kNoConverter) {
    iconv_close(decoder);
    return nullptr;
  }
  return std::make_unique<ConverterCodePage>(decoder, encoder,
                                             ReadEachByte(decoder));
}

bool ReadsEachByteAsOneCode(const char* codeset) {
  const iconv_t decoder = iconv_open(kPoints, codeset);
  if (decoder == kNoConverter)
    return true;
  // A byte that starts a longer sequence (ISO 6937's accents), reads as
  // several codes (TSCII), or is held back to see what follows (CP1258's
  // letters, which a table would lose) needs the converter.
  bool one_each = true;
  for (unsigned b = 128; b < 256 && one_each; ++b) {
    const Reading reading =
        ReadAlone(decoder, std::string(1, static_cast<char>(b)));
    one_each = reading.outcome != Reading::kUnfinished &&
               reading.points.size() <= 1 && !reading.held;
  }
  iconv_close(decoder);
  return one_each;
}

}  // namespace frame
