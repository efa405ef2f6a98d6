#include "shiftenc/dialogue.h"

#include "frame/console_setup.h"
#include "frame/held_text.h"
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
  KeyWheel wheel(key);
  if (key.empty()) {
    // A code to encrypt is then an error, raised before anything is written.
    frame::TextLine part;
    for (frame::HeldText::Parts parts(plain, frame::ConsoleCodePage());
         parts.Next(part);) {
      wheel.Check(part);
    }
  }
  frame::WriteHeldLine(plain, frame::ConsoleCodePage(),
                       [&wheel](frame::CharCode* codes, std::size_t size) {
                         wheel.Encrypt(codes, size);
                       });
}

}  // namespace shiftenc
