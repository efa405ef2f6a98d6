// A host for tests and benchmarks: standard input is a string, served in
// deliveries of at most a set size, and output is swallowed.

#ifndef TESTING_STRING_HOST_H_
#define TESTING_STRING_HOST_H_

#include <algorithm>
#include <string>
#include <utility>

#include "frame/host.h"

namespace frame {

class StringHost : public Host {
 public:
  // With `repeat`, the input starts over when it is used up, and never ends.
  explicit StringHost(std::string input, std::size_t delivery = 1 << 16,
                      bool repeat = false)
      : input_(std::move(input)), delivery_(delivery), repeat_(repeat) {}

  bool InputIsOpen() override { return true; }
  bool OutputIsOpen() override { return true; }
  bool OutputIsTerminal() override { return false; }
  ssize_t Read(char* buffer, std::size_t size) override {
    if (repeat_ && at_ == input_.size())
      at_ = 0;
    const std::size_t n = input_.copy(buffer, std::min(size, delivery_), at_);
    at_ += n;
    return static_cast<ssize_t>(n);
  }
  ssize_t Write(const char*, std::size_t size) override {
    return static_cast<ssize_t>(size);
  }

 private:
  std::string input_;
  std::size_t delivery_;
  bool repeat_;
  std::size_t at_ = 0;
};

}  // namespace frame

#endif  // TESTING_STRING_HOST_H_
