// Canvas scaling and rectangle layout: anchors, pivots, stretching, nesting,
// and the Transform's scale and rotation.
#include <cmath>

#include "ui_fixture.h"

using namespace engine;

// With a screen of 1920 × 1080 and a reference of 960 × 1080, the width ratio is 2 and the height
// ratio is 1. Halfway in log space gives 2^0.5 × 1^0.5, about 1.414, and not the plain average of
// 1.5.
TEST_F(UiTest, CanvasScalesFromItsReferenceResolution) {
  struct Case {
    int w, h;
    Vector2 reference;
    float match;
    float expected;
  };
  const Case cases[] = {
      {1920, 1080, {1920, 1080}, 0.5f, 1.0f},
      {1280, 720, {1920, 1080}, 0.5f, 2.0f / 3.0f},
      {1920, 1080, {960, 1080}, 0.0f, 2.0f},             // match width
      {1920, 1080, {960, 1080}, 1.0f, 1.0f},             // match height
      {1920, 1080, {960, 1080}, 0.5f, std::sqrt(2.0f)},  // halfway in log space
  };
  for (const Case& c : cases) {
    // No frame is run after the change, so scaleFactor() and size() must follow the new screen
    // size at once.
    Screen::SetSize(c.w, c.h);
    canvas_->referenceResolution = c.reference;
    canvas_->matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas_->scaleFactor(), c.expected, 1e-4f);
    // Whatever the match value, the canvas width times the scale must give back the screen width.
    EXPECT_NEAR(canvas_->size().x * canvas_->scaleFactor(), static_cast<float>(c.w), 1e-2f);
  }
}

// For the badge, anchor (1280, 720) plus offset (-10, -10) puts the top-right pivot at (1270,
// 710), and taking off 100 × 50 gives (1170, 660). Between separated anchors, sizeDelta is added
// to the span: 1280 - 40 = 1240 wide, from 20 to 1260.
TEST_F(UiTest, AnchorsPivotAndOffsetPlaceTheRectangle) {
  struct Case {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, position, sizeDelta;
    Vector2 expectMin, expectMax;  // canvas corners
  };
  const Case cases[] = {
      {"top-right corner badge",
       {1, 1},
       {1, 1},
       {1, 1},
       {-10, -10},
       {100, 50},
       {1170, 660},
       {1270, 710}},
      {"centred",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0, 0},
       {200, 100},
       {540, 310},
       {740, 410}},
      {"stretched with margins",
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {0, 0},
       {-40, -20},
       {20, 10},
       {1260, 710}},
      {"bottom bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {0, 60}, {0, 5}, {1280, 65}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* go = GameObject::Create(c.name);
    go->transform()->SetParent(canvas_->transform(), false);
    auto* rt = go->AddComponent<RectTransform>();
    rt->anchorMin = c.anchorMin;
    rt->anchorMax = c.anchorMax;
    rt->pivot = c.pivot;
    rt->anchoredPosition = c.position;
    rt->sizeDelta = c.sizeDelta;
    Vector2 corners[4];
    rt->GetCanvasCorners(corners);
    // Corner 0 is the bottom-left and corner 2 the top-right; these two fix an unrotated
    // rectangle.
    EXPECT_NEAR(corners[0].x, c.expectMin.x, 1e-3f);
    EXPECT_NEAR(corners[0].y, c.expectMin.y, 1e-3f);
    EXPECT_NEAR(corners[2].x, c.expectMax.x, 1e-3f);
    EXPECT_NEAR(corners[2].y, c.expectMax.y, 1e-3f);
  }
}

TEST_F(UiTest, ChildLayoutFollowsItsParentsScaleAndRotation) {
  auto* panel = Widget("Panel", {640, 360}, {400, 200});
  auto* child = Widget("Knob", {0, 0}, {20, 20}, panel);  // at the panel's bottom-left
  auto* rt = child->GetComponent<RectTransform>();
  // The panel's bottom-left corner is its centre minus half its size: 640 - 200 = 440 and 360 -
  // 100 = 260.
  EXPECT_NEAR(rt->canvasPosition().x, 440.0f, 1e-3f);
  EXPECT_NEAR(rt->canvasPosition().y, 260.0f, 1e-3f);

  // Mirrored (the left-handed driving layout): the knob moves to the right.
  panel->transform()->SetLocalScale({-1.0f, 1.0f, 1.0f});
  // The knob lies 200 left of the panel's pivot; mirrored, it lies 200 to the right, at 640 + 200.
  EXPECT_NEAR(rt->canvasPosition().x, 840.0f, 1e-3f);

  // A quarter turn about the view axis turns anticlockwise on screen.
  panel->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
  panel->transform()->SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
  // A quarter turn takes (x, y) to (-y, x), so the offset (-200, -100) becomes (100, -200), and
  // the knob lands at (740, 160).
  EXPECT_NEAR(rt->canvasPosition().x, 740.0f, 1e-3f);
  EXPECT_NEAR(rt->canvasPosition().y, 160.0f, 1e-3f);
  // Hit-testing follows the turn.
  EXPECT_TRUE(rt->ContainsScreenPoint({740.0f, 160.0f}));
  // The place where the knob was before the turn must no longer count as a hit.
  EXPECT_FALSE(rt->ContainsScreenPoint({440.0f, 260.0f}));
}

TEST_F(UiTest, MovingARectangleToACanvasPointSetsItsOffset) {
  auto* panel = Widget("Panel", {640, 360}, {400, 200});
  auto* brake = Widget("Brake", {50, 50}, {40, 40}, panel);
  auto* rt = brake->GetComponent<RectTransform>();
  rt->SetCanvasPosition({500.0f, 300.0f});
  EXPECT_NEAR(rt->canvasPosition().x, 500.0f, 1e-3f);
  EXPECT_NEAR(rt->canvasPosition().y, 300.0f, 1e-3f);
  // The anchors sit at the parent's bottom-left corner, (440, 260), so the offset is 500 - 440 =
  // 60 and 300 - 260 = 40.
  EXPECT_NEAR(rt->anchoredPosition.x, 60.0f, 1e-3f);
  EXPECT_NEAR(rt->anchoredPosition.y, 40.0f, 1e-3f);
}
