// The vocabulary of the kernels' vector forms: SSE2's intrinsics, under
// their own names, wherever frame/cpu.h says the build runs them. Only a
// kernel's .cc includes it.

#ifndef FRAME_SSE2_H_
#define FRAME_SSE2_H_

#include "frame/cpu.h"

#if FRAME_SSE2_NATIVE
#include <emmintrin.h>
#elif FRAME_SSE2_MAPPED
// The same names for SIMD Everywhere's forms, which map each onto the
// build's vector unit.
#define SIMDE_ENABLE_NATIVE_ALIASES
#include <simde/x86/sse2.h>
#endif

#endif  // FRAME_SSE2_H_
