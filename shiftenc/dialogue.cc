#include "shiftenc/dialogue.h"

#include "frame/console.h"
#include "shiftenc/vigenere.h"

namespace shiftenc {

void Dialogue() {
  frame::WriteLine(u"-- Sifrovator Viegenrovy sifry --");
  frame::WriteLine(u"Zadejte klic:");
  const frame::TextLine key = frame::ReadLine();
  frame::WriteLine(u"Zadejte plaintext:");
  frame::TextLine plain = frame::ReadLine();
  frame::WriteLine(u"Vysledek:");
  const frame::TextLine cipher = VigenereEncrypt(std::move(plain), key);
  frame::WriteLine(cipher);
}

}  // namespace shiftenc
