#include "cribscan/dialogue.h"

#include <cstdint>

#include "cribscan/key_candidates.h"
#include "cribscan/screening.h"
#include "frame/console.h"

namespace cribscan {
namespace {

// Numbers and lengths are 32-bit on the console, as line lengths are.
std::int32_t Number(std::size_t value) {
  return static_cast<std::int32_t>(value);
}

}  // namespace

void Dialogue() {
  frame::WriteLine(u"-- Desifrovator Viegenrovy sifry --");
  frame::WriteLine(u"Zadejte slovo, ktere se ma v plainetxtu vyskytovat:");
  const frame::TextLine word = frame::ReadLine();
  frame::WriteLine(u"Zadejte zasifrovany text:");
  frame::TextLine ciphertext = frame::ReadLine();
  const StringList candidates = KeyCandidates(word, std::move(ciphertext));

  frame::WriteLine(u"Mozne klice:");
  std::size_t v = 0;
  for (const frame::TextView candidate : candidates) {
    frame::WriteLine(Number(v++), u": ", candidate);
  }
  frame::WriteLine(u"Mozne realne klice:");

  StringList kept;
  std::size_t i = 0;
  for (const frame::TextView candidate : candidates) {
    if (candidate.size() == word.size()) {
      kept.AppendFrom(candidates, i);
    }
    ++i;
  }
  const std::int32_t word_length = Number(word.size());
  for (std::int32_t n = 2; n < word_length; ++n) {
    frame::WriteLine(u"Delka klice = ", n, u':');
    v = 0;
    for (const frame::TextView entry : kept) {
      if (IsPeriodic(n, entry)) {
        frame::WriteLine(Number(v), u": ", entry);
      }
      ++v;
    }
  }
}

}  // namespace cribscan
