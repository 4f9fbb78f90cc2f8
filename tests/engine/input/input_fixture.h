#pragma once
// Clean input state and clocks for each test; frames of 20 ms.
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/input/input_simulator.h"
#include "engine/time/frame_loop.h"
#include "tests/support/engine_test.h"

class InputTest : public EngineTest {
 protected:
  static void Frames(int n = 1, float dt = 0.02f) {
    for (int i = 0; i < n; ++i) engine::FrameLoop::Frame(dt);
  }
};
