#include "cribscan/dialogue.h"

#include <cstdint>

#include "cribscan/key_candidates.h"
#include "cribscan/screening.h"
#include "frame/console_setup.h"

namespace cribscan {

void Dialogue() {
  frame::WriteLine(u"-- Desifrovator Viegenrovy sifry --");
  frame::WriteLine(u"Zadejte slovo, ktere se ma v plainetxtu vyskytovat:");
  const frame::TextLine word = frame::ReadLine();
  frame::WriteLine(u"Zadejte zasifrovany text:");
  frame::TextLine ciphertext = frame::ReadLine();
  const StringList candidates = KeyCandidates(word, std::move(ciphertext));

  // One pass lists the candidates, keeps the full-length ones and notes
  // their periods, so that the long list is read only once. The full-length
  // ones come first, so the kept list is the start of the candidate list,
  // with the same numbers.
  const std::int64_t longest = LongestKeyLength(word.size());
  PeriodTable periods(candidates, longest, candidates.Count());
  frame::WriteLine(u"Mozne klice:");
  {
    frame::LineBatch lines;
    std::size_t v = 0;
    for (const frame::TextView candidate : candidates) {
      WriteNumbered(lines, v, candidate);
      if (candidate.size() == word.size())
        periods.Add(candidate);
      ++v;
    }
  }
  frame::WriteLine(u"Mozne realne klice:");
  for (std::int64_t n = 2; n <= longest; ++n) {
    frame::WriteLine(u"Delka klice = ", n, u':');
    frame::LineBatch lines;
    periods.ForEachWithPeriod(
        n,
        [](void* batch, std::size_t number, frame::TextView candidate) {
          WriteNumbered(*static_cast<frame::LineBatch*>(batch), number,
                        candidate);
        },
        &lines);
  }
}

}  // namespace cribscan
