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

// Whether the tests of codesets the C library converts through its
// character-set modules (gconv) skip: where it has none, as a port's cross
// library has none here, and no locale test is required to run.
bool ConvertersMissing();

}  // namespace tests

#endif  // TESTING_PRIVATE_LOCALES_H_
