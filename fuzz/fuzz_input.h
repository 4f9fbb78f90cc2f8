#pragma once
// What every fuzz target defines: one call per input, any bytes at all.
// libFuzzer calls it (the fuzz build); replay_main.cpp calls it with every
// file of a corpus (the normal build, in CI).
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
