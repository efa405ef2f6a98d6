// The dialogue of cribscan: a probable word, a ciphertext, and the report of
// key candidates and their key lengths.

#ifndef CRIBSCAN_DIALOGUE_H_
#define CRIBSCAN_DIALOGUE_H_

#include <cstddef>
#include <cstdint>

#include "frame/console_setup.h"

namespace cribscan {

// One numbered line of the report: the number in full, however long the
// lines were, then ": " and the entry. Inline, into a batch of lines: the
// report writes one for every ciphertext position.
inline void WriteNumbered(frame::LineBatch& lines, std::size_t number,
                          frame::TextView entry) {
  lines.WriteNumberedLine(static_cast<std::int64_t>(number), u": ", entry);
}

// The longest key length the report screens for a word of `word_size`
// codes: one less than the word's length, in full however long the word
// (-1 for an empty word, which screens none).
inline std::int64_t LongestKeyLength(std::size_t word_size) {
  return static_cast<std::int64_t>(word_size) - 1;
}

// Asks for the word and the ciphertext, lists every key candidate with its
// number, then under each key length from 2 to one less than the word's
// length the full-length candidates that repeat with that period.
void Dialogue();

}  // namespace cribscan

#endif  // CRIBSCAN_DIALOGUE_H_
