// Which vector unit the build targets, the one test every kernel uses to
// pick its vector form or its plain twin.
//
// The choice is made when a kernel is compiled, from the compiler's target
// flags, never at run time: a build runs on every processor its flags
// allow and on no other, the same on Windows, on every Debian architecture
// and in a browser, with no processor query and no per-function target. A
// kernel therefore uses no more than its build's baseline.
//
// Each vector form is written once, in SSE2's intrinsics (frame/sse2.h):
// - x86-64 has SSE2 in its baseline and compiles them as they are, as does
//   32-bit x86 built with -msse2, and WebAssembly built with -msimd128
//   -msse2 (the wasm preset), whose compiler maps each onto a SIMD128
//   instruction or a few;
// - arm64 (NEON, in every arm64) and ppc64el (VSX with POWER8's vector
//   instructions, Debian's baseline there) take them through SIMD
//   Everywhere, a header-only library (Debian's libsimde-dev) that maps
//   each onto the build's own vector instructions: the build must find
//   <simde/x86/sse2.h>, which CMake points every build at whose row of
//   cmake/architectures.txt says simde.
// Every other build runs the plain twin, which the compiler may put in
// vector lanes of its own: no vector unit is in the Debian baseline of
// armhf (VFPv3-D16, NEON optional), armel, i386 (i686, no SSE2), mips*,
// powerpc, s390x (its vector facility came with z13, above the baseline),
// riscv64 (no V extension in rv64gc), m68k or sparc64; and big-endian
// POWER, whose lanes lie the other way round from SSE2's.
//
// FRAME_PLAIN_KERNELS, defined on the command line, makes every build run
// the plain twins, to measure what the vector forms bring.

#ifndef FRAME_CPU_H_
#define FRAME_CPU_H_

// SSE2 as the processor's own: every x86-64, 32-bit x86 with -msse2, and
// WebAssembly with -msimd128 -msse2.
#if defined(FRAME_PLAIN_KERNELS)
#define FRAME_SSE2_NATIVE 0
#elif defined(__SSE2__)
#define FRAME_SSE2_NATIVE 1
#else
#define FRAME_SSE2_NATIVE 0
#endif

// SSE2 mapped by SIMD Everywhere onto NEON or VSX.
#if defined(FRAME_PLAIN_KERNELS) || FRAME_SSE2_NATIVE
#define FRAME_SSE2_MAPPED 0
#elif ((defined(__aarch64__) && defined(__ARM_NEON)) ||         \
       (defined(__powerpc64__) && defined(__LITTLE_ENDIAN__) && \
        defined(__POWER8_VECTOR__))) &&                         \
    __has_include(<simde/x86/sse2.h>)
#define FRAME_SSE2_MAPPED 1
#else
#define FRAME_SSE2_MAPPED 0
#endif

// Whether the kernels run their SSE2 vector forms, either way.
#if FRAME_SSE2_NATIVE || FRAME_SSE2_MAPPED
#define FRAME_HAS_SSE2 1
#else
#define FRAME_HAS_SSE2 0
#endif

// The build's own word for it, from the column `vectors` of
// cmake/architectures.txt (frame/CMakeLists.txt), which the target's flags
// must bear out: a row that claims vector forms the compiler cannot give,
// or one that leaves out those it gives, stops the build here.
#if defined(FRAME_EXPECTED_VECTORS) && FRAME_EXPECTED_VECTORS != FRAME_HAS_SSE2
#error "cmake/architectures.txt's vectors and the target's flags disagree"
#endif

#endif  // FRAME_CPU_H_
