#include "testing/private_locales.h"

#include <unistd.h>

#include <bit>
#include <cstdlib>
#include <filesystem>
#include <map>

#ifndef __EMSCRIPTEN__
#include "frame/code_page_converter.h"
#endif

namespace tests {

std::string PrivateLocale(const std::string& name) {
  // Made once per build rather than once per test process: every test is a
  // process of its own, and a locale of a large codeset takes localedef
  // half a minute. One process makes it in a folder of its own and renames
  // that into place, so that another never loads a half-made locale.
  static std::map<std::string, bool> made;
  const std::filesystem::path folder =
      std::filesystem::path(CIPHERS_BUILD_BIN_DIR) / "test_locales";
  const std::filesystem::path target = folder / name;
  auto [at, fresh] = made.try_emplace(name, false);
  if (fresh && !std::filesystem::exists(target / "LC_CTYPE")) {
    const std::size_t dot = name.find('.');
    const std::filesystem::path scratch =
        folder / (name + ".making." + std::to_string(getpid()));
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    // localedef writes in the byte order it is told, which must be that of
    // the C library that loads the files; its status 1 only reports
    // warnings, and the files tell.
    const std::string order =
        std::endian::native == std::endian::big ? " --big-endian" : "";
    const std::string command =
        "localedef" + order + " -i " + name.substr(0, dot) + " -f " +
        name.substr(dot + 1) + " " + scratch.string() + " >/dev/null 2>&1";
    static_cast<void>(std::system(command.c_str()));
    if (std::filesystem::exists(scratch / "LC_CTYPE"))
      std::filesystem::rename(scratch, target, ignored);  // or made already
    std::filesystem::remove_all(scratch, ignored);
  }
  at->second = std::filesystem::exists(target / "LC_CTYPE");
  return at->second ? folder.string() : std::string();
}

bool LocalesRequired() {
  const char* required = std::getenv("CIPHERS_REQUIRE_LOCALES");
  return required != nullptr && *required != '\0' &&
         std::string(required) != "0";
}

bool CodesetMissing(const std::string& codeset) {
#ifdef __EMSCRIPTEN__
  // The web host has UTF-8 alone, and no converter to ask.
  (void)codeset;
  return true;
#else
  // Asked of the converter the programs use, once per codeset and process.
  static std::map<std::string, bool> missing;
  auto [at, fresh] = missing.try_emplace(codeset, false);
  if (fresh)
    at->second = frame::MakeConverterCodePage(codeset.c_str()) == nullptr;
  return at->second && !LocalesRequired();
#endif
}

bool ConvertersMissing() {
  return CodesetMissing("ISO-8859-2");
}

}  // namespace tests
