#pragma once
// Programmer errors: a failed assertion prints its message and aborts, in
// every build type.
#include <cstdio>
#include <cstdlib>

#define ENGINE_ASSERT(cond, msg)                                                                  \
  do {                                                                                            \
    if (!(cond)) {                                                                                \
      std::fprintf(stderr, "assertion failed: %s (%s:%d): %s\n", #cond, __FILE__, __LINE__, msg); \
      std::abort();                                                                               \
    }                                                                                             \
  } while (0)
