// Toggles, toggle groups and sliders, operated by pointers, keys and code.
#include <string>
#include <vector>

#include "ui_fixture.h"

using namespace engine;

namespace {

// Operates toggles, toggle groups and sliders through simulated taps, keys, a gamepad button and
// direct calls, then compares their state and the number of change callbacks. The group tests that
// call Make get three toggles with a counter hooked to each, which Tap acts on and On reads. The
// slider tests build one slider apiece and set it in code, by keys or by a touch moved across it.
// Simulated input is only read while frames run, so frames come between an event and the check of
// its effect.
class ToggleGroupTest : public UiTest {
 protected:
  // Three toggles in a group; "Medium" starts on.
  void Make(bool allowSwitchOff) {
    // The test that presses A through Pad needs a connected gamepad.
    InputSimulator::GamepadConnect(true);
    auto* go = Widget("Difficulty", {640, 360}, {600, 100});
    group_ = go->AddComponent<ToggleGroup>();
    group_->allowSwitchOff = allowSwitchOff;
    for (const char* name : {"Easy", "Medium", "Hard"}) {
      // The name is compared as a std::string because == on two char pointers would compare
      // addresses. The toggles hang under the canvas, not under "Difficulty"; only the group
      // pointer ties them together.
      Toggle* t = MakeToggle(name, {0, 0}, group_, std::string(name) == "Medium");
      // Counters start from zero on every Make, since the map outlives a single case of the table
      // test. The listener is added after MakeToggle has set the starting state, so that state is
      // not counted.
      changes_[name] = 0;
      t->onValueChanged.AddListener([this, name](bool) { ++changes_[name]; });
    }
    // Spread in a row, 340 units apart and 60 wide, so a tap hits one toggle and the left and
    // right arrows walk Easy, Medium, Hard in that order.
    UiQuery::FindToggle("Easy")->GetComponent<RectTransform>()->anchoredPosition = {300, 360};
    UiQuery::FindToggle("Medium")->GetComponent<RectTransform>()->anchoredPosition = {640, 360};
    UiQuery::FindToggle("Hard")->GetComponent<RectTransform>()->anchoredPosition = {980, 360};
    Frames();
  }
  // Joins the names with "+", so two toggles on at once would read like "Easy+Hard" and fail a
  // comparison with one name; none on gives an empty string.
  std::string On() const {
    std::string out;
    for (Toggle* t : group_->ActiveToggles())
      out += (out.empty() ? "" : "+") + t->gameObject()->name();
    return out;
  }
  // A failed ASSERT here leaves only Tap, not the calling test, which goes on to its own checks.
  void Tap(const char* name) {
    ASSERT_TRUE(UiQuery::Tap(UiQuery::FindToggle(name)->gameObject()));
    Frames(2);
  }
  ToggleGroup* group_ = nullptr;
  std::map<std::string, int> changes_;
};

TEST_F(ToggleGroupTest, TappingATogglePicksItAloneAndTheStrictGroupKeepsOneOn) {
  struct Case {
    bool allowSwitchOff;
    std::vector<const char*> taps;
    const char* on;
  };
  const Case cases[] = {
      {false, {"Hard"}, "Hard"},
      {false, {"Hard", "Easy"}, "Easy"},
      {false, {"Medium"}, "Medium"},  // the one that is on stays on
      {true, {"Medium"}, ""},         // unless switching off is allowed
      {true, {"Medium", "Hard"}, "Hard"},
      {true, {"Hard", "Hard"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("allowSwitchOff ") + (c.allowSwitchOff ? "yes" : "no") + ", " +
                 std::to_string(c.taps.size()) + " taps ending on " + c.taps.back());
    // Each case gets a new scene, canvas and group, so it starts from Medium on whatever the taps
    // of the case before did.
    SetUp();
    Make(c.allowSwitchOff);
    for (const char* t : c.taps) Tap(t);
    EXPECT_EQ(On(), c.on);
    TearDown();
  }
}

TEST_F(ToggleGroupTest, ListenersHearEachChangeOnceAndTheCheckMarkFollows) {
  Make(false);
  Tap("Hard");
  EXPECT_EQ(changes_["Hard"], 1);
  EXPECT_EQ(changes_["Medium"], 1) << "turned off";
  EXPECT_EQ(changes_["Easy"], 0);
  // The check marks are compared after a further frame, when the images have caught up with the
  // toggles.
  Frames();
  EXPECT_TRUE(GameObject::Find("Hard Check")->GetComponent<Image>()->enabled());
  EXPECT_FALSE(GameObject::Find("Medium Check")->GetComponent<Image>()->enabled());
  // The group's rule holds without notification too: Hard goes off at once, with no frame run in
  // between.
  UiQuery::FindToggle("Easy")->SetIsOnWithoutNotify(true);
  EXPECT_EQ(On(), "Easy");
  EXPECT_EQ(changes_["Easy"], 0) << "restoring a setting tells nobody";
}

TEST_F(ToggleGroupTest, EnterAndATurnTheFocusedToggleOn) {
  Make(false);
  // Moving the focus and switching on are separate steps: Right goes from Medium to Hard and
  // Return turns it on, then two Lefts pass Medium to reach Easy, where A does the same.
  UiQuery::FindSelectable("Medium")->Select();
  Key(KeyCode::RightArrow);
  Key(KeyCode::Return);
  EXPECT_EQ(On(), "Hard");
  Key(KeyCode::LeftArrow);
  Key(KeyCode::LeftArrow);
  Pad(GamepadButton::A);
  EXPECT_EQ(On(), "Easy");
}

TEST_F(ToggleGroupTest, AStrictGroupWithNothingOnTurnsItsFirstOnWhenItStarts) {
  auto* go = Widget("Mode", {640, 360}, {600, 100});
  // allowSwitchOff is left at its default, so this test also relies on groups being strict unless
  // told otherwise.
  auto* g = go->AddComponent<ToggleGroup>();
  MakeToggle("Circuit", {300, 200}, g);
  MakeToggle("Drift", {600, 200}, g);
  Frames();
  ASSERT_EQ(g->ActiveToggles().size(), 1u);
  EXPECT_EQ(g->ActiveToggles()[0]->gameObject()->name(), "Circuit");
  // Switching everything off in code overrides the strict rule; the state is read before another
  // frame runs.
  g->SetAllTogglesOff();
  EXPECT_FALSE(g->AnyTogglesOn());
}

TEST_F(ToggleGroupTest, AToggleOutsideAGroupFlipsBothWays) {
  Toggle* t = MakeToggle("Vibration", {640, 360});
  Frames();
  ASSERT_TRUE(UiQuery::Tap(t->gameObject()));
  Frames(2);
  EXPECT_TRUE(t->isOn());
  ASSERT_TRUE(UiQuery::Tap(t->gameObject()));
  Frames(2);
  EXPECT_FALSE(t->isOn());
}

using SliderTest = UiTest;

TEST_F(SliderTest, ValuesAreClampedToTheRangeAndRoundedWithWholeNumbers) {
  struct Case {
    float min, max;
    bool whole;
    float set, expected;
  };
  // NaN has no place in a range and ends up at 0, the lower end here. With whole numbers 3.4 goes
  // down to 3 and 3.6 up to 4.
  const Case cases[] = {
      {0, 1, false, 0.25f, 0.25f},    {0, 1, false, -3.0f, 0.0f},   {0, 1, false, 7.0f, 1.0f},
      {0, 1, false, NAN, 0.0f},       {0, 10, true, 3.4f, 3.0f},    {0, 10, true, 3.6f, 4.0f},
      {0, 10, true, 12.0f, 10.0f},    {1, 5, true, -1.0f, 1.0f},    {0.5f, 2.5f, true, 2.4f, 2.0f},
      {0.5f, 2.5f, true, 0.6f, 1.0f},  // rounds into the range, not out of it
      {10, 0, false, 4.0f, 4.0f},     {10, 0, false, 11.0f, 10.0f},  // a reversed range
  };
  Slider* s = MakeSlider("Volume", {640, 360});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max) +
                 (c.whole ? " whole " : " ") + std::to_string(c.set));
    // One slider serves every case, so both settings are replaced first and SetValue comes last,
    // to be judged by this case's range and not the previous one.
    s->SetWholeNumbers(c.whole);
    s->SetRange(c.min, c.max);
    s->SetValue(c.set);
    EXPECT_EQ(s->value(), c.expected);
  }
}

TEST_F(SliderTest, ArrowsStepAlongTheSlidersDirectionAndAcrossItMoveTheFocus) {
  struct Case {
    SliderDirection direction;
    KeyCode key;
    float expected;  // from 5 in 0..10, whole numbers
    bool focusStays;
  };
  const Case cases[] = {
      {SliderDirection::LeftToRight, KeyCode::RightArrow, 6, true},
      {SliderDirection::LeftToRight, KeyCode::LeftArrow, 4, true},
      {SliderDirection::RightToLeft, KeyCode::RightArrow, 4, true},  // the handle moves right
      {SliderDirection::RightToLeft, KeyCode::LeftArrow, 6, true},
      {SliderDirection::BottomToTop, KeyCode::UpArrow, 6, true},
      {SliderDirection::TopToBottom, KeyCode::UpArrow, 4, true},
      {SliderDirection::LeftToRight, KeyCode::DownArrow, 5, false},  // to "Below"
  };
  Slider* s = MakeSlider("Sensitivity", {640, 400});
  MakeButton("Below", {640, 150});
  s->SetRange(0, 10);
  s->SetWholeNumbers(true);
  int changes = 0;
  s->onValueChanged.AddListener([&](float) { ++changes; });
  for (const Case& c : cases) {
    SCOPED_TRACE(KeyName(c.key) + " direction " + std::to_string(static_cast<int>(c.direction)));
    s->direction = c.direction;
    // Every case starts from 5 without a callback, and the counter is cleared, so the count below
    // comes from the key alone.
    s->SetValueWithoutNotify(5);
    changes = 0;
    s->Select();
    Key(c.key);
    EXPECT_EQ(s->value(), c.expected);
    // One callback when the value moved, none when the key only moved the focus.
    EXPECT_EQ(changes, c.expected != 5 ? 1 : 0);
    EXPECT_EQ(UiQuery::SelectedName(), c.focusStays ? "Sensitivity" : "Below");
  }
  // Without whole numbers, a tenth of the range; the end holds.
  s->direction = SliderDirection::LeftToRight;
  // Whole numbers go off before the value is set, or 1.9 would be rounded to 2. A step is 0.2
  // here: 1.9 + 0.2 is held at 2, and one step back gives 1.8.
  s->SetWholeNumbers(false);
  s->SetRange(0, 2);
  s->SetValue(1.9f);
  s->Select();
  Key(KeyCode::RightArrow);
  EXPECT_FLOAT_EQ(s->value(), 2.0f);
  Key(KeyCode::LeftArrow);
  EXPECT_FLOAT_EQ(s->value(), 1.8f);
}

TEST_F(SliderTest, PressingAndDraggingSetTheValueFromThePointerAndMoveTheFill) {
  // 400 wide from x 440 to 840, 0..100 in whole numbers.
  Slider* s = MakeSlider("Music", {640, 360});
  s->SetRange(0, 100);
  s->SetWholeNumbers(true);
  Frames();
  // The value is the pointer's share of the bar: (540 - 440) / 400 is a quarter, so 25.
  InputSimulator::TouchBegin(1, {540, 360});
  Frames();
  EXPECT_EQ(s->value(), 25.0f);
  InputSimulator::TouchMove(1, {740, 365});
  Frames();
  EXPECT_EQ(s->value(), 75.0f);
  InputSimulator::TouchMove(1, {1200, 365});  // past the end
  Frames();
  EXPECT_EQ(s->value(), 100.0f);
  InputSimulator::TouchMove(1, {100, 365});
  Frames();
  EXPECT_EQ(s->value(), 0.0f);
  // Move and release fall before the same frame, and the last position must still count: (600 -
  // 440) / 400 gives 40.
  InputSimulator::TouchMove(1, {600, 365});
  InputSimulator::TouchEnd(1);
  Frames(2);
  EXPECT_EQ(s->value(), 40.0f);
  const Rect fill = RectTransform::RectOf(GameObject::Find("Music Fill"));
  EXPECT_FLOAT_EQ(fill.width, 160.0f) << "40 % of the bar";
  // Reversed, the same point means the other end.
  s->direction = SliderDirection::RightToLeft;
  // A quarter of the way from the left is three quarters from the right, so 75.
  InputSimulator::TouchBegin(1, {540, 360});
  InputSimulator::TouchEnd(1);
  Frames(2);
  EXPECT_EQ(s->value(), 75.0f);
}

TEST_F(SliderTest, ALockedSliderIgnoresPointersAndKeys) {
  Slider* s = MakeSlider("Locked", {640, 360});
  s->interactable = false;
  Frames();
  // x 800 lies on the bar near its right end, so an unlocked slider would jump well away from 0.
  InputSimulator::TouchBegin(1, {800, 360});
  InputSimulator::TouchEnd(1);
  Frames(2);
  s->Select();
  Key(KeyCode::RightArrow);
  EXPECT_EQ(s->value(), 0.0f);
}

}  // namespace
