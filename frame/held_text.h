// Lines of standard input held whole before they are used, as the bytes
// they came in: a byte of memory for each byte of input, where their codes
// would take two, and decoded a part at a time, as they are used.

#ifndef FRAME_HELD_TEXT_H_
#define FRAME_HELD_TEXT_H_

#include <cstddef>
#include <string_view>

#include "frame/code_page.h"
#include "frame/console_output.h"
#include "frame/growing_array.h"
#include "frame/text.h"

namespace frame {

class HeldText {
 public:
  // About this many bytes go into one part: enough to make the per-part
  // work small, few enough for the part to stay in the cache.
  static constexpr std::size_t kPartBytes = std::size_t{32} * 1024;

  // Reads one line as ReadLine does and holds it, without a line break.
  // Raises what ReadLine raises.
  void HoldLine();

  // Reads lines as ReadLine does, up to the first empty one or the end of
  // input, and holds them all but that one, each followed by CR LF. Raises
  // what ReadLine raises.
  void HoldUntilEmptyLine();

  bool empty() const { return bytes_.size() == 0; }

  // The held bytes, as they came in, lines apart by CR LF.
  std::string_view Bytes() const { return {bytes_.data(), bytes_.size()}; }

  // The held lines' codes, from the first, each line break as CR LF,
  // decoded with `page`, the code page they were read with.
  class Parts {
   public:
    Parts(const HeldText& text, const CodePage& page)
        : text_(text), page_(page) {}

    // Replaces `part` with the next codes, lines whole where they are not
    // long; false, with `part` empty, once every code has been given.
    bool Next(TextLine& part);

    // The bytes not yet given, and a way past the first `size` of them
    // for a caller that used them as bytes: bytes below 128, on a page
    // where they stand alone (CodePage::AsciiStandsAlone).
    std::string_view Left() const { return text_.Bytes().substr(done_); }
    void Skip(std::size_t size) { done_ += size; }

   private:
    const HeldText& text_;
    const CodePage& page_;
    std::size_t done_ = 0;  // bytes decoded so far
  };

 private:
  GrowingArray<char> bytes_;  // lines apart by CR LF
};

// Writes the held text as one line, with the bytes and the failure of
// WriteLine of the whole, a part at a time: each part is first changed in
// place by `change(codes, size)`.
template <typename Change>
void WriteHeldLine(const HeldText& text, const CodePage& page, Change change) {
  PartWriter line;
  TextLine part;
  for (HeldText::Parts parts(text, page); parts.Next(part);) {
    change(part.data(), part.size());
    if (!line.Append(part))
      break;
  }
  line.End();
}

}  // namespace frame

#endif  // FRAME_HELD_TEXT_H_
