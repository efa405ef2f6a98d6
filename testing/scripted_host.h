// A scripted host for the console's tests, and a fixture that installs the
// console on it.

#ifndef TESTING_SCRIPTED_HOST_H_
#define TESTING_SCRIPTED_HOST_H_

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "frame/code_page.h"
#include "frame/console_setup.h"
#include "frame/errors.h"
#include "frame/host.h"

namespace frame {

// Errors the host can give, each with the failure code it gives, in the
// host's own numbers: errno values, or on Windows system error codes.
struct HostErrors {
  int disk_full, disk_full_code;
  int reader_gone, reader_gone_code;  // a write to a pipe nobody reads
  int read_fault, read_fault_code;
  int input_ends[2];  // read failures that are the end of input
};
#ifdef _WIN32
inline constexpr HostErrors kHostErrors{112, 112, 232, 232, 5, 5, {109, 38}};
#else
inline constexpr HostErrors kHostErrors{
    ENOSPC, 101, EPIPE, 232, EIO, 30, {EPIPE, ECONNRESET}};
#endif

// A host that plays back scripted reads and records every write; a write
// fails with `write_errno` once `write_budget` bytes have been taken.
class ScriptedHost : public Host {
 public:
  bool InputIsOpen() override {
    ++input_open_checks;
    return input_open;
  }
  bool OutputIsOpen() override {
    ++output_open_checks;
    return output_open;
  }
  bool OutputIsTerminal() override {
    ++terminal_checks;
    return terminal;
  }
  ssize_t Read(char* buffer, std::size_t size) override {
    if (reads.empty())
      return 0;
    auto& next = reads.front();
    if (const int* failure = std::get_if<int>(&next)) {
      const int e = *failure;
      reads.pop_front();
      return -e;
    }
    std::string& bytes = std::get<std::string>(next);
    const std::size_t n = std::min(size, bytes.size());
    bytes.copy(buffer, n);
    bytes.erase(0, n);
    if (bytes.empty())
      reads.pop_front();
    return static_cast<ssize_t>(n);
  }
  ssize_t Write(const char* bytes, std::size_t size) override {
    if (write_budget == 0) {
      write_budget = budget_after_failure;
      return -write_errno;
    }
    const std::size_t n = std::min({size, write_budget, max_write});
    write_budget -= n;
    writes.emplace_back(bytes, n);
    return static_cast<ssize_t>(n);
  }

  std::string Written() const {
    std::string all;
    for (const std::string& w : writes)
      all += w;
    return all;
  }

  bool input_open = true, output_open = true, terminal = false;
  int input_open_checks = 0, output_open_checks = 0, terminal_checks = 0;
  std::deque<std::variant<std::string, int>> reads;  // bytes, or an errno
  std::size_t write_budget = SIZE_MAX, max_write = SIZE_MAX;
  std::size_t budget_after_failure = 0;  // more once a write has failed
  int write_errno = kHostErrors.disk_full;
  std::vector<std::string> writes;
};

// A fixture: the console installed on `host_` with UTF-8.
class ScriptedConsole : public ::testing::Test {
 protected:
  void SetUp() override { InstallConsole(host_, *code_page_); }

  int IoErrorOf(void (*call)()) {
    try {
      call();
    } catch (const EInOutError& error) {
      return error.Code();
    }
    return 0;
  }

  std::unique_ptr<CodePage> code_page_ = MakeUtf8CodePage();
  ScriptedHost host_;
};

}  // namespace frame

#endif  // TESTING_SCRIPTED_HOST_H_
