/*
 * Starts a program in a child process with its standard streams set up as the options ask, feeds
 * it input and gathers its output, errors and exit status. RunProgram makes the pipes, forks, and
 * in the child rewires descriptors 0 to 2, sets limits and calls execve. The parent serves all the
 * pipes from one poll loop, so that neither side waits for ever on a full pipe, and reaps the
 * child once they are closed. A descriptor of -1 stands for a pipe that was not made or is already
 * closed.
 */
#include "testing/run_program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tests {
namespace {

int OpenFor(Stream stream, int flags) {
  switch (stream) {
    case Stream::kDevFull:
      return open("/dev/full", flags);
    case Stream::kDevNull:
      return open("/dev/null", flags);
    case Stream::kDirectory:
      // A directory cannot be opened for writing, so the caller's flags are not used here.
      return open("/", O_RDONLY | O_DIRECTORY);
    default:
      return -1;
  }
}

void Check(bool ok, const char* what) {
  if (!ok)
    throw std::runtime_error(what);
}

// The peak resident memory of process `pid` in bytes, or 0 where it cannot
// be read (no /proc, or the process is gone).
long PeakResident(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    // The number follows the six characters of the label; atol skips the blanks before it and
    // stops at the unit, so "VmHWM: 1234 kB" gives 1234 * 1024 = 1263616.
    if (line.rfind("VmHWM:", 0) == 0)
      return std::atol(line.c_str() + 6) * 1024;  // given in kB
  }
  return 0;
}

}  // namespace

std::string ProgramPath(const std::string& name) {
  const char* installed = std::getenv("CIPHERS_BIN_DIR");
  // An empty variable counts as unset. Installed programs lie side by side, while the build tree
  // has a folder for each: shiftenc/shiftenc.
  if (installed != nullptr && *installed != '\0') {
    return std::string(installed) + "/" + name;
  }
  return std::string(CIPHERS_BUILD_BIN_DIR) + "/" + name + "/" + name;
}

std::vector<std::string> EmulatorCommand() {
  std::vector<std::string> words;
  const char* emulator = std::getenv("CIPHERS_EMULATOR");
  std::istringstream in(emulator != nullptr ? emulator : "");
  // Words are split at white space with no quoting, so a path with a blank in it would come apart.
  for (std::string word; in >> word;)
    words.push_back(word);
  return words;
}

RunResult RunProgram(const std::string& path, const std::string& input,
                     const RunOptions& options) {
  std::vector<std::string> command = EmulatorCommand();
  command.push_back(path);
  signal(SIGPIPE, SIG_IGN);  // a child that stops reading must not kill us
  int in_pipe[2] = {-1, -1}, out_pipe[2] = {-1, -1}, err_pipe[2];
  Check(pipe(err_pipe) == 0, "pipe");
  if (options.input == Stream::kPipe)
    Check(pipe(in_pipe) == 0, "pipe");
  if (options.output == Stream::kPipe)
    Check(pipe(out_pipe) == 0, "pipe");

  // A file for the output, made before the fork so that both sides know it.
  std::string output_file;
  if (options.output == Stream::kFile) {
    // An array rather than a literal, because mkstemp writes the name it chose into it.
    char name[] = "/tmp/run_program_XXXXXX";
    const int fd = mkstemp(name);
    Check(fd >= 0, "mkstemp");
    close(fd);
    output_file = name;
  }

  const pid_t child = fork();
  Check(child >= 0, "fork");
  if (child == 0) {
    // An ignored signal stays ignored across execve, so the program would otherwise inherit the
    // setting made above for the parent.
    signal(SIGPIPE, SIG_DFL);
    if (options.input == Stream::kPipe) {
      dup2(in_pipe[0], 0);
      if (options.nonblocking_input)
        fcntl(0, F_SETFL, O_NONBLOCK);
    } else if (options.input == Stream::kClosed) {
      close(0);
    } else {
      dup2(OpenFor(options.input, O_RDONLY), 0);
    }
    if (options.output == Stream::kPipe) {
      dup2(out_pipe[1], 1);
      if (options.nonblocking_output)
        fcntl(1, F_SETFL, O_NONBLOCK);
    } else if (options.output == Stream::kClosed) {
      close(1);
    } else if (options.output == Stream::kFile) {
      dup2(open(output_file.c_str(), O_WRONLY | O_TRUNC), 1);
    } else {
      dup2(OpenFor(options.output, O_WRONLY), 1);
    }
    dup2(err_pipe[1], 2);
    // Runs after the dup2 calls, which need the originals. A child that kept the writing end of
    // its own input would never see end of file, and one that kept the reading end of its output
    // would never get EPIPE.
    for (int fd = 3; fd < 64; ++fd)
      close(fd);
    if (options.file_size_limit > 0) {
      const rlimit limit{static_cast<rlim_t>(options.file_size_limit),
                         static_cast<rlim_t>(options.file_size_limit)};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    if (options.address_space_limit > 0) {
      const rlimit limit{static_cast<rlim_t>(options.address_space_limit),
                         static_cast<rlim_t>(options.address_space_limit)};
      setrlimit(RLIMIT_AS, &limit);
    }
    command.insert(command.end(), options.arguments.begin(),
                   options.arguments.end());
    // The pointers reach into `command`, which must not change from here on. execve searches no
    // PATH, so the first word, the emulator's if there is one, has to be a path.
    std::vector<char*> argv;
    for (const std::string& word : command)
      argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    const std::string locale = "LC_ALL=" + options.locale;
    const std::string locale_path = "LOCPATH=" + options.locale_path;
    // This is the program's whole environment: nothing of the test's own settings gets through.
    // Without a locale path the first null ends the list.
    char* envp[] = {const_cast<char*>(locale.c_str()),
                    options.locale_path.empty()
                        ? nullptr
                        : const_cast<char*>(locale_path.c_str()),
                    nullptr};
    execve(argv[0], argv.data(), envp);
    // Reached only when execve fails; the caller sees status 127. _exit skips the exit handlers
    // and stream buffers copied from the parent.
    _exit(127);
  }

  // While the parent held a writing end, its reads would never reach end of file and the loop
  // below would not finish.
  close(err_pipe[1]);
  if (in_pipe[0] >= 0)
    close(in_pipe[0]);
  if (out_pipe[1] >= 0)
    close(out_pipe[1]);
  int in_fd = in_pipe[1], out_fd = out_pipe[0], err_fd = err_pipe[0];
  // A blocking write could stall on a full pipe while the child stalls on its own unread output.
  if (in_fd >= 0)
    fcntl(in_fd, F_SETFL, O_NONBLOCK);
  std::size_t sent = 0;
  if (in_fd >= 0 && input.empty()) {
    close(in_fd);
    in_fd = -1;
  }

  RunResult result;
  char buffer[1 << 16];
  while (in_fd >= 0 || out_fd >= 0 || err_fd >= 0) {
    pollfd fds[3];
    int count = 0;
    if (in_fd >= 0)
      fds[count++] = {in_fd, POLLOUT, 0};
    if (out_fd >= 0)
      fds[count++] = {out_fd, POLLIN, 0};
    if (err_fd >= 0)
      fds[count++] = {err_fd, POLLIN, 0};
    if (poll(fds, static_cast<nfds_t>(count), -1) < 0) {
      if (errno == EINTR)
        continue;
      break;
    }
    for (int k = 0; k < count; ++k) {
      if (fds[k].revents == 0)
        continue;
      const int fd = fds[k].fd;
      if (fd == in_fd) {
        std::size_t size = input.size() - sent;
        if (options.input_chunk > 0 && size > options.input_chunk) {
          size = options.input_chunk;
        }
        const ssize_t put = write(in_fd, input.data() + sent, size);
        if (put > 0)
          sent += static_cast<std::size_t>(put);
        // EAGAIN means the pipe is full for now. Other failures, such as EPIPE from a child that
        // stopped reading, drop the rest of the input without failing the run.
        if ((put < 0 && errno != EAGAIN) || sent == input.size()) {
          close(in_fd);
          in_fd = -1;
        } else if (options.input_chunk > 0) {
          usleep(1000);  // let the child take each chunk on its own
        }
        continue;
      }
      std::size_t want = sizeof buffer;
      if (fd == out_fd && options.output_chunk > 0) {
        want = options.output_chunk;
        usleep(100);
      }
      if (fd == out_fd && options.close_output_after >= 0) {
        // Each read is capped at what remains, so the difference cannot go below 0: of 100, a read
        // of 60 leaves 40. At 0 nothing is read and the pipe is closed below, so the child's next
        // write fails.
        want = std::min(want,
                        static_cast<std::size_t>(options.close_output_after) -
                            result.out.size());
      }
      const ssize_t got = want > 0 ? read(fd, buffer, want) : 0;
      if (got > 0) {
        (fd == out_fd ? result.out : result.err)
            .append(buffer, static_cast<std::size_t>(got));
      }
      if (got > 0 && fd == out_fd && options.watch_memory) {
        // Read while the program still runs: its memory goes when it ends.
        if (const long peak = PeakResident(child); peak > 0)
          result.peak_resident = peak;
      }
      if (got <= 0) {
        close(fd);
        (fd == out_fd ? out_fd : err_fd) = -1;
      }
    }
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // A child killed by signal 9 gives 137.
  result.status =
      WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  // Read after the child has ended, when its output is complete.
  if (!output_file.empty()) {
    const int fd = open(output_file.c_str(), O_RDONLY);
    for (ssize_t got; fd >= 0 && (got = read(fd, buffer, sizeof buffer)) > 0;)
      result.out.append(buffer, static_cast<std::size_t>(got));
    if (fd >= 0)
      close(fd);
    unlink(output_file.c_str());
  }
  return result;
}

}  // namespace tests
