// The keyboard and controller focus: arrows and the d-pad move it spatially
// (skipping what cannot be used, wrapping along a row or column), Enter / A
// use the focused widget, Escape / B reach the screen as "back", and the
// focused widget is outlined in what the renderer draws.
#include <string>
#include <vector>

#include "engine/render/draw_list_2d.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "ui_fixture.h"

using namespace engine;

namespace {

enum class Via { Keys, Pad };

KeyCode KeyOf(MoveDirection d) {
  switch (d) {
    case MoveDirection::Left:
      return KeyCode::LeftArrow;
    case MoveDirection::Right:
      return KeyCode::RightArrow;
    case MoveDirection::Up:
      return KeyCode::UpArrow;
    case MoveDirection::Down:
      return KeyCode::DownArrow;
  }
  return KeyCode::None;
}

GamepadButton PadOf(MoveDirection d) {
  switch (d) {
    case MoveDirection::Left:
      return GamepadButton::DPadLeft;
    case MoveDirection::Right:
      return GamepadButton::DPadRight;
    case MoveDirection::Up:
      return GamepadButton::DPadUp;
    case MoveDirection::Down:
      return GamepadButton::DPadDown;
  }
  return GamepadButton::A;
}

class FocusTest : public UiTest {
 protected:
  // A menu of three rows: "Play" wide on top; "Cars", "Tracks" (locked: not
  // interactable), "Shop" in the middle; "Settings", "Hidden" (inactive),
  // "Quit" at the bottom.
  void SetUp() override {
    UiTest::SetUp();
    InputSimulator::GamepadConnect(true);
    MakeButton("Play", {640, 560}, {500, 80});
    MakeButton("Cars", {250, 360});
    MakeButton("Tracks", {640, 360})->interactable = false;
    MakeButton("Shop", {1030, 360});
    MakeButton("Settings", {250, 160});
    MakeButton("Hidden", {640, 160})->gameObject()->SetActive(false);
    MakeButton("Quit", {1030, 160});
    Frames();
  }

  void Move(Via via, MoveDirection d) {
    if (via == Via::Keys)
      Key(KeyOf(d));
    else
      Pad(PadOf(d));
  }
};

using D = MoveDirection;

TEST_F(FocusTest, ArrowsAndDPadMoveTheFocusToTheNearestUsableWidgetThatWay) {
  struct Case {
    const char* from;
    std::vector<D> moves;
    const char* expected;
  };
  const Case cases[] = {
      {"Play", {D::Down}, "Cars"},            // the nearest below, not the locked one
      {"Cars", {D::Right}, "Shop"},           // skips "Tracks" (not interactable)
      {"Settings", {D::Right}, "Quit"},       // skips "Hidden" (inactive)
      {"Shop", {D::Up}, "Play"},              // the wide one above
      {"Cars", {D::Down, D::Right}, "Quit"},  // two moves
      {"Quit", {D::Up, D::Up}, "Play"},
      // Wrap rules: along a row to its far end, along a column likewise.
      {"Shop", {D::Right}, "Cars"},
      {"Cars", {D::Left}, "Shop"},
      {"Settings", {D::Down}, "Cars"},  // the column's top widget is "Cars"
      // Nothing in the top row: the nearest the other way round.
      {"Play", {D::Left}, "Cars"},
      {"Play", {D::Right}, "Shop"},
  };
  for (Via via : {Via::Keys, Via::Pad}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(via == Via::Keys ? "keys " : "pad ") + c.from + " -> " + c.expected);
      UiQuery::FindSelectable(c.from)->Select();
      for (D d : c.moves) Move(via, d);
      EXPECT_EQ(UiQuery::SelectedName(), c.expected);
    }
  }
}

TEST_F(FocusTest, WithoutWrappingTheFocusStaysAtTheEnd) {
  EventSystem::wrapNavigation = false;
  UiQuery::FindSelectable("Shop")->Select();
  Key(KeyCode::RightArrow);
  EventSystem::wrapNavigation = true;
  EXPECT_EQ(UiQuery::SelectedName(), "Shop");
}

TEST_F(FocusTest, ScreensSelectTheirFirstWidgetInReadingOrderAndNothingMovesWithoutAFocus) {
  Key(KeyCode::DownArrow);
  EXPECT_EQ(UiQuery::SelectedName(), "") << "no focus until a screen gives one";
  ASSERT_TRUE(EventSystem::SelectFirst());
  EXPECT_EQ(UiQuery::SelectedName(), "Play");
  auto* bottom = Widget("Bottom row", {640, 160}, {1280, 100});
  MakeButton("Back", {100, 50}, {150, 60}, bottom);
  MakeButton("Next", {1100, 50}, {150, 60}, bottom);
  ASSERT_TRUE(EventSystem::SelectFirst(bottom));
  EXPECT_EQ(UiQuery::SelectedName(), "Back") << "left of its row";
}

TEST_F(FocusTest, EnterAndAClickTheFocusedButtonOnce) {
  int clicks = 0;
  UiQuery::FindButton("Shop")->onClick.AddListener([&] { ++clicks; });
  std::vector<std::string> submitted;
  EventSystem::onSubmit.AddListener([&](GameObject* go) { submitted.push_back(go->name()); });
  UiQuery::FindSelectable("Shop")->Select();
  Key(KeyCode::Return);
  EXPECT_EQ(clicks, 1);
  Pad(GamepadButton::A);
  EXPECT_EQ(clicks, 2);
  Key(KeyCode::KeypadEnter);
  EXPECT_EQ(clicks, 3);
  EXPECT_EQ(submitted, (std::vector<std::string>{"Shop", "Shop", "Shop"}));
  // A locked button takes the focus from code but Enter does nothing.
  UiQuery::FindSelectable("Tracks")->Select();
  int locked = 0;
  UiQuery::FindButton("Tracks")->onClick.AddListener([&] { ++locked; });
  Key(KeyCode::Return);
  EXPECT_EQ(locked, 0);
}

TEST_F(FocusTest, EscapeAndBAreTheScreensBackWithOrWithoutAFocus) {
  int backs = 0;
  EventSystem::onBack.AddListener([&] { ++backs; });
  Key(KeyCode::Escape);
  EXPECT_EQ(backs, 1) << "nothing focused";
  UiQuery::FindSelectable("Cars")->Select();
  Pad(GamepadButton::B);
  EXPECT_EQ(backs, 2);
  EXPECT_EQ(UiQuery::SelectedName(), "Cars") << "back does not move the focus";
  Key(KeyCode::AndroidBack);
  EXPECT_EQ(backs, 3);
}

TEST_F(FocusTest, AHeldArrowRepeatsAfterAPause) {
  // A column of five buttons, 0.02 s frames: the first move at once, the
  // next after 0.4 s, then one every 0.1 s.
  auto* column = Widget("Column", {640, 360}, {1280, 720});
  column->AddComponent<CanvasGroup>();
  for (const auto& [name, active] : std::vector<std::pair<std::string, bool>>{{"Play", false},
                                                                              {"Cars", false},
                                                                              {"Shop", false},
                                                                              {"Settings", false},
                                                                              {"Quit", false},
                                                                              {"Tracks", false}})
    GameObject::Find(name)->SetActive(active);
  for (int i = 0; i < 5; ++i)
    MakeButton("Row " + std::to_string(i), {640, 650.0f - i * 120.0f}, {200, 60}, column);
  Frames();
  UiQuery::FindSelectable("Row 0")->Select();
  InputSimulator::KeyDown(KeyCode::DownArrow);
  Frames();
  EXPECT_EQ(UiQuery::SelectedName(), "Row 1");
  Frames(18);  // 0.38 s held
  EXPECT_EQ(UiQuery::SelectedName(), "Row 1");
  Frames(2);
  EXPECT_EQ(UiQuery::SelectedName(), "Row 2");
  Frames(5);
  EXPECT_EQ(UiQuery::SelectedName(), "Row 3");
  InputSimulator::KeyUp(KeyCode::DownArrow);
  Frames(30);
  EXPECT_EQ(UiQuery::SelectedName(), "Row 3");
}

TEST_F(FocusTest, AFocusScopeKeepsTheArrowsInsideAPanel) {
  auto* panel = Widget("Pause panel", {640, 360}, {400, 300});
  MakeButton("Resume", {200, 220}, {200, 60}, panel);
  MakeButton("Restart", {200, 80}, {200, 60}, panel);
  Frames();
  EventSystem::PushFocusScope(panel);
  UiQuery::FindSelectable("Resume")->Select();
  Key(KeyCode::DownArrow);
  EXPECT_EQ(UiQuery::SelectedName(), "Restart");
  Key(KeyCode::DownArrow);
  EXPECT_EQ(UiQuery::SelectedName(), "Resume") << "wraps inside the panel";
  EventSystem::PopFocusScope(panel);
  UiQuery::FindSelectable("Restart")->Select();
  Key(KeyCode::DownArrow);
  EXPECT_EQ(UiQuery::SelectedName(), "Settings") << "the whole screen again";
}

TEST_F(FocusTest, AFocusedWidgetThatGoesAwayLosesTheFocus) {
  UiQuery::FindSelectable("Cars")->Select();
  GameObject::Find("Cars")->SetActive(false);
  Frames();
  EXPECT_EQ(UiQuery::SelectedName(), "");
}

TEST_F(FocusTest, ATapMovesTheFocusOnlyOnceTheKeyboardHasIt) {
  ASSERT_TRUE(UiQuery::TapButton("Shop"));
  Frames(2);
  EXPECT_EQ(UiQuery::SelectedName(), "") << "touch players see no focus";
  UiQuery::FindSelectable("Cars")->Select();
  ASSERT_TRUE(UiQuery::TapButton("Quit"));
  Frames(2);
  EXPECT_EQ(UiQuery::SelectedName(), "Quit");
}

TEST_F(FocusTest, TheFocusedWidgetIsOutlinedInTheOverlayAndTinted) {
  DrawList2D before;
  UiQuery::BuildDrawList(before);
  Button* shop = UiQuery::FindButton("Shop");
  shop->colors.selectedColor = {1.0f, 0.5f, 0.5f, 1.0f};
  shop->Select();
  Frames();
  DrawList2D after;
  UiQuery::BuildDrawList(after);
  // Four bands round the 200 × 80 button, each about 3 px deep.
  const float band = after.CoveredArea() - before.CoveredArea();
  EXPECT_NEAR(band, 2.0f * (200 + 80) * 3.0f + 4 * 9.0f, 80.0f);
  // The bands lie round the button's edges (centre 1030, 360).
  const Vertex2D& last = after.vertices().back();
  EXPECT_NEAR(last.position.x, 1030.0f, 110.0f);
  EXPECT_NEAR(last.position.y, 360.0f, 50.0f);
  EXPECT_EQ(last.color.r, EventSystem::focusHighlightColor.r);
  EXPECT_EQ(shop->GetComponent<Image>()->tint().g, 0.5f);
}

}  // namespace
