// Micro-benchmarks of the hot paths, in bytes (or codes) per second.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cerrno>
#include <random>
#include <string>

#include "cribscan/key_candidates.h"
#include "cribscan/screening.h"
#include "frame/code_page.h"
#include "frame/console_setup.h"
#include "frame/text.h"
#include "shiftenc/vigenere.h"
#include "testing/string_host.h"
#include "wheeldec/decrypt.h"

namespace {

// 1 MiB for nearly all the benchmarks here; the candidate one takes a quarter of it and WriteLine
// its own sizes.
constexpr std::size_t kTextSize = 1 << 20;

// Call it after the timed loop, when iterations() holds the full count. The product is taken in 64
// bits, since many passes over 1 MiB exceed 32.
void SetBytes(benchmark::State& state, std::size_t per_iteration) {
  state.SetBytesProcessed(state.iterations() *
                          static_cast<std::int64_t>(per_iteration));
}

std::string AsciiText(std::size_t size) {
  // The fixed seed and the plain remainder below give the same text on every run and standard
  // library; a library distribution could differ between them.
  std::mt19937 random(1);
  const std::string alphabet =
      "abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ.,\n";
  std::string text(size, ' ');
  for (char& c : text)
    c = alphabet[random() % alphabet.size()];
  return text;
}

// Czech text: about one letter in five carries a diacritic (two bytes).
std::string CzechText(std::size_t size) {
  std::mt19937 random(2);
  const char* letters[] = {"a",        "b",        "c",        "d",
                           "e",        "k",        "l",        "o",
                           "s",        "t",        " ",        "\xC4\x8D",
                           "\xC5\xA1", "\xC5\x99", "\xC3\xA1", "\xC4\x9B"};
  std::string text;
  // A letter is added whole, so the text may end one byte past `size`; callers count bytes.size()
  // for that reason.
  while (text.size() < size)
    text += letters[random() % 16];
  return text;
}

frame::TextLine Decoded(const std::string& bytes) {
  frame::TextLine text;
  frame::MakeUtf8CodePage()->Decode(bytes, text);
  return text;
}

void Utf8Decode(benchmark::State& state, const std::string& bytes) {
  const auto page = frame::MakeUtf8CodePage();
  for (auto _ : state) {
    // Made inside the loop, so that each pass starts from an empty line and pays for its growth.
    frame::TextLine out;
    page->Decode(bytes, out);
    benchmark::DoNotOptimize(out.data());
  }
  SetBytes(state, bytes.size());
}
// The text is built each time the benchmark function is entered, before its loop, so building it
// is not timed.
BENCHMARK_CAPTURE(Utf8Decode, ascii, AsciiText(kTextSize));
BENCHMARK_CAPTURE(Utf8Decode, czech, CzechText(kTextSize));

void Utf8Encode(benchmark::State& state, const std::string& bytes) {
  const auto page = frame::MakeUtf8CodePage();
  const frame::TextLine text = Decoded(bytes);
  std::string out(frame::kOutputBufferSize, '\0');
  for (auto _ : state) {
    // The sink drops what it is handed: only the encoding is timed, no output.
    frame::EncodePiece(*page, text, out, [](const char*, std::size_t) {});
    benchmark::DoNotOptimize(out.data());
  }
  SetBytes(state, bytes.size());
}
BENCHMARK_CAPTURE(Utf8Encode, ascii, AsciiText(kTextSize));
BENCHMARK_CAPTURE(Utf8Encode, czech, CzechText(kTextSize));

void ToLowerAscii(benchmark::State& state) {
  const frame::TextLine text = Decoded(AsciiText(kTextSize));
  for (auto _ : state) {
    benchmark::DoNotOptimize(frame::ToLowerAscii(text).data());
  }
  // Two bytes for each 16-bit code: 1,048,576 codes count as 2 MiB.
  SetBytes(state, text.size() * 2);
}
BENCHMARK(ToLowerAscii);

void VigenereEncrypt(benchmark::State& state) {
  const frame::TextLine text = Decoded(AsciiText(kTextSize));
  for (auto _ : state) {
    benchmark::DoNotOptimize(shiftenc::VigenereEncrypt(text, u"Lemon").data());
  }
  SetBytes(state, text.size() * 2);
}
BENCHMARK(VigenereEncrypt);

// The same text as bytes, turned as bytes where the key allows.
void VigenereEncryptAsciiBytes(benchmark::State& state) {
  const std::string text = AsciiText(kTextSize);
  std::string out(text.size(), '\0');
  shiftenc::EncryptingWheel wheel(u"Lemon");
  for (auto _ : state) {
    benchmark::DoNotOptimize(wheel.TurnAscii(text.data(), text.size(), out.data()));
    // The result is only stored through a pointer, so the compiler must be made to treat those
    // stores as seen.
    benchmark::ClobberMemory();
  }
  // One byte a letter: at equal letters per second this shows half the rate of VigenereEncrypt,
  // which counts two.
  SetBytes(state, text.size());
}
BENCHMARK(VigenereEncryptAsciiBytes);

void CasePreservingDecrypt(benchmark::State& state) {
  const frame::TextLine text = Decoded(AsciiText(kTextSize));
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        wheeldec::CasePreservingDecrypt(text, u"lemon").data());
  }
  SetBytes(state, text.size() * 2);
}
BENCHMARK(CasePreservingDecrypt);

// The way wheeldec decrypts: parts of 32 Ki codes that stay in the cache.
void DecryptingWheelParts(benchmark::State& state) {
  frame::TextLine text = Decoded(AsciiText(kTextSize));
  constexpr std::size_t kPart = std::size_t{32} * 1024;
  for (auto _ : state) {
    // A new wheel for each pass, kept across its 32 parts. The text is turned in place, so a later
    // pass works on the result of the one before.
    wheeldec::DecryptingWheel wheel(u"lemon");
    for (std::size_t at = 0; at < text.size(); at += kPart)
      wheel.Turn(text.data() + at, std::min(kPart, text.size() - at));
    benchmark::DoNotOptimize(text.data());
  }
  SetBytes(state, text.size() * 2);
}
BENCHMARK(DecryptingWheelParts);

void KeyCandidatesWithScreening(benchmark::State& state) {
  std::string letters = AsciiText(kTextSize / 4);
  // Capitals, spaces, punctuation and LF all sort below 'a', so only small letters remain.
  std::replace_if(
      letters.begin(), letters.end(), [](char c) { return c < 'a'; }, 'q');
  const frame::TextLine ciphertext = Decoded(letters);
  for (auto _ : state) {
    // Laying the word is timed too, with the copy of the ciphertext that the by-value parameter
    // takes.
    const cribscan::LaidWord laid(u"tomorrow", ciphertext);
    // As the report screens them: every full-length one in one pass, made
    // a block at a time.
    cribscan::PeriodTable periods(7, laid.Positions());
    // Of 262,144 positions the last seven have fewer than eight letters left and are passed over,
    // which leaves 262,137 candidates.
    laid.ForEachCandidate([&periods](std::size_t, frame::TextView candidate) {
      if (candidate.size() == 8)
        periods.Add(candidate);
    });
    std::size_t periodic = 0;
    // Lengths 2 to 7, as the dialogue screens for an eight-letter word.
    for (std::int32_t n = 2; n < 8; ++n) {
      periods.ForEachWithPeriod(
          n,
          [](void* count, std::size_t) { ++*static_cast<std::size_t*>(count); },
          &periodic);
    }
    benchmark::DoNotOptimize(periodic);
  }
  SetBytes(state, ciphertext.size());
}
BENCHMARK(KeyCandidatesWithScreening);

void ReadLine(benchmark::State& state) {
  const std::size_t line_length = static_cast<std::size_t>(state.range(0));
  std::string input = AsciiText(kTextSize);
  std::replace(input.begin(), input.end(), '\n', ' ');
  // For 50 the LFs fall at 50, 101, 152, so each full line has 50 characters. For 1 << 22 none is
  // placed, and the whole input is one line.
  for (std::size_t i = line_length; i < input.size(); i += line_length + 1)
    input[i] = '\n';
  frame::StringHost host(
      input, frame::StringHost::Delivery::InPiecesOf(1 << 16), true);
  const auto page = frame::MakeUtf8CodePage();
  frame::InstallConsole(host, *page);
  std::size_t bytes = 0;
  for (auto _ : state) {
    // Summed line by line, as the last line may be shorter; the 1 is for the LF.
    bytes += frame::ReadLine().size() + 1;
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(ReadLine)->Arg(50)->Arg(1 << 16)->Arg(1 << 22);

void WriteLine(benchmark::State& state) {
  frame::StringHost host("");
  const auto page = frame::MakeUtf8CodePage();
  frame::InstallConsole(host, *page);
  const frame::TextLine text =
      Decoded(AsciiText(static_cast<std::size_t>(state.range(0))));
  for (auto _ : state) {
    frame::WriteLine(7, u": ", text);
  }
  // The five are "7", ": " and CR LF, so 8 characters of text count as 13 bytes.
  SetBytes(state, (text.size() + 5));
}
BENCHMARK(WriteLine)->Arg(8)->Arg(1 << 20);

}  // namespace

// Defines main, so it must stand outside the unnamed namespace.
BENCHMARK_MAIN();
