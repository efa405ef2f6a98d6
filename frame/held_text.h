// Lines of standard input held whole before they are used, as the bytes
// they came in: a byte of memory for each byte of input, where their codes
// would take two, and decoded a part at a time, as they are used.

#ifndef FRAME_HELD_TEXT_H_
#define FRAME_HELD_TEXT_H_

#include <cstddef>

#include "frame/large_blocks.h"
#include "frame/text.h"

namespace frame {

class HeldText {
 public:
  // Reads lines as ReadLine does, up to the first empty one or the end of
  // input, and holds them all but that one. Raises what ReadLine raises.
  void HoldUntilEmptyLine();

  // The held lines' codes, each line followed by CR LF, from the first.
  class Parts {
   public:
    explicit Parts(const HeldText& text) : text_(text) {}

    // Replaces `part` with the next codes, lines whole where they are not
    // long; false, with `part` empty, once every code has been given.
    bool Next(TextLine& part);

   private:
    const HeldText& text_;
    std::size_t done_ = 0;  // bytes decoded so far
  };

 private:
  BlockArray<char> bytes_;  // each line followed by CR LF
};

}  // namespace frame

#endif  // FRAME_HELD_TEXT_H_
