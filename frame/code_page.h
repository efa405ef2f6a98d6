// The byte code page between console bytes and codes: UTF-8, a single-byte
// table, or the C library's converter for other multibyte codesets.

#ifndef FRAME_CODE_PAGE_H_
#define FRAME_CODE_PAGE_H_

#include <array>
#include <cstddef>
#include <memory>
#include <span>
#include <string_view>

#include "frame/text.h"

namespace frame {

// What one call of CodePage::Encode did.
struct EncodeStep {
  std::size_t consumed;  // codes taken from the text
  std::size_t written;   // bytes put into the output
};

// Neither direction ever fails: undefined bytes decode to U+FFFD and codes
// the page cannot represent encode to its replacement. Bytes and codes 0 to
// 127 map to each other one to one.
//
// A page may be stateful, like a converter that holds a character back to
// see whether a combining mark follows: text goes through it a unit at a
// time (a line in, a piece out), in calls that a closing call ends, and
// one unit is finished before the next begins.
class CodePage {
 public:
  // Room that guarantees Encode takes at least one code, and room enough
  // for what EndPiece writes.
  static constexpr std::size_t kMaxBytesPerCode = 32;

  virtual ~CodePage() = default;

  // Decodes `bytes` that more bytes of the same line follow, onto `out`,
  // and returns how many of them it took: the rest, a sequence not yet
  // complete, comes again at the front of the next call.
  virtual std::size_t DecodeSome(std::string_view bytes,
                                 TextLine& out) const = 0;

  // Decodes `bytes`, the rest of a line, onto `out` and ends the line: a
  // sequence cut short by its end decodes to U+FFFD.
  virtual void Decode(std::string_view bytes, TextLine& out) const = 0;

  // Whether decoding bytes that hold CR LF gives what decoding the pieces
  // between them apart gives, with CR LF between: whether a line break ends
  // any sequence it falls into as the end of the line would, so that Decode
  // may take several lines at once.
  virtual bool SplitsAtLineBreaks() const = 0;

  // Whether every byte below 128 is that code wherever it stands, both
  // ways, and the page holds nothing back across it: a run of such bytes
  // may then go from input to output as bytes, never decoded. Not so where
  // a byte below 128 may end a two-byte character, or for a converter.
  virtual bool AsciiStandsAlone() const { return false; }

  // Encodes as many whole codes of `text` as fit into `out`; a surrogate
  // pair is taken whole or not at all. A call that does not take every
  // code is followed by one with the rest of the same piece.
  virtual EncodeStep Encode(TextView text, std::span<char> out) const = 0;

  // Ends the piece that the Encode calls before it gave, writing into
  // `out`, which holds kMaxBytesPerCode bytes, whatever the page still
  // holds back; returns how many bytes that is.
  virtual std::size_t EndPiece(std::span<char> out) const {
    static_cast<void>(out);
    return 0;
  }
};

// Encodes the piece `text` whole and ends it, as Encode calls into `room`
// and then EndPiece, handing the bytes of each call to `put(const char*
// bytes, std::size_t size)`. Returns false, having ended the piece all the
// same, when a call took no code and wrote no byte: `room` cannot hold the
// next code.
template <typename Put>
bool EncodePiece(const CodePage& page, TextView text, std::span<char> room,
                 Put&& put) {
  bool whole = true;
  while (!text.empty()) {
    const EncodeStep step = page.Encode(text, room);
    if (step.consumed == 0 && step.written == 0) {
      whole = false;
      break;
    }
    put(room.data(), step.written);
    text.remove_prefix(step.consumed);
  }
  char held[CodePage::kMaxBytesPerCode];
  put(held, page.EndPiece(held));
  return whole;
}

// What a byte that stands for no code decodes to.
inline constexpr CharCode kReplacement = 0xFFFD;

// UTF-8 with each maximal ill-formed subpart decoded to one U+FFFD, and an
// unpaired surrogate encoded as U+FFFD.
std::unique_ptr<CodePage> MakeUtf8CodePage();

// A single-byte page: byte b >= 128 decodes to codes[b] (kReplacement where
// it stands for no code); a code that no byte decodes to is written as '?'.
std::unique_ptr<CodePage> MakeSingleByteCodePage(
    const std::array<CharCode, 256>& codes);

// The host's byte code page. On POSIX, that of the current C locale's
// codeset: UTF-8 for a UTF-8 or the plain ASCII codeset, a table for a
// codeset of one code per byte, the C library's converter otherwise. On
// Windows, the ANSI code page: UTF-8 for 65001, a table for a single-byte
// page, the system's conversion for a double-byte one. In a build for the
// web, UTF-8.
std::unique_ptr<CodePage> MakeHostCodePage();

}  // namespace frame

#endif  // FRAME_CODE_PAGE_H_
