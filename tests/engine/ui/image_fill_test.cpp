// Fill amounts: the area an image covers is its fraction of the rectangle
// (for the symmetric cases where area and angle agree), and it starts where
// its origin says.
#include <cmath>

#include "engine/render/draw_list_2d.h"
#include "ui_fixture.h"

using namespace engine;

namespace {
struct FillCase {
  const char* name;
  FillMethod method;
  // What the number means depends on the method: 0 is the left edge for Horizontal, the bottom for
  // Radial360 and the bottom-left corner for Radial90.
  int origin;
  bool clockwise;
  float amount;
  float expectedFraction;
};

// Uses an identity transform, so the area comes out in the units of the rectangle. The rectangle
// must not be empty, because its area is the divisor.
float CoveredFraction(const Image& img, const Rect& r) {
  DrawList2D list;
  img.BuildGeometry(list, Matrix3x3(1.0f), r, Color::White());
  return list.CoveredArea() / (r.width * r.height);
}

// Mean position of the covered triangles' corners.
Vector2 Centroid(const Image& img, const Rect& r) {
  // Each triangle's middle is weighted by its area, so the result does not depend on how the shape
  // was cut into triangles.
  DrawList2D list;
  img.BuildGeometry(list, Matrix3x3(1.0f), r, Color::White());
  Vector2 sum(0.0f);
  float area = 0.0f;
  const auto& v = list.vertices();
  const auto& ix = list.indices();
  // An incomplete group of indices at the end is skipped.
  for (size_t i = 0; i + 2 < ix.size(); i += 3) {
    const Vector2 a = v[ix[i]].position, b = v[ix[i + 1]].position, c = v[ix[i + 2]].position;
    // Half the cross product of two edges is the triangle's area; the absolute value makes the
    // winding order irrelevant.
    const float w = std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    sum += (a + b + c) / 3.0f * w;
    area += w;
  }
  // An image that draws nothing gives the zero vector instead of dividing zero by zero.
  return area > 0 ? sum / area : Vector2(0.0f);
}
}  // namespace

// The radial amounts are picked so that angle and area agree. Radial180 at 0.5, for example,
// sweeps 90 degrees from the middle of an edge and covers exactly half of the square, which would
// not hold for an amount such as 0.3.
TEST(ImageFillTest, CoveredAreaMatchesTheFillAmount) {
  const FillCase cases[] = {
      {"horizontal 0.3", FillMethod::Horizontal, 0, true, 0.3f, 0.3f},
      {"horizontal from right", FillMethod::Horizontal, 1, true, 0.75f, 0.75f},
      {"vertical 0.6", FillMethod::Vertical, 0, true, 0.6f, 0.6f},
      {"radial360 half", FillMethod::Radial360, 0, true, 0.5f, 0.5f},
      {"radial360 quarter from top", FillMethod::Radial360, 2, false, 0.25f, 0.25f},
      {"radial360 three quarters", FillMethod::Radial360, 3, true, 0.75f, 0.75f},
      {"radial360 full", FillMethod::Radial360, 1, true, 1.0f, 1.0f},
      {"radial180 half", FillMethod::Radial180, 0, true, 0.5f, 0.5f},
      {"radial180 full", FillMethod::Radial180, 3, false, 1.0f, 1.0f},
      {"radial90 half", FillMethod::Radial90, 0, true, 0.5f, 0.5f},
      {"radial90 full", FillMethod::Radial90, 2, false, 1.0f, 1.0f},
      {"empty", FillMethod::Radial360, 0, true, 0.0f, 0.0f},
  };
  const Rect square{-50.0f, -50.0f, 100.0f, 100.0f};
  for (const FillCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new image for each case, so no fill setting carries over from the one before.
    Image img;
    img.type = ImageType::Filled;
    img.fillMethod = c.method;
    img.fillOrigin = c.origin;
    img.fillClockwise = c.clockwise;
    img.SetFillAmount(c.amount);
    EXPECT_NEAR(CoveredFraction(img, square), c.expectedFraction, 1e-3f);
  }
}

// Area alone cannot tell left from right, so this test compares the centre of the filled part. A
// quarter fill from the left covers x 0..25 and has its centre at 12.5; from the right it covers
// 75..100, with its centre at 87.5.
TEST(ImageFillTest, FillsGrowFromTheirOriginInTheirDirection) {
  const Rect square{0.0f, 0.0f, 100.0f, 100.0f};
  Image img;
  img.type = ImageType::Filled;
  struct Case {
    const char* name;
    FillMethod method;
    int origin;
    bool clockwise;
    Vector2 centroid;  // where the filled part lies
  };
  // A quarter of a clockwise pie from the top covers the top-right quarter;
  // half a clockwise corner pie from the bottom-left, the triangle above the
  // diagonal.
  const Case cases[] = {
      {"horizontal left", FillMethod::Horizontal, 0, true, {12.5f, 50.0f}},
      {"horizontal right", FillMethod::Horizontal, 1, true, {87.5f, 50.0f}},
      {"vertical top", FillMethod::Vertical, 1, true, {50.0f, 87.5f}},
      {"pie from top clockwise", FillMethod::Radial360, 2, true, {75.0f, 75.0f}},
      {"pie from top anticlockwise", FillMethod::Radial360, 2, false, {25.0f, 75.0f}},
      {"pie from bottom clockwise", FillMethod::Radial360, 0, true, {25.0f, 25.0f}},
      {"corner pie half", FillMethod::Radial90, 0, true, {33.3f, 66.7f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    img.fillMethod = c.method;
    img.fillOrigin = c.origin;
    img.fillClockwise = c.clockwise;
    // A corner pie gets one half because that gives a simple triangle: (0, 0), (0, 100), (100,
    // 100), whose centre is (33.3, 66.7).
    img.SetFillAmount(c.method == FillMethod::Radial90 ? 0.5f : 0.25f);
    const Vector2 got = Centroid(img, square);
    EXPECT_NEAR(got.x, c.centroid.x, 0.5f);
    EXPECT_NEAR(got.y, c.centroid.y, 0.5f);
  }
}

TEST(ImageFillTest, FillAmountIsClampedAndSimpleImagesIgnoreIt) {
  Image img;
  // NaN has to become 0; it compares false with everything, so a clamp made of plain comparisons
  // could let it through.
  const float inputs[] = {1.5f, -0.2f, std::nanf(""), 0.4f};
  const float expected[] = {1.0f, 0.0f, 0.0f, 0.4f};
  for (int i = 0; i < 4; ++i) {
    img.SetFillAmount(inputs[i]);
    EXPECT_EQ(img.fillAmount(), expected[i]);
  }
  img.type = ImageType::Simple;
  // The amount is still 0.4 from the last pass, yet a Simple image covers its whole rectangle.
  EXPECT_NEAR(CoveredFraction(img, Rect{0, 0, 10, 10}), 1.0f, 1e-5f);
}

TEST_F(UiTest, NitroBarDrawsItsFillOnTheScreenScaledByTheCanvas) {
  canvas_->referenceResolution = {1920.0f, 1080.0f};  // the screen is 2/3 of it
  auto* go = Widget("NitroBar", {960, 540}, {300, 30});
  auto* bar = go->AddComponent<Image>();
  bar->type = ImageType::Filled;
  bar->fillMethod = FillMethod::Horizontal;
  bar->SetFillAmount(0.5f);
  DrawList2D list;
  bar->BuildGeometry(list, Matrix3x3(1.0f), RectTransform::RectOf(go), Color::White());
  // The geometry is built with an identity matrix, so its area is in canvas units: half of 300 ×
  // 30, with no canvas scale applied.
  EXPECT_NEAR(list.CoveredArea(), 150.0f * 30.0f, 0.1f);
  EXPECT_NEAR(canvas_->scaleFactor(), 2.0f / 3.0f, 1e-5f);
  // The scale shows up here: 960 × 2/3 = 640 and 540 × 2/3 = 360.
  EXPECT_NEAR(UiQuery::ScreenCenter(go).x, 640.0f, 1e-3f);
  EXPECT_NEAR(UiQuery::ScreenCenter(go).y, 360.0f, 1e-3f);
}
