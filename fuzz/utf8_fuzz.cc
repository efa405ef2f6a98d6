// The UTF-8 codec: decoding never fails; what decodes without a replacement
// encodes back to the same bytes; code units survive encoding and decoding
// but for unpaired surrogates; decoding in pieces equals decoding whole.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "frame/code_page.h"

namespace {

// Every call must take a code. EncodePiece fails at one that takes none
// and writes nothing, and UTF-8 writes only for the codes it takes.
std::string Encode(const frame::CodePage& page, frame::TextView text) {
  std::string out;
  char room[64];
  const auto append = [&out](const char* bytes, std::size_t size) {
    out.append(bytes, size);
  };
  if (!frame::EncodePiece(page, text, room, append))
    std::abort();
  return out;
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
    if (frame::IsSurrogatePairAt(want, i)) {
      ++i;
    } else if (frame::IsSurrogate(want[i])) {
      want[i] = 0xFFFD;
    }
  }
  frame::TextLine back;
  page->Decode(Encode(*page, units), back);
  if (back != want)
    std::abort();
  return 0;
}
