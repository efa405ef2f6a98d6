#include "cribscan/dialogue.h"

#include <cstdint>

#include "cribscan/key_candidates.h"
#include "cribscan/screening.h"
#include "frame/console.h"

namespace cribscan {
namespace {

// Numbers and lengths are 32-bit on the console, as line lengths are.
std::int32_t Number(std::size_t value) { return static_cast<std::int32_t>(value); }

}  // namespace

void Dialogue() {
  frame::WriteLine(u"-- Desifrovator Viegenrovy sifry --");
  frame::WriteLine(u"Zadejte slovo, ktere se ma v plainetxtu vyskytovat:");
  const frame::TextLine word = frame::ReadLine();
  frame::WriteLine(u"Zadejte zasifrovany text:");
  frame::TextLine ciphertext = frame::ReadLine();
  const StringList candidates = KeyCandidates(word, std::move(ciphertext));

  frame::WriteLine(u"Mozne klice:");
  for (std::size_t v = 0; v < candidates.Count(); ++v) {
    frame::WriteLine(Number(v), u": ", candidates[v]);
  }
  frame::WriteLine(u"Mozne realne klice:");

  StringList kept;
  for (std::size_t i = 0; i < candidates.Count(); ++i) {
    if (candidates[i].size() == word.size()) {
      kept.AppendFrom(candidates, i);
    }
  }
  const std::int32_t word_length = Number(word.size());
  for (std::int32_t n = 2; n < word_length; ++n) {
    frame::WriteLine(u"Delka klice = ", n, u':');
    for (std::size_t v = 0; v < kept.Count(); ++v) {
      if (IsPeriodic(n, kept[v])) {
        frame::WriteLine(Number(v), u": ", kept[v]);
      }
    }
  }
}

}  // namespace cribscan
