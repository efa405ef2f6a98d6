// Where the kernels' tests put their long inputs: each input copied into
// a block of its own that ends where the input ends (or as far past it as
// the kernel may read), so that a read any further leaves the block, which
// the sanitizers report.

#ifndef TESTING_LONG_RUNS_H_
#define TESTING_LONG_RUNS_H_

#include <cstddef>
#include <vector>

namespace tests {

struct LongRun {
  std::size_t size;   // elements
  std::size_t align;  // elements into the block
};

// Inputs of `base` elements and a little more, `lanes` of them to a vector:
// every size from `base` to `base + lanes - 1` from the block's start,
// where a vector loop's last group falls short by every amount, then one
// size at every alignment, where it starts.
inline std::vector<LongRun> LongRuns(std::size_t base, std::size_t lanes) {
  std::vector<LongRun> runs;
  for (std::size_t extra = 0; extra < lanes; ++extra)
    runs.push_back({base + extra, 0});
  for (std::size_t align = 1; align < lanes; ++align)
    runs.push_back({base + 45, align});
  return runs;
}

// The first `count` elements of `source` in a block of exactly that size.
template <typename T>
std::vector<T> BlockOf(const std::vector<T>& source, std::size_t count) {
  return std::vector<T>(source.begin(),
                        source.begin() + static_cast<std::ptrdiff_t>(count));
}

}  // namespace tests

#endif  // TESTING_LONG_RUNS_H_
