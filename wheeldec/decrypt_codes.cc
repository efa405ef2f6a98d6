#include "wheeldec/decrypt_codes.h"

#ifdef __x86_64__
#include <tmmintrin.h>
#endif

#include <algorithm>

namespace wheeldec {
namespace {

constexpr std::size_t kGroup = 16;

bool PassesThrough(frame::CharCode c) {
  return c == u' ' || c == u'\r' || c == u'\n';
}

// Shift 0 leaves every code as it is, so codes that pass through get it.
frame::CharCode DecryptCode(std::uint16_t c, std::uint16_t shift) {
  const auto r = static_cast<std::uint16_t>(c - shift);
  // The wrap is decided by the case of the input code, not of r.
  const bool upper = static_cast<std::uint16_t>(c - u'A') < 26;
  const bool lower = static_cast<std::uint16_t>(c - u'a') < 26;
  const bool wraps = (upper && r < u'A') || (lower && r < u'a');
  return static_cast<frame::CharCode>(r + (wraps ? 26 : 0));
}

// The key positions of codes that follow each other depend on how many of
// them pass through, a running count. Here the running count of 16 codes
// comes from a prefix sum in byte lanes, and their shifts from one byte
// shuffle of the shifts that follow the current key position.
#ifdef __x86_64__
__attribute__((target("ssse3"))) __m128i DecryptLanes(__m128i c,
                                                      __m128i shift) {
  // A letter's place in its alphabet, from either case; a letter wraps
  // when its place is below its shift. The bias makes the unsigned test
  // for a letter a signed comparison.
  const __m128i place =
      _mm_sub_epi16(_mm_or_si128(c, _mm_set1_epi16(0x20)), _mm_set1_epi16('a'));
  const __m128i bias = _mm_set1_epi16(static_cast<short>(0x8000));
  const __m128i letter =
      _mm_cmplt_epi16(_mm_xor_si128(place, bias),
                      _mm_set1_epi16(static_cast<short>(0x8000 + 26)));
  // Under the letter mask the place is 0 to 25, so a signed comparison
  // serves.
  const __m128i wraps = _mm_and_si128(letter, _mm_cmplt_epi16(place, shift));
  return _mm_add_epi16(_mm_sub_epi16(c, shift),
                       _mm_and_si128(wraps, _mm_set1_epi16(26)));
}

// Which of 16 codes pass through, as bytes. Codes above 255 saturate to 0
// or 255 in the packing, neither of which passes.
__attribute__((target("ssse3"))) __m128i PassMask(__m128i low, __m128i high) {
  const __m128i bytes = _mm_packus_epi16(low, high);
  return _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(' ')),
                                   _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r'))),
                      _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n')));
}

// Decrypts whole groups of 16 codes; returns how many codes it did.
__attribute__((target("ssse3"))) std::size_t DecryptGroups(
    frame::CharCode* code, std::size_t size, const std::uint8_t* shifts,
    std::size_t period, std::size_t& key_pos) {
  const __m128i zero = _mm_setzero_si128();
  std::size_t done = 0;
  for (; done + kGroup <= size; done += kGroup) {
    auto* at = reinterpret_cast<__m128i*>(code + done);
    const __m128i low = _mm_loadu_si128(at);
    const __m128i high = _mm_loadu_si128(at + 1);
    const __m128i pass = PassMask(low, high);
    const __m128i taken = _mm_andnot_si128(pass, _mm_set1_epi8(1));
    __m128i count = _mm_add_epi8(taken, _mm_slli_si128(taken, 1));
    count = _mm_add_epi8(count, _mm_slli_si128(count, 2));
    count = _mm_add_epi8(count, _mm_slli_si128(count, 4));
    count = _mm_add_epi8(count, _mm_slli_si128(count, 8));
    const __m128i before = _mm_sub_epi8(count, taken);
    const __m128i ahead =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(shifts + key_pos));
    const __m128i shift =
        _mm_andnot_si128(pass, _mm_shuffle_epi8(ahead, before));
    _mm_storeu_si128(at, DecryptLanes(low, _mm_unpacklo_epi8(shift, zero)));
    _mm_storeu_si128(at + 1,
                     DecryptLanes(high, _mm_unpackhi_epi8(shift, zero)));
    key_pos += static_cast<unsigned>(_mm_extract_epi16(count, 7)) >> 8;
    if (key_pos >= period)
      key_pos -= period;
  }
  return done;
}

bool HasSsse3() {
  return __builtin_cpu_supports("ssse3");
}
#endif

}  // namespace

namespace scalar {

// A group at a time: first its shifts are looked up, then the arithmetic
// runs over the whole group, which the compiler can put in vector lanes.
void DecryptCodes(frame::CharCode* code, std::size_t size,
                  const std::uint8_t* shifts, std::size_t period,
                  std::size_t& key_pos) {
  std::uint16_t group_shift[kGroup];
  while (size > 0) {
    const std::size_t group = std::min(size, kGroup);
    std::size_t used = 0;
    for (std::size_t i = 0; i < group; ++i) {
      const bool shifted = !PassesThrough(code[i]);
      group_shift[i] = shifted ? shifts[key_pos + used] : 0;
      used += shifted;
    }
    for (std::size_t i = 0; i < group; ++i)
      code[i] = DecryptCode(code[i], group_shift[i]);
    key_pos += used;
    if (key_pos >= period)
      key_pos -= period;
    code += group;
    size -= group;
  }
}

}  // namespace scalar

void DecryptCodes(frame::CharCode* code, std::size_t size,
                  const std::uint8_t* shifts, std::size_t period,
                  std::size_t& key_pos) {
#ifdef __x86_64__
  if (size >= kGroup && HasSsse3()) {
    const std::size_t done = DecryptGroups(code, size, shifts, period, key_pos);
    code += done;
    size -= done;
  }
#endif
  scalar::DecryptCodes(code, size, shifts, period, key_pos);
}

}  // namespace wheeldec
