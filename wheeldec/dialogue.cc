#include "wheeldec/dialogue.h"

#include "frame/console.h"
#include "wheeldec/decrypt.h"

namespace wheeldec {

void Dialogue() {
  frame::WriteLine(u"-- Desifrovator Albertiho sifry --");
  frame::WriteLine(u"Key:?");
  const frame::TextLine key = frame::ReadLine();
  frame::WriteLine(u"Input:?");
  // Each line keeps its own CR LF, so the result shows as the same lines.
  // Lines are read straight onto the end of the text; an empty one ends it.
  frame::TextLine text;
  for (;;) {
    const std::size_t before = text.size();
    frame::ReadLineInto(text);
    if (text.size() == before)
      break;
    text += u"\r\n";
  }
  frame::WriteLine(u"output:");
  const frame::TextLine result = CasePreservingDecrypt(std::move(text), key);
  frame::WriteLine(result);
  frame::ReadLine();
}

}  // namespace wheeldec
