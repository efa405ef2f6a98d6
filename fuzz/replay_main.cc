// Runs a fuzz target over saved inputs without libFuzzer, so that every
// build, whatever its compiler, replays the corpus: each argument is an
// input file, or a folder whose files are each an input. A target that
// finds a fault aborts, and the name written just before is the input's.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size);
// Weak, as libFuzzer declares it: a target need not define it.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc,
                                                          char*** argv);

namespace {

namespace fs = std::filesystem;

// The files that `argument` names, in a fixed order; none for a folder
// without files or a path that is neither.
std::vector<fs::path> Inputs(const fs::path& argument) {
  std::vector<fs::path> inputs;
  if (fs::is_directory(argument)) {
    for (const fs::directory_entry& entry : fs::directory_iterator(argument)) {
      if (entry.is_regular_file())
        inputs.push_back(entry.path());
    }
    std::sort(inputs.begin(), inputs.end());
  } else if (fs::is_regular_file(argument)) {
    inputs.push_back(argument);
  }
  return inputs;
}

void Run(const fs::path& input) {
  std::cerr << "Running: " << input.string() << '\n';
  std::ifstream file(input, std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(file),
                                std::istreambuf_iterator<char>()};
  if (!file.is_open() || file.bad()) {
    std::cerr << "cannot read " << input.string() << '\n';
    std::exit(EXIT_FAILURE);
  }
  // A buffer of exactly the input's size, as libFuzzer passes it, so that
  // the sanitizers see a read past its end.
  const auto data = std::make_unique<std::uint8_t[]>(bytes.size());
  std::copy(bytes.begin(), bytes.end(), data.get());
  LLVMFuzzerTestOneInput(data.get(), bytes.size());
}

}  // namespace

int main(int argc, char** argv) {
  if (LLVMFuzzerInitialize)
    LLVMFuzzerInitialize(&argc, &argv);
  if (argc < 2) {
    std::cerr << "usage: " << argv[0] << " FILE_OR_FOLDER...\n";
    return 2;
  }
  std::size_t count = 0;
  for (int i = 1; i < argc; ++i) {
    const std::vector<fs::path> inputs = Inputs(argv[i]);
    // A mistyped or emptied corpus would otherwise pass, testing nothing.
    if (inputs.empty()) {
      std::cerr << "no inputs in " << argv[i] << '\n';
      return EXIT_FAILURE;
    }
    for (const fs::path& input : inputs)
      Run(input);
    count += inputs.size();
  }
  std::cerr << "Executed " << count << " inputs\n";
  return EXIT_SUCCESS;
}
