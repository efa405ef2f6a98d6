// What a cipher's key wheel promises, and the one way a dialogue writes a
// held text through it: checked whole first, then turned a part at a time.

#ifndef FRAME_KEY_WHEEL_H_
#define FRAME_KEY_WHEEL_H_

#include <concepts>
#include <cstddef>
#include <string_view>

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

// A wheel that may also turn bytes below 128 as bytes, where its key keeps
// them below 128 (TurnsAscii): TurnAscii turns the leading ones as Turn
// would their codes, and says how many it took.
template <typename Wheel>
concept AsciiKeyWheel =
    KeyWheel<Wheel> && requires(Wheel& wheel, const Wheel& unturned,
                                const char* bytes, std::size_t size, char* out) {
      { unturned.TurnsAscii() } -> std::same_as<bool>;
      { wheel.TurnAscii(bytes, size, out) } noexcept -> std::same_as<std::size_t>;
    };

namespace internal {

// WriteTurnedLine where the page lets bytes below 128 stand alone: a run of
// them is turned as bytes, from the held text into the output; from any
// other byte, the next part is decoded, turned and encoded.
template <AsciiKeyWheel Wheel>
void WriteTurnedBytes(const HeldText& text, const CodePage& page,
                      Wheel& wheel) {
  char turned[HeldText::kPartBytes];
  PartWriter line;
  TextLine part;
  for (HeldText::Parts parts(text, page);;) {
    const std::string_view reach =
        parts.Left().substr(0, HeldText::kPartBytes);
    if (const std::size_t ascii =
            wheel.TurnAscii(reach.data(), reach.size(), turned)) {
      parts.Skip(ascii);
      if (!line.AppendAscii({turned, ascii}))
        break;
    } else {
      if (!parts.Next(part))
        break;
      wheel.Turn(part.data(), part.size());
      if (!line.Append(part))
        break;
    }
  }
  line.End();
}

}  // namespace internal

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
  if constexpr (AsciiKeyWheel<Wheel>) {
    if (wheel.TurnsAscii() && page.AsciiStandsAlone()) {
      internal::WriteTurnedBytes(text, page, wheel);
      return;
    }
  }
  WriteHeldLine(text, page, [&wheel](CharCode* codes, std::size_t size) {
    wheel.Turn(codes, size);
  });
}

}  // namespace frame

#endif  // FRAME_KEY_WHEEL_H_
