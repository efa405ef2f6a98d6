#include "wheeldec/dialogue.h"

#include "frame/console_setup.h"
#include "frame/held_text.h"
#include "frame/key_wheel.h"
#include "wheeldec/decrypt.h"

namespace wheeldec {

void Dialogue() {
  frame::WriteLine(u"-- Desifrovator Albertiho sifry --");
  frame::WriteLine(u"Key:?");
  const frame::TextLine key = frame::ReadLine();
  frame::WriteLine(u"Input:?");
  // Each line keeps its own CR LF, so the result shows as the same lines;
  // an empty line ends the text. It is held as its bytes and decoded a
  // part at a time, to take the least memory; the result is written as
  // one line, a part at a time.
  frame::HeldText text;
  text.HoldUntilEmptyLine();
  frame::WriteLine(u"output:");
  DecryptingWheel wheel(key);
  frame::WriteTurnedLine(text, frame::ConsoleCodePage(), wheel);
  frame::ReadLine();
}

}  // namespace wheeldec
