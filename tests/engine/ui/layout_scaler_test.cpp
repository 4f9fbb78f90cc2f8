// Layout groups place their children in rows, columns and grids; the canvas
// scaler with a safe area keeps every control of a 1280 × 720 layout on
// screen from 4:3 to 21:9 and out of the screen's insets.
#include <string>
#include <vector>

#include "engine/ui/focus_navigation.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/safe_area.h"
#include "ui_fixture.h"

using namespace engine;

namespace {

// The rectangle of a named object in canvas units (lower-left corner, size).
Rect CanvasRect(const std::string& name) {
  // Finds the object by name, so one call reads the last layout made; a case has to run Frames()
  // before it asks for a rectangle.
  const GameObject* go = GameObject::Find(name);
  const Rect r = RectTransform::RectOf(go);
  // Only the lower-left corner goes through the canvas transform. Width and height are copied from
  // the local rectangle, so the result holds for widgets that are neither scaled nor rotated on
  // the canvas.
  const Vector2 p = Vector2(RectTransform::LocalToCanvas(go) * Vector3(r.min(), 1.0f));
  return {p.x, p.y, r.width, r.height};
}

class LayoutTest : public UiTest {
 protected:
  // A 600 × 400 panel with its lower-left corner at (100, 100) and three
  // children of 100 × 50, 200 × 50 and 100 × 80.
  template <class G>
  G* Panel() {
    // Widget takes a centre and a size: 400 - 600 / 2 = 100 and 300 - 400 / 2 = 100, so the panel
    // spans x 100..700 and y 100..500.
    auto* go = Widget("Panel", {400, 300}, {600, 400});
    auto* g = go->AddComponent<G>();
    // The children's own positions are placeholders that the group overwrites; their sizes and the
    // order A, B, C are what the expected rectangles depend on.
    Widget("A", {0, 0}, {100, 50}, go);
    Widget("B", {0, 0}, {200, 50}, go);
    Widget("C", {0, 0}, {100, 80}, go);
    return g;
  }
};

// Lower right row: the children and gaps take 100 + 200 + 100 + 2 * 5 = 410, so A starts at 690 -
// 410 = 280. Middle centre column: 50 + 50 + 80 + 10 = 190 high round y 300, so its top is 395 and
// A's lower edge is at 345.
TEST_F(LayoutTest, RowsAndColumnsPlaceChildrenInOrderWithPaddingSpacingAndAlignment) {
  struct Case {
    const char* name;
    bool vertical;
    TextAnchor alignment;
    // Both flags act along the group's own axis, width for a row and height for a column. With
    // both set, a row shares 580 - 10 = 570 equally, 190 for each child, while the heights stay
    // 50, 50 and 80.
    bool controlAlong, expandAlong;
    Rect a, b, c;
  };
  // Padding 10 all round, spacing 5: inner box x 110..690, y 110..490.
  const Case cases[] = {
      {"row, upper left",
       false,
       TextAnchor::UpperLeft,
       false,
       false,
       {110, 440, 100, 50},
       {215, 440, 200, 50},
       {420, 410, 100, 80}},
      {"row, lower right",
       false,
       TextAnchor::LowerRight,
       false,
       false,
       {280, 110, 100, 50},
       {385, 110, 200, 50},
       {590, 110, 100, 80}},
      {"row, equal shares",
       false,
       TextAnchor::UpperLeft,
       true,
       true,
       {110, 440, 190, 50},
       {305, 440, 190, 50},
       {500, 410, 190, 80}},
      {"column, upper left",
       true,
       TextAnchor::UpperLeft,
       false,
       false,
       {110, 440, 100, 50},
       {110, 385, 200, 50},
       {110, 300, 100, 80}},
      {"column, middle centre",
       true,
       TextAnchor::MiddleCenter,
       false,
       false,
       {350, 345, 100, 50},
       {300, 290, 200, 50},
       {350, 205, 100, 80}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case runs the fixture anew, because Panel() makes objects with the same names every
    // time and CanvasRect looks them up by name.
    SetUp();
    // The two branches yield different pointer types, so one is cast to the common base and the
    // other then converts to it.
    HorizontalOrVerticalLayoutGroup* g =
        c.vertical ? static_cast<HorizontalOrVerticalLayoutGroup*>(Panel<VerticalLayoutGroup>())
                   : Panel<HorizontalLayoutGroup>();
    g->padding = {10, 10, 10, 10};
    g->spacing = 5;
    g->childAlignment = c.alignment;
    (c.vertical ? g->childControlHeight : g->childControlWidth) = c.controlAlong;
    (c.vertical ? g->childForceExpandHeight : g->childForceExpandWidth) = c.expandAlong;
    Frames();
    EXPECT_EQ(CanvasRect("A"), c.a);
    EXPECT_EQ(CanvasRect("B"), c.b);
    EXPECT_EQ(CanvasRect("C"), c.c);
    TearDown();
  }
}

TEST_F(LayoutTest, InactiveAndIgnoredChildrenTakeNoPlace) {
  auto* g = Panel<HorizontalLayoutGroup>();
  GameObject::Find("A")->SetActive(false);
  // B stays active, unlike A, but its LayoutElement takes it out of the row.
  GameObject::Find("B")->AddComponent<LayoutElement>()->ignoreLayout = true;
  Frames();
  // With no padding set, C sits at the panel's left edge and hangs from its top: 500 - 80 = 420. A
  // place kept for A or B would push it right by at least 100.
  EXPECT_EQ(CanvasRect("C"), (Rect{100, 420, 100, 80})) << "first in the row";
  g->LayoutNow();
}

// Flexible: 250 + 10 + 250 = 510 fits in 600 but a third cell does not, so C opens the second row
// at y 400 - 110 = 290. Three fixed columns put C at x 100 + 2 * 260 = 620, past the panel's right
// edge, so the count wins over the width. Three fixed rows leave one column, with C at y 400 - 220
// = 180.
TEST_F(LayoutTest, GridsFillRowsFromTheTopLeftByTheirConstraint) {
  struct Case {
    GridLayoutGroup::Constraint constraint;
    int count;
    Rect third;  // where the third child goes
  };
  // 600 wide, cells 250 × 100, spacing 10: two columns fit.
  const Case cases[] = {
      {GridLayoutGroup::Constraint::Flexible, 0, {100, 290, 250, 100}},
      {GridLayoutGroup::Constraint::FixedColumnCount, 3, {620, 400, 250, 100}},
      {GridLayoutGroup::Constraint::FixedRowCount, 3, {100, 180, 250, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.constraint));
    SetUp();
    auto* g = Panel<GridLayoutGroup>();
    // The cell size replaces the children's own sizes: A is made 100 × 50 and comes out 250 × 100.
    g->cellSize = {250, 100};
    g->spacing = {10, 10};
    g->constraint = c.constraint;
    g->constraintCount = c.count;
    Frames();
    // The first cell is the same under each constraint: the top left, with its lower edge at 500 -
    // 100 = 400.
    EXPECT_EQ(CanvasRect("A"), (Rect{100, 400, 250, 100}));
    EXPECT_EQ(CanvasRect("C"), c.third);
    TearDown();
  }
}

TEST_F(LayoutTest, NestedGroupsAndFitToContentSettleInOneFrame) {
  // A column that fits its height holding a row of two buttons.
  auto* column = Widget("Column", {640, 360}, {400, 10});
  auto* v = column->AddComponent<VerticalLayoutGroup>();
  // The column starts only 10 high and must take its height from its children, while its width of
  // 400 is handed down to them.
  v->fitToContent = true;
  v->spacing = 10;
  v->childControlWidth = v->childForceExpandWidth = true;
  Widget("Title", {0, 0}, {100, 60}, column);
  auto* row = Widget("Row", {0, 0}, {100, 80}, column);
  auto* h = row->AddComponent<HorizontalLayoutGroup>();
  // The row's width comes from the column, so the buttons' widths are right only if the column has
  // sized the row before the row shares it out.
  h->childControlWidth = h->childForceExpandWidth = true;
  h->spacing = 20;
  MakeButton("Yes", {0, 0}, {10, 80}, row);
  MakeButton("No", {0, 0}, {10, 80}, row);
  Frames();
  // Title 60, gap 10 and row 80 make 150.
  EXPECT_EQ(CanvasRect("Column").height, 150.0f);
  // The row is stretched to 400, so each button gets (400 - 20) / 2 = 190, and the second starts
  // 190 + 20 = 210 after the first.
  EXPECT_EQ(CanvasRect("Yes").width, 190.0f) << "half the row less the gap";
  EXPECT_EQ(CanvasRect("No").x, CanvasRect("Yes").x + 210.0f);
  EXPECT_TRUE(UiQuery::TapButton("No")) << "hit where it is laid out";
}

class ScalerTest : public UiTest {
 protected:
  // A 1280 × 720 layout: a safe panel holding controls in the four corners,
  // on the edges and in the middle.
  void Build() {
    canvas_->screenMatchMode = ScreenMatchMode::Expand;
    auto* safe = GameObject::Create("Safe");
    safe->transform()->SetParent(canvas_->gameObject()->transform(), false);
    safe->AddComponent<RectTransform>();
    safe->AddComponent<SafeArea>();
    struct Spot {
      const char* name;
      Vector2 anchor;
    };
    for (const Spot& s :
         {Spot{"Pause", {0, 1}}, Spot{"Map", {1, 1}}, Spot{"Brake", {0, 0}}, Spot{"Gas", {1, 0}},
          Spot{"Results", {0.5f, 0.5f}}, Spot{"Next", {0.5f, 0}}}) {
      Button* b = MakeButton(s.name, {0, 0}, {160, 90}, safe);
      auto* rt = b->GetComponent<RectTransform>();
      // Anchors and pivot share one point, so the button keeps its size and its matching corner
      // lies on the panel's. With {0, 1}, the top-left corner of "Pause" meets the panel's
      // top-left corner.
      rt->anchorMin = rt->anchorMax = rt->pivot = s.anchor;
      rt->anchoredPosition = Vector2(0.0f);
    }
  }
};

TEST_F(ScalerTest, ScaleRulesForEachScreenShape) {
  struct Case {
    Vector2 screen;
    ScreenMatchMode mode;
    float match;
    float scale;
  };
  const Vector2 ref(1280, 720);
  const Case cases[] = {
      {{1920, 1080}, ScreenMatchMode::Expand, 0, 1.5f},
      {{2560, 1080}, ScreenMatchMode::Expand, 0, 1.5f},  // 21:9: limited by height
      {{1024, 768}, ScreenMatchMode::Expand, 0, 0.8f},   // 4:3: limited by width
      {{1024, 768}, ScreenMatchMode::Shrink, 0, 1.0666667f},
      {{2560, 1080}, ScreenMatchMode::MatchWidthOrHeight, 1, 1.5f},
      {{2560, 720}, ScreenMatchMode::MatchWidthOrHeight, 0.5f, 1.4142135f},
      {{0, 0}, ScreenMatchMode::Expand, 0, 1.0f},  // a minimised window
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.screen.x) + " x " + std::to_string(c.screen.y));
    EXPECT_FLOAT_EQ(Canvas::ScaleFor(c.screen, ref, c.mode, c.match), c.scale);
  }
}

TEST_F(ScalerTest, EveryControlStaysInsideTheSafeScreenOnEveryShape) {
  struct Case {
    const char* name;
    int w, h;
    ScreenInsets insets;
  };
  const Case cases[] = {
      {"16:9 1920 x 1080", 1920, 1080, {}},
      {"21:9 2560 x 1080", 2560, 1080, {}},
      {"4:3 1024 x 768", 1024, 768, {}},
      {"16:9 1280 x 720", 1280, 720, {}},
      {"phone with a notch", 2400, 1080, {120, 40, 0, 60}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Screen::SetSize(c.w, c.h);
    // Screen size and insets are static state that outlives the case, so the insets are cleared at
    // the end of each pass and the size is put back after the loop.
    SafeArea::SetScreenInsets(c.insets);
    Build();
    Frames();
    const Rect safe = SafeArea::ScreenSafeArea();
    for (const char* name : {"Pause", "Map", "Brake", "Gas", "Results", "Next"}) {
      SCOPED_TRACE(name);
      const Rect r = ui_detail::ScreenRectOf(GameObject::Find(name));
      // The bounds are compared in screen pixels; the small slack absorbs float rounding from the
      // canvas scale.
      EXPECT_GE(r.x, safe.x - 0.01f);
      EXPECT_GE(r.y, safe.y - 0.01f);
      EXPECT_LE(r.x + r.width, safe.x + safe.width + 0.01f);
      EXPECT_LE(r.y + r.height, safe.y + safe.height + 0.01f);
      // Never smaller than at 1024 × 768 (0.8 ×), so still a thumb's size.
      EXPECT_GE(r.width, 160 * 0.8f - 0.01f);
      EXPECT_TRUE(UiQuery::IsReachable(GameObject::Find(name)));
    }
    // The corners really are in the corners of the safe area.
    const Rect pause = ui_detail::ScreenRectOf(GameObject::Find("Pause"));
    // Staying inside would also hold if the controls all sat in the middle, so this pins "Pause"
    // to the left and top edges. Y grows upwards, so the top is y + height.
    EXPECT_NEAR(pause.x, safe.x, 0.01f);
    EXPECT_NEAR(pause.y + pause.height, safe.y + safe.height, 0.01f);
    SafeArea::SetScreenInsets({});
    TearDown();
  }
  Screen::SetSize(1280, 720);
}

}  // namespace
