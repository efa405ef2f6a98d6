// The programs' banners, prompts and headings as they reach the console,
// each line with its CR LF: what the end-to-end tests expect around the
// results.

#ifndef TESTING_DIALOGUE_TEXTS_H_
#define TESTING_DIALOGUE_TEXTS_H_

#include <string>

namespace tests {

inline const std::string kShiftencBanner =
    "-- Sifrovator Viegenrovy sifry --\r\n";
inline const std::string kShiftencKeyPrompt = "Zadejte klic:\r\n";
inline const std::string kShiftencTextPrompt = "Zadejte plaintext:\r\n";
inline const std::string kShiftencResultHeading = "Vysledek:\r\n";

inline const std::string kCribscanBanner =
    "-- Desifrovator Viegenrovy sifry --\r\n";
inline const std::string kCribscanWordPrompt =
    "Zadejte slovo, ktere se ma v plainetxtu vyskytovat:\r\n";
inline const std::string kCribscanTextPrompt = "Zadejte zasifrovany text:\r\n";
inline const std::string kCribscanCandidatesHeading = "Mozne klice:\r\n";

inline const std::string kWheeldecBanner =
    "-- Desifrovator Albertiho sifry --\r\n";
inline const std::string kWheeldecKeyPrompt = "Key:?\r\n";
inline const std::string kWheeldecTextPrompt = "Input:?\r\n";
inline const std::string kWheeldecResultHeading = "output:\r\n";

// All that a program writes before its first result.
inline const std::string kShiftencHead = kShiftencBanner + kShiftencKeyPrompt +
                                         kShiftencTextPrompt +
                                         kShiftencResultHeading;
inline const std::string kCribscanHead = kCribscanBanner + kCribscanWordPrompt +
                                         kCribscanTextPrompt +
                                         kCribscanCandidatesHeading;
inline const std::string kWheeldecHead = kWheeldecBanner + kWheeldecKeyPrompt +
                                         kWheeldecTextPrompt +
                                         kWheeldecResultHeading;

}  // namespace tests

#endif  // TESTING_DIALOGUE_TEXTS_H_
