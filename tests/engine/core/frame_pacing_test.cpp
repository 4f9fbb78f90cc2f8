// The frame-rate cap: it paces frames only when vsync does not.
#include "engine/time/frame_pacing.h"

#include <gtest/gtest.h>

namespace {

TEST(FramePacingTest, TheCapWaitsOutTheRestOfTheFrameOnlyWithoutVsync) {
  struct Case {
    double frameSeconds;
    int target;
    bool vsync;
    double wait;
  };
  const Case cases[] = {
      {0.001, 300, false, 1.0 / 300 - 0.001},  // a fast frame waits for its share
      {0.001, 300, true, 0.0},                 // the display paces it
      {0.001, -1, false, 0.0},                 // no cap
      {0.010, 300, false, 0.0},                // slower than the cap already
      {0.0, 60, false, 1.0 / 60},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(engine::FramePacing::SecondsToWait(c.frameSeconds, c.target, c.vsync), c.wait, 1e-9)
        << c.frameSeconds << " s, cap " << c.target << (c.vsync ? ", vsync" : "");
}

}  // namespace
