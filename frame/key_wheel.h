// What a cipher's key wheel promises, and the one way a dialogue writes a
// held text through it: checked whole first, then turned a part at a time.

#ifndef FRAME_KEY_WHEEL_H_
#define FRAME_KEY_WHEEL_H_

#include <concepts>
#include <cstddef>

#include "frame/code_page.h"
#include "frame/held_text.h"
#include "frame/text.h"

namespace frame {

// A key wheel turns a text given in parts, in order, the key going on from
// one part where the part before left it. Its one error (an empty key's)
// is Check's to raise, over the parts before the first is turned, so that
// no byte of the line is written before the error; MayRaise says whether
// it can raise at all, and Turn never raises.
template <typename Wheel>
concept KeyWheel = requires(Wheel& wheel, const Wheel& unturned, TextView part,
                            CharCode* codes, std::size_t size) {
  { unturned.MayRaise() } -> std::same_as<bool>;
  unturned.Check(part);
  { wheel.Turn(codes, size) }
  noexcept;
};

// Writes the held text as one line turned by `wheel`, with the bytes and
// the failure of WriteLine of the whole: every part checked first where the
// wheel may raise, then each turned and written in turn.
template <KeyWheel Wheel>
void WriteTurnedLine(const HeldText& text, const CodePage& page, Wheel& wheel) {
  if (wheel.MayRaise()) {
    TextLine part;
    for (HeldText::Parts parts(text, page); parts.Next(part);)
      wheel.Check(part);
  }
  WriteHeldLine(text, page, [&wheel](CharCode* codes, std::size_t size) {
    wheel.Turn(codes, size);
  });
}

}  // namespace frame

#endif  // FRAME_KEY_WHEEL_H_
