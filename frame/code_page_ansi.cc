#include "frame/code_page_ansi.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "frame/ascii_runs.h"

namespace frame {
namespace {

// One conversion call takes at most this many bytes or codes.
constexpr std::size_t kMostPerCall = std::size_t{1} << 20;

// The code of each byte above 127 as the system reads it alone.
std::array<CharCode, 256> SingleByteCodes(UINT page) {
  std::array<CharCode, 256> codes{};
  for (int b = 128; b < 256; ++b) {
    const char byte = static_cast<char>(b);
    wchar_t wide[2] = {};
    const int count =
        MultiByteToWideChar(page, MB_ERR_INVALID_CHARS, &byte, 1, wide, 2);
    const auto code = static_cast<CharCode>(wide[0]);
    codes[static_cast<std::size_t>(b)] =
        count == 1 && !IsSurrogate(code) ? code : kReplacement;
  }
  return codes;
}

// A double-byte page (932, 936, 949, 950): a lead byte and the byte after
// it make one character.
class DoubleByteCodePage final : public CodePage {
 public:
  explicit DoubleByteCodePage(UINT page) : page_(page), known_bytes_(65536, 0) {
    for (int b = 0; b < 256; ++b)
      lead_[static_cast<std::size_t>(b)] =
          IsDBCSLeadByteEx(page, static_cast<BYTE>(b)) != 0;
  }

  std::size_t DecodeSome(std::string_view bytes, TextLine& out) const override {
    const std::size_t whole = WholeCharacters(bytes);
    Convert(bytes.substr(0, whole), out);
    return whole;
  }

  void Decode(std::string_view bytes, TextLine& out) const override {
    const std::size_t whole = WholeCharacters(bytes);
    Convert(bytes.substr(0, whole), out);
    if (whole < bytes.size())
      out.push_back(kReplacement);  // a lead byte the line cut off
  }

  // A lead byte may take a CR or LF after it into a malformed pair, as
  // the end of the line would not: lines are decoded one by one.
  bool SplitsAtLineBreaks() const override { return false; }

  EncodeStep Encode(TextView text, std::span<char> out) const override {
    auto* bytes = reinterpret_cast<unsigned char*>(out.data());
    std::size_t done = 0, written = 0;
    while (done < text.size()) {
      const std::size_t run = NarrowAsciiRun(
          text.data() + done,
          std::min(text.size() - done, out.size() - written), bytes + written);
      done += run;
      written += run;
      if (done == text.size() || written == out.size())
        break;
      const bool pair = IsSurrogatePairAt(text, done);
      char encoded[8];
      const std::size_t size =
          EncodeCode(TextView(text.data() + done, pair ? 2 : 1), encoded);
      if (size > out.size() - written)
        break;
      std::copy_n(encoded, size, out.data() + written);
      written += size;
      done += pair ? 2 : 1;
    }
    return {done, written};
  }

 private:
  // The longest start of `bytes` that ends on a character's end.
  std::size_t WholeCharacters(std::string_view bytes) const {
    std::size_t at = 0;
    while (at < bytes.size()) {
      const std::size_t step =
          lead_[static_cast<unsigned char>(bytes[at])] ? 2 : 1;
      if (at + step > bytes.size())
        break;
      at += step;
    }
    return at;
  }

  // Decodes whole characters, in calls the system can count.
  void Convert(std::string_view bytes, TextLine& out) const {
    while (!bytes.empty()) {
      std::string_view part = bytes.substr(0, kMostPerCall);
      if (part.size() < bytes.size())
        part = part.substr(0, WholeCharacters(part));
      const int size = static_cast<int>(part.size());
      // Each byte gives at most one code.
      CharCode* codes = out.AppendUninitialized(part.size());
      const int count = MultiByteToWideChar(
          page_, 0, part.data(), size, reinterpret_cast<wchar_t*>(codes), size);
      out.resize(out.size() - part.size() + static_cast<std::size_t>(count));
      bytes.remove_prefix(part.size());
    }
  }

  // The bytes of one code or surrogate pair, checked by reading them back;
  // '?' when the page has no bytes of its own for it.
  std::size_t EncodeCode(TextView code, char* out) const {
    std::uint32_t packed = 0;
    if (code.size() == 1) {
      std::uint32_t& known = known_bytes_[code[0]];
      if (known == 0)
        known = Packed(code);
      packed = known;
    } else {
      packed = Packed(code);
    }
    out[0] = static_cast<char>(packed >> 8 & 0xFF);
    out[1] = static_cast<char>(packed & 0xFF);
    return packed >> 16;
  }

  // The bytes of `code` as their count, then the first and the second.
  std::uint32_t Packed(TextView code) const {
    const auto* wide = reinterpret_cast<const wchar_t*>(code.data());
    const int wide_size = static_cast<int>(code.size());
    BOOL defaulted = FALSE;
    char bytes[8];
    const int size =
        WideCharToMultiByte(page_, WC_NO_BEST_FIT_CHARS, wide, wide_size, bytes,
                            sizeof bytes, nullptr, &defaulted);
    wchar_t back[4];
    const int back_size = size > 0 && size <= 2 && !defaulted
                              ? MultiByteToWideChar(page_, MB_ERR_INVALID_CHARS,
                                                    bytes, size, back, 4)
                              : 0;
    if (back_size != wide_size || !std::equal(back, back + back_size, wide))
      return std::uint32_t{1} << 16 | std::uint32_t{'?'} << 8;
    const std::uint32_t first = static_cast<unsigned char>(bytes[0]);
    const std::uint32_t second =
        size == 2 ? static_cast<unsigned char>(bytes[1]) : 0u;
    return static_cast<std::uint32_t>(size) << 16 | first << 8 | second;
  }

  UINT page_;
  std::array<bool, 256> lead_{};
  // For each code once it was asked for: its byte count above its bytes.
  mutable std::vector<std::uint32_t> known_bytes_;
};

}  // namespace

std::unique_ptr<CodePage> MakeAnsiCodePage(unsigned page) {
  if (page == CP_UTF8)
    return MakeUtf8CodePage();
  CPINFO info{};
  if (GetCPInfo(page, &info) && info.MaxCharSize == 1)
    return MakeSingleByteCodePage(SingleByteCodes(page));
  return std::make_unique<DoubleByteCodePage>(page);
}

std::unique_ptr<CodePage> MakeHostCodePage() {
  return MakeAnsiCodePage(GetACP());
}

}  // namespace frame
