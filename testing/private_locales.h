// Locales made for the tests in a folder of the build's, so that neither
// root nor an installed locale is needed.

#ifndef TESTING_PRIVATE_LOCALES_H_
#define TESTING_PRIVATE_LOCALES_H_

#include <string>

namespace tests {

// Makes the locale `name`, "language_TERRITORY.CHARMAP", with localedef
// (once per build, in its folder test_locales) and returns the folder to
// set LOCPATH to, or "" when it could not be made.
std::string PrivateLocale(const std::string& name);

// Whether a locale that cannot be made fails a test rather than skipping
// it: CIPHERS_REQUIRE_LOCALES is set where every locale test must run.
bool LocalesRequired();

// Why the tests of a codeset skip where its converter cannot be loaded.
inline constexpr const char* kNoCharacterSetModules =
    "the C library here has no character-set modules";

// Whether the tests of `codeset` (a locale's character map, "EUC-JP") skip:
// where the converter cannot load its character-set module (gconv), as a
// port's cross library has none here, nor a cross library whose modules
// scripts/install-cross has not fetched, and no locale test is required to
// run.
bool CodesetMissing(const std::string& codeset);

// CodesetMissing of the codesets every C library with modules converts.
bool ConvertersMissing();

}  // namespace tests

#endif  // TESTING_PRIVATE_LOCALES_H_
