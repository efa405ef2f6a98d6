#include "frame/cpu.h"

#include <gtest/gtest.h>

namespace frame {
namespace {

// The build says, from its target processor alone, whether its kernels
// should run their vector forms: a build that should but does not (SIMD
// Everywhere not found, a compiler that defines other macros) fails here
// rather than running the plain twins unnoticed.
TEST(CpuTest, TheKernelsRunTheirVectorFormsWhereTheBuildHasAVectorUnit) {
  EXPECT_EQ(FRAME_HAS_SSE2, CIPHERS_EXPECT_VECTOR_KERNELS)
      << "1: the SSE2 forms, natively or through SIMD Everywhere "
         "(libsimde-dev); 0: the plain twins";
}

}  // namespace
}  // namespace frame
