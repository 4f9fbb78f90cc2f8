// The tyre friction curve and the spread of weight over the wheels.
#include <gtest/gtest.h>

#include "engine/physics/sprung_mass.h"
#include "engine/physics/wheel_collider.h"

namespace {

// Feeds slips and wheel positions with known answers to the tyre friction curve and to the split
// of a body's mass over its wheels. Both are called directly, with no scene or physics step.
struct CurveCase {
  float slip;
  float value;
};

TEST(WheelFrictionCurve, RisesToTheExtremumFallsToTheAsymptoteAndStaysFlat) {
  const engine::WheelFrictionCurve curve{0.4f, 1.0f, 0.8f, 0.5f, 2.0f};
  // With stiffness 2 the peak of 1.0 becomes 2.0. Slip 0.6 lies midway between 0.4 and 0.8, so it
  // gives 0.75 * 2 = 1.5. The sign of the slip is dropped.
  const CurveCase cases[] = {{0.0f, 0.0f}, {0.2f, 1.0f}, {0.4f, 2.0f}, {-0.4f, 2.0f},
                             {0.6f, 1.5f}, {0.8f, 1.0f}, {5.0f, 1.0f}, {-50.0f, 1.0f}};
  for (const CurveCase& c : cases) EXPECT_NEAR(curve.Evaluate(c.slip), c.value, 1e-5f) << c.slip;
}

TEST(WheelFrictionCurve, DegenerateCurvesStayFiniteAndNonNegative) {
  const engine::WheelFrictionCurve curves[] = {
      {0.0f, 1.0f, 0.0f, 0.5f, 1.0f},    // no rise
      {0.5f, 1.0f, 0.2f, 0.5f, 1.0f},    // asymptote before the extremum
      {0.4f, -1.0f, 0.8f, -0.5f, 1.0f},  // negative values
      {0.4f, 1.0f, 0.8f, 0.5f, -3.0f},   // negative stiffness
  };
  for (const auto& curve : curves)
    for (float slip : {0.0f, 0.1f, 0.4f, 1.0f, 1e30f, -1e30f}) {
      // A slip of 1e30 would overflow a float if squared.
      const float v = curve.Evaluate(slip);
      EXPECT_TRUE(std::isfinite(v));
      EXPECT_GE(v, 0.0f);
    }
}

TEST(SprungMass, SharesBalanceAboutTheCentre) {
  struct Case {
    const char* name;
    std::vector<engine::Vector2> points;
    std::vector<float> shares;
  };
  // Points are relative to the centre of mass. In "nose heavy" the front pair carries 1.5 / 2 of
  // 1000, so 375 each. With the centre past the front, the lever rule would give the rear a
  // negative share, so it gets 0.
  const Case cases[] = {
      {"square", {{-1, 1}, {1, 1}, {-1, -1}, {1, -1}}, {250, 250, 250, 250}},
      {"nose heavy", {{-1, 0.5f}, {1, 0.5f}, {-1, -1.5f}, {1, -1.5f}}, {375, 375, 125, 125}},
      {"bike", {{0, 1}, {0, -1}}, {500, 500}},
      {"bike rear heavy", {{0, 1.5f}, {0, -0.5f}}, {250, 750}},
      {"centre past the front",
       {{-1, -0.5f}, {1, -0.5f}, {-1, -2.5f}, {1, -2.5f}},
       {500, 500, 0, 0}},
      {"one wheel", {{3, 3}}, {1000}},
  };
  for (const Case& c : cases) {
    std::vector<float> out(c.points.size());
    engine::physics_detail::ComputeSprungMasses(1000.0f, c.points.data(),
                                                static_cast<int>(c.points.size()), out.data());
    for (size_t i = 0; i < out.size(); ++i)
      EXPECT_NEAR(out[i], c.shares[i], 1.0f) << c.name << " " << i;
  }
}

}  // namespace
