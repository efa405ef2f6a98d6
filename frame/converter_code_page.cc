#include "frame/converter_code_page.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

namespace frame {
namespace {

constexpr std::uint32_t kQuestionMark = '?';

// Code points pass to and from the converter as UTF-32LE, read and written
// a byte at a time so that no byte order is assumed.
constexpr const char* kPoints = "UTF-32LE";
constexpr std::size_t kBatch = 256;  // code points converted per call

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
      out.push_back(static_cast<CharCode>(0xD800 + ((point - 0x10000) >> 10)));
      out.push_back(
          static_cast<CharCode>(0xDC00 + ((point - 0x10000) & 0x3FF)));
    } else if (point >= 0x10000 ||
               IsHighSurrogate(static_cast<CharCode>(point)) ||
               IsLowSurrogate(static_cast<CharCode>(point))) {
      out.push_back(kReplacement);
    } else {
      out.push_back(static_cast<CharCode>(point));
    }
  }
}

// The converters hold the state of the line being decoded and of the piece
// being encoded; iconv takes them by value, so the page's methods stay const.
class ConverterCodePage final : public CodePage {
 public:
  ConverterCodePage(iconv_t decoder, iconv_t encoder)
      : decoder_(decoder), encoder_(encoder) {}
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
      // A batch of code points, with how many codes each stands for.
      unsigned char points[4 * kBatch];
      unsigned char widths[kBatch];
      std::size_t count = 0, i = consumed;
      for (; count < kBatch && i < text.size(); ++count) {
        const CharCode c = text[i];
        std::uint32_t point = c;
        widths[count] = 1;
        if (IsHighSurrogate(c) && i + 1 < text.size() &&
            IsLowSurrogate(text[i + 1])) {
          point = 0x10000 + ((point - 0xD800) << 10) + (text[i + 1] - 0xDC00u);
          widths[count] = 2;
        } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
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
  // Decodes `bytes` onto `out`; at the end of the line, what the converter
  // holds is written and its state cleared. Returns the bytes taken.
  std::size_t Convert(std::string_view bytes, TextLine& out,
                      bool ends_line) const {
    // iconv's signature asks for a mutable input; it never writes to it.
    char* in = const_cast<char*>(bytes.data());
    std::size_t in_left = bytes.size();
    unsigned char points[4 * kBatch];
    bool cut_short = false;
    while (in_left > 0) {
      // No byte gives more than one code point, nor does what the converter
      // holds take more than two, so this much input always fits: some
      // converters (EUC-JISX0213, SHIFT_JISX0213) repeat a held code point
      // without end once they have run out of room.
      std::size_t slice = std::min(in_left, kBatch - 2);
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
      } else if (error == EINVAL && after == 0) {
        cut_short = true;  // a sequence still waiting for bytes
        break;
      }
    }
    if (!ends_line)
      return bytes.size() - in_left;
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
    if (cut_short)
      out.push_back(kReplacement);
    return bytes.size();
  }

  const iconv_t decoder_;
  const iconv_t encoder_;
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
  return std::make_unique<ConverterCodePage>(decoder, encoder);
}

}  // namespace frame
