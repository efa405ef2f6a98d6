// Whether two arrays of integers hold the same elements, compared as
// bytes: the long comparisons of the kernels' tests, which an element-wise
// loop in an unoptimised test build would make slow under an emulator.

#ifndef TESTING_SAME_ELEMENTS_H_
#define TESTING_SAME_ELEMENTS_H_

#include <cstring>
#include <type_traits>
#include <vector>

namespace tests {

template <typename T>
bool SameElements(const std::vector<T>& a, const std::vector<T>& b) {
  static_assert(std::is_integral_v<T>);
  return a.size() == b.size() &&
         (a.empty() ||
          std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

}  // namespace tests

#endif  // TESTING_SAME_ELEMENTS_H_
