// The byte code page between console bytes and codes: UTF-8, a single-byte
// table, or the C library's own conversion for other multibyte codesets.

#ifndef FRAME_CODE_PAGE_H_
#define FRAME_CODE_PAGE_H_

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
class CodePage {
 public:
  // Room that guarantees Encode takes at least one code.
  static constexpr std::size_t kMaxBytesPerCode = 16;

  virtual ~CodePage() = default;

  // Appends the codes of `bytes` to `out`.
  virtual void Decode(std::string_view bytes, TextLine& out) const = 0;

  // The length of the longest start of `bytes` whose decoding no later byte
  // can change, so that it may be decoded before the line is complete.
  virtual std::size_t DecodablePrefix(std::string_view bytes) const = 0;

  // Whether decoding bytes that hold CR LF gives what decoding the pieces
  // between them apart gives, with CR LF between: whether a line break ends
  // any sequence it falls into as the end of the bytes would.
  virtual bool SplitsAtLineBreaks() const = 0;

  // Encodes as many whole codes of `text` as fit into `out`; a surrogate
  // pair is taken whole or not at all.
  virtual EncodeStep Encode(TextView text, std::span<char> out) const = 0;
};

// UTF-8 with each maximal ill-formed subpart decoded to one U+FFFD, and an
// unpaired surrogate encoded as U+FFFD.
std::unique_ptr<CodePage> MakeUtf8CodePage();

// The code page of the current C locale's codeset: UTF-8 for a UTF-8 or the
// plain ASCII codeset, a table for any other single-byte codeset, the C
// library's conversion otherwise.
std::unique_ptr<CodePage> MakeLocaleCodePage();

}  // namespace frame

#endif  // FRAME_CODE_PAGE_H_
