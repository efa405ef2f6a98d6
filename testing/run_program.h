// Runs a built program as a child process and collects what it did.

#ifndef TESTING_RUN_PROGRAM_H_
#define TESTING_RUN_PROGRAM_H_

#include <string>
#include <vector>

namespace tests {

// kFile: standard output is a fresh regular file, whose bytes come back as
// the output.
enum class Stream { kPipe, kClosed, kDevFull, kDevNull, kDirectory, kFile };

struct RunOptions {
  Stream input = Stream::kPipe;
  Stream output = Stream::kPipe;
  std::vector<std::string> arguments;  // after the program's name
  std::string locale = "C.UTF-8";
  std::string locale_path;       // LOCPATH, for locales made by the test
  long address_space_limit = 0;  // bytes; 0 for none
  long file_size_limit = 0;      // bytes; 0 for none
  // Output bytes read before the reading end of the pipe is closed; -1 to
  // read it all.
  long close_output_after = -1;
  bool nonblocking_input = false;
  bool nonblocking_output = false;
  // A slow reader: output is read this many bytes at a time, with a pause
  // after each read; 0 reads as fast as it comes.
  std::size_t output_chunk = 0;
  std::size_t input_chunk = 0;  // feed input in chunks of this size; 0: whole
  // Whether to note the program's peak resident memory as its output comes.
  bool watch_memory = false;
};

struct RunResult {
  std::string out, err;
  int status = -1;  // exit status, or 128 + signal
  // With watch_memory: the most memory the program ever had resident, in
  // bytes, as last read (Linux's VmHWM) when output came; 0 if never read.
  long peak_resident = 0;
};

// The program to test: from CIPHERS_BIN_DIR when it is set (the installed
// programs), else from the build tree.
std::string ProgramPath(const std::string& name);

// The command that runs a program built for another machine, from
// CIPHERS_EMULATOR (words apart by spaces): empty for a native build.
std::vector<std::string> EmulatorCommand();

// Runs `path`, behind EmulatorCommand when there is one.
RunResult RunProgram(const std::string& path, const std::string& input,
                     const RunOptions& options = {});

}  // namespace tests

#endif  // TESTING_RUN_PROGRAM_H_
