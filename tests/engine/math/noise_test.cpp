#include "engine/math/noise.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::Mathf::PerlinNoise;

// Drivers read the noise as a 0..1 factor along a slowly moving time axis:
// it must stay in range, move smoothly and actually vary.
TEST(PerlinNoise, StaysInRangeVariesSmoothlyAndIsHalfOnTheLattice) {
  float lo = 1.0f, hi = 0.0f, biggestStep = 0.0f;
  float last = PerlinNoise(0.0f, 37.5f);
  for (int i = 1; i <= 20000; ++i) {
    const float v = PerlinNoise(static_cast<float>(i) * 0.01f, 37.5f);
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
    biggestStep = std::max(biggestStep, std::fabs(v - last));
    last = v;
  }
  EXPECT_LT(lo, 0.3f);
  EXPECT_GT(hi, 0.7f);
  EXPECT_LT(biggestStep, 0.05f) << "a step of 0.01 jumped";
  for (float x : {0.0f, 3.0f, -7.0f, 250.0f, 1000.0f})
    EXPECT_FLOAT_EQ(PerlinNoise(x, 12.0f), 0.5f) << x;
  EXPECT_EQ(PerlinNoise(1.25f, 2.5f), PerlinNoise(1.25f, 2.5f));
  EXPECT_EQ(PerlinNoise(NAN, 1.0f), 0.5f);
}

}  // namespace
