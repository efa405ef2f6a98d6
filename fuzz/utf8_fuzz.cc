// The UTF-8 codec: decoding never fails; what decodes without a replacement
// encodes back to the same bytes; code units survive encoding and decoding
// but for unpaired surrogates; decoding in pieces equals decoding whole.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "frame/code_page.h"

namespace {

std::string Encode(const frame::CodePage& page, frame::TextView text) {
  std::string out;
  char room[64];
  while (!text.empty()) {
    const frame::EncodeStep step = page.Encode(text, room);
    if (step.consumed == 0)
      std::abort();
    out.append(room, step.written);
    text.remove_prefix(step.consumed);
  }
  return out;
}

bool IsHigh(frame::CharCode c) {
  return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLow(frame::CharCode c) {
  return c >= 0xDC00 && c <= 0xDFFF;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  static const auto page = frame::MakeUtf8CodePage();
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  frame::TextLine decoded;
  page->Decode(bytes, decoded);
  if (decoded.size() > bytes.size())
    std::abort();
  if (decoded.find(0xFFFD) == frame::TextLine::npos &&
      Encode(*page, decoded) != bytes) {
    std::abort();
  }

  // Split anywhere: the held-back tail keeps the decoding the same.
  const std::size_t cut = size == 0 ? 0 : data[0] % (size + 1);
  std::string held = bytes.substr(0, cut);
  frame::TextLine pieces;
  const std::size_t ready = page->DecodeSome(held, pieces);
  page->Decode(held.substr(ready) + bytes.substr(cut), pieces);
  if (pieces != decoded)
    std::abort();

  // The bytes read as code units, through encoding and back.
  frame::TextLine units;
  for (std::size_t i = 0; i + 1 < size; i += 2) {
    units.push_back(static_cast<frame::CharCode>(data[i] | data[i + 1] << 8));
  }
  frame::TextLine want = units;
  for (std::size_t i = 0; i < want.size(); ++i) {
    if (IsHigh(want[i]) && i + 1 < want.size() && IsLow(want[i + 1])) {
      ++i;
    } else if (IsHigh(want[i]) || IsLow(want[i])) {
      want[i] = 0xFFFD;
    }
  }
  frame::TextLine back;
  page->Decode(Encode(*page, units), back);
  if (back != want)
    std::abort();
  return 0;
}
