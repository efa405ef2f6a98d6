#include "cribscan/dialogue.h"

#include <cstddef>
#include <cstdint>

#include "cribscan/key_candidates.h"
#include "cribscan/screening.h"
#include "frame/console_setup.h"
#include "frame/growing_array.h"

namespace cribscan {

void Dialogue() {
  frame::WriteLine(u"-- Desifrovator Viegenrovy sifry --");
  frame::WriteLine(u"Zadejte slovo, ktere se ma v plainetxtu vyskytovat:");
  const frame::TextLine word = frame::ReadLine();
  frame::WriteLine(u"Zadejte zasifrovany text:");
  frame::TextLine ciphertext = frame::ReadLine();
  const LaidWord candidates(word, std::move(ciphertext));

  // One pass lists the candidates, keeps the full-length ones and notes
  // their periods, so that the candidates are made only once, a block at a
  // time, and never held all at once. The full-length ones come first, so
  // the kept list is the start of the candidate list, with the same
  // numbers; those listed under a key length are made again.
  const std::int64_t longest = LongestKeyLength(word.size());
  // The full-length ones: every empty one for an empty word, else those
  // of the positions where the whole word fits.
  const std::size_t m = word.size();
  const std::size_t positions = candidates.Positions();
  std::size_t full_length = positions;
  if (m > 0)
    full_length = m <= positions ? positions - m + 1 : 0;
  PeriodTable periods(longest, full_length);
  frame::WriteLine(u"Mozne klice:");
  {
    frame::LineBatch lines;
    candidates.ForEachCandidate([&](std::size_t v, frame::TextView candidate) {
      WriteNumbered(lines, v, candidate);
      if (candidate.size() == m)
        periods.Add(candidate);
    });
  }
  frame::WriteLine(u"Mozne realne klice:");
  struct Listing {
    const LaidWord& candidates;
    frame::CharCode* room;  // for one candidate
    frame::LineBatch lines;
  };
  frame::GrowingArray<frame::CharCode> room;
  room.AppendUninitialized(m);
  for (std::int64_t n = 2; n <= longest; ++n) {
    frame::WriteLine(u"Delka klice = ", n, u':');
    Listing found{candidates, room.data(), {}};
    periods.ForEachWithPeriod(
        n,
        [](void* context, std::size_t number) {
          auto& listing = *static_cast<Listing*>(context);
          WriteNumbered(listing.lines, number,
                        listing.candidates.Candidate(number, listing.room));
        },
        &found);
  }
}

}  // namespace cribscan
