// Helpers for the code page tests: a whole line decoded, and a piece
// encoded in steps of a given room and ended, as the console does it.

#ifndef TESTING_CODE_PAGE_CHECKS_H_
#define TESTING_CODE_PAGE_CHECKS_H_

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "frame/code_page.h"

namespace frame {

inline TextLine Decode(const CodePage& page, std::string_view bytes) {
  TextLine out;
  page.Decode(bytes, out);
  return out;
}

inline std::string Encode(const CodePage& page, TextView text,
                          std::size_t room = 64) {
  std::string out, chunk(room, '\0');
  const auto append = [&out](const char* bytes, std::size_t size) {
    out.append(bytes, size);
  };
  if (!EncodePiece(page, text, chunk, append))
    ADD_FAILURE() << "no progress in " << room << " bytes";
  return out;
}

}  // namespace frame

#endif  // TESTING_CODE_PAGE_CHECKS_H_
