#include "wheeldec/dialogue.h"

#include "frame/console_setup.h"
#include "frame/held_text.h"
#include "wheeldec/decrypt.h"

namespace wheeldec {

void Dialogue() {
  frame::WriteLine(u"-- Desifrovator Albertiho sifry --");
  frame::WriteLine(u"Key:?");
  const frame::TextLine key = frame::ReadLine();
  frame::WriteLine(u"Input:?");
  // Each line keeps its own CR LF, so the result shows as the same lines;
  // an empty line ends the text. It is held as its bytes and decoded a
  // part at a time, to take the least memory.
  frame::HeldText text;
  text.HoldUntilEmptyLine();
  frame::WriteLine(u"output:");
  // The result is written as one line, a part at a time.
  KeyWheel wheel(key);
  frame::TextLine part;
  if (key.empty()) {
    // A code to shift is then an error, raised before anything is written.
    for (frame::HeldText::Parts parts(text, frame::ConsoleCodePage());
         parts.Next(part);) {
      wheel.Check(part);
    }
  }
  frame::WriteHeldLine(text, frame::ConsoleCodePage(),
                       [&wheel](frame::CharCode* codes, std::size_t size) {
                         wheel.Decrypt(codes, size);
                       });
  frame::ReadLine();
}

}  // namespace wheeldec
