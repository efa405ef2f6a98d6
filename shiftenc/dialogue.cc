#include "shiftenc/dialogue.h"

#include "frame/console_setup.h"
#include "frame/held_text.h"
#include "frame/key_wheel.h"
#include "shiftenc/vigenere.h"

namespace shiftenc {

void Dialogue() {
  frame::WriteLine(u"-- Sifrovator Viegenrovy sifry --");
  frame::WriteLine(u"Zadejte klic:");
  const frame::TextLine key = frame::ReadLine();
  frame::WriteLine(u"Zadejte plaintext:");
  // The plaintext is held as its bytes and decoded, encrypted and written
  // a part at a time, to take the least memory.
  frame::HeldText plain;
  plain.HoldLine();
  frame::WriteLine(u"Vysledek:");
  EncryptingWheel wheel(key);
  frame::WriteTurnedLine(plain, frame::ConsoleCodePage(), wheel);
}

}  // namespace shiftenc
