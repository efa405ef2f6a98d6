#include "testing/private_locales.h"

#include <iconv.h>
#include <unistd.h>

#include <bit>
#include <cstdlib>
#include <filesystem>
#include <map>

namespace tests {
namespace {

struct Folder {
  Folder()
      : path(std::filesystem::temp_directory_path() /
             ("ciphers_locales_" + std::to_string(getpid()))) {
    std::filesystem::create_directories(path);
  }
  ~Folder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  std::filesystem::path path;
  std::map<std::string, bool> made;
};

}  // namespace

std::string PrivateLocale(const std::string& name) {
  static Folder folder;
  auto [at, fresh] = folder.made.try_emplace(name, false);
  if (fresh) {
    const std::size_t dot = name.find('.');
    const std::filesystem::path target = folder.path / name;
    // localedef writes in the byte order it is told, which must be that of
    // the C library that loads the files; its status 1 only reports
    // warnings, and the files tell.
    const std::string order =
        std::endian::native == std::endian::big ? " --big-endian" : "";
    const std::string command =
        "localedef" + order + " -i " + name.substr(0, dot) + " -f " +
        name.substr(dot + 1) + " " + target.string() + " >/dev/null 2>&1";
    static_cast<void>(std::system(command.c_str()));
    at->second = std::filesystem::exists(target / "LC_CTYPE");
  }
  return at->second ? folder.path.string() : std::string();
}

bool LocalesRequired() {
  const char* required = std::getenv("CIPHERS_REQUIRE_LOCALES");
  return required != nullptr && *required != '\0' &&
         std::string(required) != "0";
}

bool ConvertersMissing() {
  static const bool missing = [] {
    const iconv_t converter = iconv_open("UTF-8", "ISO-8859-2");
    if (converter == reinterpret_cast<iconv_t>(-1))
      return true;
    iconv_close(converter);
    return false;
  }();
  return missing && !LocalesRequired();
}

}  // namespace tests
