#pragma once
// Whether the physics module's four-lane paths use SSE (private to the
// module). Each such path has a scalar twin with the same operations in the
// same order, so both give the same floats; the twin is chosen at compile
// time where the compiler offers no SSE, or when the build asks for no SIMD
// (cmake -DRACER_SIMD=OFF defines RACER_NO_SIMD).
#if defined(__SSE__) && !defined(RACER_NO_SIMD)
#define RACER_PHYSICS_SSE 1
#include <xmmintrin.h>
#else
#define RACER_PHYSICS_SSE 0
#endif
