/*
 * Pins the range rules of engine::Random: integer draws stop below the upper bound, float draws
 * may touch both ends, and reseeding replays the same values.
 */
#include "engine/core/random.h"

#include <gtest/gtest.h>

using engine::Random;

TEST(RandomTest, IntegerRangesExcludeTheUpperBoundAndEqualBoundsGiveTheLower) {
  Random::InitState(7);
  // The bounds checks alone would pass for a constant 2, so both 1 and 3 must turn up.
  bool sawLow = false, sawHigh = false;
  for (int i = 0; i < 2000; ++i) {
    const int v = Random::Range(1, 4);
    ASSERT_GE(v, 1);
    ASSERT_LT(v, 4);
    sawLow |= v == 1;
    sawHigh |= v == 3;
  }
  EXPECT_TRUE(sawLow && sawHigh);
  EXPECT_EQ(Random::Range(1, 1), 1);  // a single racer: the draw gives 1
  EXPECT_EQ(Random::Range(5, 2), 5);  // crossed bounds never reach a distribution
}

TEST(RandomTest, FloatRangesIncludeBothEndsAndTheSameSeedRepeats) {
  Random::InitState(42);
  float first[5];
  for (float& f : first) {
    f = Random::Range(-1.0f, 1.0f);
    EXPECT_GE(f, -1.0f);
    EXPECT_LE(f, 1.0f);
  }
  Random::InitState(42);
  for (float f : first) EXPECT_EQ(Random::Range(-1.0f, 1.0f), f);
  EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
}
