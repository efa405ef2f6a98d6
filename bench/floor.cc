// The floor of each program's shape: the least a program can do on this
// host that reads what the program reads, holds what it must hold before
// it answers, and writes as many bytes. bench/whole_process.py times each
// program against its floor as well as against cat.
//
//   floor line     standard input whole into one buffer (sized from fstat,
//                  on huge pages), the first line turned byte by byte
//                  through a table in place, written with CR LF in one
//                  write: shiftenc's shape
//   floor lines    the same, then the lines up to the first empty one
//                  copied with CR LF for each LF (by the programs' own
//                  copy), written 64 KiB at a time: wheeldec's shape
//   floor report   the text whole, then for each position its number, ": "
//                  and as many bytes as the word has, turned through a
//                  table, in lines written 64 KiB at a time: the listing of
//                  cribscan's report, with no screening after it
//   floor start    the host's code page learnt from the locale, standard
//                  input read once, and a banner and two prompts (83
//                  bytes) written in one write: what any program of the
//                  three does on an empty input, the floor of its start
//
// The turn is one vectorised pass (a byte's XOR, LF kept), the least a cipher can
// do. Linux only, like the benchmark that runs it: it is a measure of the
// host, not a program of the project.

#include <langinfo.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "frame/line_copy.h"

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

[[noreturn]] void Fail(const char* what) {
  std::perror(what);
  std::exit(1);
}

char* MapBytes(std::size_t size) {
  const std::size_t mapped = (size + kHugePage - 1) / kHugePage * kHugePage;
  void* block = mmap(nullptr, mapped, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (block == MAP_FAILED)
    Fail("mmap");
  madvise(block, mapped, MADV_HUGEPAGE);
  return static_cast<char*>(block);
}

// Standard input whole: one buffer sized from fstat, grown only for input
// that is not a file.
std::string_view ReadAll() {
  struct stat about {};
  std::size_t room = 1 << 20;
  if (fstat(0, &about) == 0 && S_ISREG(about.st_mode) && about.st_size > 0)
    room = static_cast<std::size_t>(about.st_size) + 2;
  char* bytes = MapBytes(room);
  std::size_t size = 0;
  for (;;) {
    if (size == room) {
      char* grown = MapBytes(room * 2);
      std::memcpy(grown, bytes, size);
      bytes = grown;  // the old block is left: this is rare and short-lived
      room *= 2;
    }
    const ssize_t got = read(0, bytes + size, room - size);
    if (got < 0)
      Fail("read");
    if (got == 0)
      return {bytes, size};
    size += static_cast<std::size_t>(got);
  }
}

void WriteAll(const char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t put = write(1, bytes, size);
    if (put <= 0)
      Fail("write");
    bytes += put;
    size -= static_cast<std::size_t>(put);
  }
}

// The least work a cipher does for each byte, LF left as it is, in a loop
// that takes a vector's width of bytes at once.
void Turn(const char* in, std::size_t size, char* out) {
  for (std::size_t i = 0; i < size; ++i)
    out[i] = static_cast<char>(in[i] ^ (in[i] != '\n' ? 1 : 0));
}

// The input after its first line, the key or the word, which every shape
// reads first.
std::string_view AfterFirstLine(std::string_view input) {
  return input.substr(std::min(input.find('\n'), input.size() - 1) + 1);
}

void Line() {
  const std::string_view input = ReadAll();
  const std::string_view rest = AfterFirstLine(input);
  const std::size_t end = std::min(rest.find('\n'), rest.size());
  char* line = const_cast<char*>(rest.data());
  Turn(line, end, line);
  // The buffer has room for two bytes past the input.
  line[end] = '\r';
  line[end + 1] = '\n';
  WriteAll(line, end + 2);
}

// Output a buffer at a time: what a program that has held its input needs.
class Output {
 public:
  // Room for `size` more bytes, the buffer written out first if need be.
  char* Room(std::size_t size) {
    if (used_ + size > sizeof bytes_) {
      WriteAll(bytes_, used_);
      used_ = 0;
    }
    return bytes_ + used_;
  }
  void Commit(std::size_t size) { used_ += size; }
  ~Output() { WriteAll(bytes_, used_); }

 private:
  char bytes_[1 << 16];
  std::size_t used_ = 0;
};

// The lines copied out with the programs' own copy, the fastest here.
void Lines() {
  const std::string_view input = ReadAll();
  std::string_view rest = AfterFirstLine(input);
  char* lines = const_cast<char*>(rest.data());
  Turn(lines, rest.size(), lines);  // one pass, whatever the lines hold
  constexpr std::size_t kPiece = std::size_t{1} << 14;
  Output out;
  for (;;) {
    const std::size_t piece = std::min(rest.size(), kPiece);
    const frame::CopiedLines copied = frame::CopyLines(
        rest.data(), piece, out.Room(2 * kPiece + 16));
    out.Commit(copied.written);
    rest.remove_prefix(copied.taken);
    if (copied.empty_line || copied.taken == 0)
      break;
  }
  std::memcpy(out.Room(2), "\r\n", 2);
  out.Commit(2);
}

// The number of each line as a counter of decimal digits, raised in place.
class Counter {
 public:
  std::string_view Digits() const {
    return {digits_ + first_, sizeof digits_ - first_};
  }
  void Raise() {
    std::size_t at = sizeof digits_;
    while (at > 0 && digits_[at - 1] == '9')
      digits_[--at] = '0';
    if (at == 0)
      return;  // past 20 digits: not reached
    if (at <= first_)
      first_ = at - 1;
    ++digits_[at - 1];
  }

 private:
  char digits_[20] = {'0', '0', '0', '0', '0', '0', '0', '0', '0', '0',
                      '0', '0', '0', '0', '0', '0', '0', '0', '0', '0'};
  std::size_t first_ = sizeof digits_ - 1;
};

void Report() {
  const std::string_view input = ReadAll();
  const std::size_t m = std::min(input.find('\n'), input.size());
  std::string_view text = AfterFirstLine(input);
  text = text.substr(0, std::min(text.find('\n'), text.size()));
  Output out;
  Counter number;
  for (std::size_t v = 0; v + m <= text.size(); ++v, number.Raise()) {
    const std::string_view digits = number.Digits();
    char* line = out.Room(digits.size() + m + 4);
    std::memcpy(line, digits.data(), digits.size());
    char* next = line + digits.size();
    *next++ = ':';
    *next++ = ' ';
    Turn(text.data() + v, m, next);
    next += m;
    *next++ = '\r';
    *next++ = '\n';
    out.Commit(static_cast<std::size_t>(next - line));
  }
}

// A program's start: it cannot write a byte before it knows the host's
// code page, which the locale names.
void Start() {
  std::setlocale(LC_CTYPE, "");
  if (nl_langinfo(CODESET) == nullptr)
    Fail("nl_langinfo");
  char byte;
  if (read(0, &byte, 1) < 0)
    Fail("read");
  static const char kBanner[] =
      "-- Sifrovator Viegenrovy sifry --\r\nZadejte klic:\r\n"
      "Zadejte plaintext:\r\nVysledek:\r\n\r\n";
  WriteAll(kBanner, sizeof kBanner - 1);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view shape = argc == 2 ? argv[1] : "";
  if (shape == "line")
    Line();
  else if (shape == "lines")
    Lines();
  else if (shape == "report")
    Report();
  else if (shape == "start")
    Start();
  else {
    std::fputs("usage: floor line|lines|report|start\n", stderr);
    return 2;
  }
  return 0;
}
