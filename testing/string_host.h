// A host for tests, fuzzers and benchmarks: standard input is a string,
// served in deliveries whose sizes a policy sets, and output is swallowed.

#ifndef TESTING_STRING_HOST_H_
#define TESTING_STRING_HOST_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "frame/host.h"

namespace frame {

class StringHost : public Host {
 public:
  // How many bytes each read hands over at most: a fixed number, or sizes
  // drawn from a seed, so that a fuzzer's input also picks where its lines
  // are cut.
  class Delivery {
   public:
    static constexpr Delivery InPiecesOf(std::size_t most) {
      return Delivery(most, false, 0);
    }
    // Small pieces of 1 to 9 bytes, or (with the top bit of the next draw)
    // up to 4096, whole runs of lines.
    static constexpr Delivery Seeded(std::uint32_t seed) {
      return Delivery(0, true, seed);
    }

    std::size_t Next() {
      if (!seeded_)
        return most_;
      seed_ = seed_ * 1103515245u + 12345u;
      const std::size_t most = seed_ >> 31 ? 4096 : 9;
      return std::size_t{1} + (seed_ >> 16) % most;
    }

   private:
    constexpr Delivery(std::size_t most, bool seeded, std::uint32_t seed)
        : most_(most), seeded_(seeded), seed_(seed) {}

    std::size_t most_;
    bool seeded_;
    std::uint32_t seed_;
  };

  // With `repeat`, the input starts over when it is used up, and never ends.
  explicit StringHost(std::string input,
                      Delivery delivery = Delivery::InPiecesOf(1 << 16),
                      bool repeat = false)
      : input_(std::move(input)), delivery_(delivery), repeat_(repeat) {}

  bool InputIsOpen() override { return true; }
  bool OutputIsOpen() override { return true; }
  bool OutputIsTerminal() override { return false; }
  ssize_t Read(char* buffer, std::size_t size) override {
    if (repeat_ && at_ == input_.size())
      at_ = 0;
    const std::size_t n =
        input_.copy(buffer, std::min(size, delivery_.Next()), at_);
    at_ += n;
    return static_cast<ssize_t>(n);
  }
  ssize_t Write(const char*, std::size_t size) override {
    return static_cast<ssize_t>(size);
  }

 private:
  std::string input_;
  Delivery delivery_;
  bool repeat_;
  std::size_t at_ = 0;
};

}  // namespace frame

#endif  // TESTING_STRING_HOST_H_
