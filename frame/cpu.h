// Which vector unit the build targets, the one test every kernel uses to
// pick its vector form or its plain twin.
//
// The choice is made when a kernel is compiled, from the compiler's target
// flags, never at run time: a build runs on every processor its flags
// allow and on no other, the same on Windows, on every Debian architecture
// and in a browser, with no processor query and no per-function target. A
// kernel therefore uses no more than its build's baseline; SSE2 is part of
// every x86-64, so an x86-64 build always has it. Elsewhere the plain twin
// runs, which the compiler may put in vector lanes of its own.

#ifndef FRAME_CPU_H_
#define FRAME_CPU_H_

// SSE2: on every x86-64, and on 32-bit x86 built with -msse2.
#if defined(__SSE2__)
#define FRAME_HAS_SSE2 1
#else
#define FRAME_HAS_SSE2 0
#endif

#endif  // FRAME_CPU_H_
