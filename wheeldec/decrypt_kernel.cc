#include "wheeldec/decrypt_kernel.h"

#include <algorithm>

#include "frame/cpu.h"
#include "frame/sse2.h"

namespace wheeldec {
namespace {

constexpr std::size_t kGroup = 16;

// Shift 0 leaves every code as it is, so codes that pass through get it.
frame::CharCode DecryptCode(std::uint16_t c, std::uint16_t shift) {
  const auto r = static_cast<std::uint16_t>(c - shift);
  // The wrap is decided by the case of the input code, not of r.
  const bool upper = static_cast<std::uint16_t>(c - u'A') < 26;
  const bool lower = static_cast<std::uint16_t>(c - u'a') < 26;
  const bool wraps = (upper && r < u'A') || (lower && r < u'a');
  return static_cast<frame::CharCode>(r + (wraps ? 26 : 0));
}

#if FRAME_HAS_SSE2

// The key positions of codes that follow each other depend on how many of
// them pass through, a running count. Here a group of 16 codes is packed
// into bytes, where a code above 255 becomes 255: neither a letter nor a
// code that passes, as it is. Its shifts are those that follow the current
// key position, each lane's moved up by the number of codes before it
// that pass, in each half of 8 lanes apart: the high half's start where
// the low half's end.

// Which of 16 codes, packed, pass through.
__m128i PassMask(__m128i bytes) {
  return _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(' ')),
                                   _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r'))),
                      _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n')));
}

// For each pattern of codes that pass in a half, bit j for lane j: how
// many pass before each lane, and in all.
struct HalfPatterns {
  std::uint8_t passing_before[256][8];
  std::uint8_t passing[256];
};

constexpr HalfPatterns MakeHalfPatterns() {
  HalfPatterns patterns{};
  for (unsigned pattern = 0; pattern < 256; ++pattern) {
    std::uint8_t count = 0;
    for (unsigned lane = 0; lane < 8; ++lane) {
      patterns.passing_before[pattern][lane] = count;
      count = static_cast<std::uint8_t>(count + (pattern >> lane & 1));
    }
    patterns.passing[pattern] = count;
  }
  return patterns;
}

constexpr HalfPatterns kHalfPatterns = MakeHalfPatterns();

// One step of MoveUp: the lanes where `moving` is set take the byte
// `lanes` places below them in their half.
template <int lanes>
__m128i MoveUpBy(__m128i bytes, __m128i moving) {
  return _mm_or_si128(_mm_and_si128(moving, _mm_slli_epi64(bytes, 8 * lanes)),
                      _mm_andnot_si128(moving, bytes));
}

// Lanes where `moves` has the bit `lanes`.
template <int lanes>
__m128i HasBit(__m128i moves) {
  const __m128i bit = _mm_set1_epi8(lanes);
  return _mm_cmpeq_epi8(_mm_and_si128(moves, bit), bit);
}

// In each half of 8 lanes, byte i - moves[i] of `bytes` in lane i, where
// `moves` starts at 0 and grows by at most one a lane: a byte shuffle built
// of shifts by 4 lanes, then 2 and 1. The steps compose: the low bits of a
// lane's `moves`, taken last, lead to a lane no more than their value below
// it, where `moves`, dropping by at most one a lane, still has the same
// higher bits.
__m128i MoveUp(__m128i bytes, __m128i moves) {
  // `moves` is below 8, so its bit 4 is set from 4 on.
  bytes = MoveUpBy<4>(bytes, _mm_cmpgt_epi8(moves, _mm_set1_epi8(3)));
  bytes = MoveUpBy<2>(bytes, HasBit<2>(moves));
  return MoveUpBy<1>(bytes, HasBit<1>(moves));
}

// What to add to each of 16 codes, packed, as signed bytes: less its
// shift, plus 26 for a letter whose place in its alphabet, from either
// case, is below its shift. A shift is below 26, so a place below it is a
// letter's.
__m128i Changes(__m128i bytes, __m128i shift) {
  const __m128i place = _mm_sub_epi8(_mm_or_si128(bytes, _mm_set1_epi8(0x20)),
                                     _mm_set1_epi8('a'));
  const __m128i stays =
      _mm_cmpeq_epi8(_mm_subs_epu8(shift, place), _mm_setzero_si128());
  return _mm_sub_epi8(_mm_andnot_si128(stays, _mm_set1_epi8(26)), shift);
}

// What a group's codes tell before its shifts are known.
struct GroupStart {
  __m128i bytes;     // the codes, packed
  __m128i pass;      // which of them pass
  unsigned pattern;  // the same as bits
};

GroupStart StartGroup(__m128i bytes) {
  const __m128i pass = PassMask(bytes);
  return {bytes, pass, static_cast<unsigned>(_mm_movemask_epi8(pass))};
}

// The two kinds of group: 16 codes, packed into bytes and changed in
// place, and 16 bytes below 128, changed on their way to another place.
struct CodeLanes {
  using Unit = frame::CharCode;
  static constexpr bool kChecked = false;
  static __m128i Load(const Unit* code) {
    const auto* at = reinterpret_cast<const __m128i*>(code);
    return _mm_packus_epi16(_mm_loadu_si128(at), _mm_loadu_si128(at + 1));
  }
  // Widened with their signs, the changes add to the codes modulo 2^16.
  static void Change(const Unit*, Unit* code, __m128i change) {
    const __m128i sign = _mm_cmplt_epi8(change, _mm_setzero_si128());
    auto* at = reinterpret_cast<__m128i*>(code);
    _mm_storeu_si128(at, _mm_add_epi16(_mm_loadu_si128(at),
                                       _mm_unpacklo_epi8(change, sign)));
    _mm_storeu_si128(at + 1, _mm_add_epi16(_mm_loadu_si128(at + 1),
                                           _mm_unpackhi_epi8(change, sign)));
  }
};

struct ByteLanes {
  using Unit = char;
  // A group is taken only where each of its bytes stays below 128.
  static constexpr bool kChecked = true;
  static __m128i Load(const Unit* bytes) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
  }
  static void Change(const Unit* bytes, Unit* out, __m128i change) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                     _mm_add_epi8(Load(bytes), change));
  }
};

// Whether any of 16 bytes leaves ASCII, or may (StaysAscii): one of 128 or
// more, or below 32 and no line break.
bool AnyLeavesAscii(__m128i bytes) {
  const __m128i low = _mm_cmplt_epi8(bytes, _mm_set1_epi8(32));
  const __m128i breaks = _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r')),
                                      _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n')));
  return _mm_movemask_epi8(_mm_andnot_si128(breaks, low)) != 0;
}

// Decrypts whole groups of 16 units from `in` into `out`, at least one;
// returns how many units it did: all the groups, or for bytes those before
// the first group with a byte that may leave ASCII. Each group's shifts
// wait on a chain of look-ups, so the next group is started before them,
// where the processor can overlap the two.
template <typename Lanes>
std::size_t DecryptGroups(const typename Lanes::Unit* in,
                          typename Lanes::Unit* out, std::size_t size,
                          const std::uint8_t* shifts, std::size_t period,
                          std::size_t& key_pos) {
  // A local copy, which the stores into `out` cannot be taken to change.
  std::size_t pos = key_pos;
  std::size_t done = 0;
  GroupStart next = StartGroup(Lanes::Load(in));
  for (bool more = true; more; done += kGroup) {
    const GroupStart group = next;
    if (Lanes::kChecked && AnyLeavesAscii(group.bytes))
      break;
    more = done + 2 * kGroup <= size;
    if (more)
      next = StartGroup(Lanes::Load(in + done + kGroup));
    const unsigned low = group.pattern & 0xFF, high = group.pattern >> 8;
    const unsigned low_passing = kHalfPatterns.passing[low];
    const __m128i moves =
        _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(
                               kHalfPatterns.passing_before[low])),
                           _mm_loadl_epi64(reinterpret_cast<const __m128i*>(
                               kHalfPatterns.passing_before[high])));
    const __m128i ahead = _mm_unpacklo_epi64(
        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(shifts + pos)),
        _mm_loadl_epi64(
            reinterpret_cast<const __m128i*>(shifts + pos + 8 - low_passing)));
    const __m128i shift = _mm_andnot_si128(group.pass, MoveUp(ahead, moves));
    Lanes::Change(in + done, out + done, Changes(group.bytes, shift));
    pos += kGroup - low_passing - kHalfPatterns.passing[high];
    if (pos >= period)
      pos -= period;
  }
  key_pos = pos;
  return done;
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

std::size_t DecryptBytes(const char* bytes, std::size_t size, char* out,
                         const std::uint8_t* shifts, std::size_t period,
                         std::size_t& key_pos) {
  std::size_t i = 0;
  for (; i < size; ++i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (!StaysAscii(c))
      break;
    const bool shifted = !PassesThrough(c);
    out[i] = static_cast<char>(DecryptCode(c, shifted ? shifts[key_pos] : 0));
    if (shifted && ++key_pos == period)
      key_pos = 0;
  }
  return i;
}

}  // namespace scalar

void DecryptCodes(frame::CharCode* code, std::size_t size,
                  const std::uint8_t* shifts, std::size_t period,
                  std::size_t& key_pos) {
#if FRAME_HAS_SSE2
  if (size >= kGroup) {
    const std::size_t done =
        DecryptGroups<CodeLanes>(code, code, size, shifts, period, key_pos);
    code += done;
    size -= done;
  }
#endif
  scalar::DecryptCodes(code, size, shifts, period, key_pos);
}

std::size_t DecryptBytes(const char* bytes, std::size_t size, char* out,
                         const std::uint8_t* shifts, std::size_t period,
                         std::size_t& key_pos) {
  std::size_t done = 0;
#if FRAME_HAS_SSE2
  if (size >= kGroup)
    done = DecryptGroups<ByteLanes>(bytes, out, size, shifts, period, key_pos);
#endif
  // The rest, and a group that stopped the vector loop, up to its first
  // byte that may leave ASCII.
  return done + scalar::DecryptBytes(bytes + done, size - done, out + done,
                                     shifts, period, key_pos);
}

}  // namespace wheeldec
