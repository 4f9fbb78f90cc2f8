// The race screen's buttons by keyboard and controller alone, through the
// input layer: the dialog that opens takes the focus on its main button,
// the arrows and the d-pad move it inside the dialog, Enter and A press,
// Escape and B on the pause panel resume (once), and while racing the
// arrows drive instead of moving a focus.
#include "engine/input/input_simulator.h"
#include "engine/ui/event_system.h"
#include "race_screen_fixture.h"

namespace {

using engine::GamepadButton;
using engine::InputSimulator;
using engine::KeyCode;

// A key, or a controller button, pressed and let go.
struct Press {
  bool pad = false;
  KeyCode key = KeyCode::None;
  GamepadButton button = GamepadButton::A;
};
Press Key(KeyCode k) { return Press{false, k, GamepadButton::A}; }
Press Pad(GamepadButton b) { return Press{true, KeyCode::None, b}; }

std::string Focused() {
  engine::GameObject* go = engine::EventSystem::currentSelectedGameObject();
  return go ? go->name() : "<none>";
}

}  // namespace

class RaceFocusTest : public RaceScreenTest {
 protected:
  void SetUp() override {
    RaceScreenTest::SetUp();
    InputSimulator::GamepadConnect(true);
  }
  void Do(const Press& p) {
    if (p.pad) {
      InputSimulator::GamepadButton(p.button, true);
      Frames(1);
      InputSimulator::GamepadButton(p.button, false);
      Frames(1);
    } else {
      InputSimulator::KeyTap(p.key);
      Frames(2);
    }
  }
  void Racing(const RaceSetup& s) {
    Load(s);
    ASSERT_TRUE(RunUntil([&] { return race() && race()->raceStarted; }, 20.0f));
    Frames(50);
  }
};

TEST_F(RaceFocusTest, ThePausePanelIsWorkedByKeysAndByThePad) {
  Racing({0, "Circuit", 3, 2, true});
  EXPECT_EQ(Focused(), "<none>") << "while racing nothing has the focus";
  // The arrows drive: no focus appears.
  Do(Key(KeyCode::DownArrow));
  Do(Pad(GamepadButton::DPadUp));
  EXPECT_EQ(Focused(), "<none>");

  struct Step {
    Press press;
    const char* focus;  // afterwards
    RaceState state;
  };
  const Step steps[] = {
      {Key(KeyCode::Escape), "Resume Button", RaceState::Paused},
      {Key(KeyCode::DownArrow), "Pause Restart Button", RaceState::Paused},
      {Key(KeyCode::RightArrow), "Pause Exit Button", RaceState::Paused},
      {Key(KeyCode::RightArrow), "Pause Restart Button", RaceState::Paused},  // wraps in the row
      {Key(KeyCode::UpArrow), "Resume Button", RaceState::Paused},
      {Key(KeyCode::UpArrow), "Pause Restart Button", RaceState::Paused},  // wraps in the column
      {Key(KeyCode::UpArrow), "Resume Button", RaceState::Paused},
      {Key(KeyCode::Return), "<none>", RaceState::Racing},  // Resume pressed
      {Pad(GamepadButton::Start), "Resume Button", RaceState::Paused},
      {Pad(GamepadButton::DPadDown), "Pause Restart Button", RaceState::Paused},
      {Pad(GamepadButton::DPadRight), "Pause Exit Button", RaceState::Paused},
      {Pad(GamepadButton::DPadUp), "Resume Button", RaceState::Paused},
      {Pad(GamepadButton::A), "<none>", RaceState::Racing},
      {Pad(GamepadButton::Start), "Resume Button", RaceState::Paused},
      {Pad(GamepadButton::B), "<none>", RaceState::Racing},  // back resumes
      {Key(KeyCode::Escape), "Resume Button", RaceState::Paused},
      {Key(KeyCode::Escape), "<none>", RaceState::Racing},  // the pause key and back: once
  };
  int i = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE("step " + std::to_string(i++));
    Do(s.press);
    EXPECT_EQ(Focused(), s.focus);
    EXPECT_EQ(race()->raceState, s.state);
    EXPECT_EQ(engine::Time::timeScale, s.state == RaceState::Paused ? 0.0f : 1.0f);
  }
  // Still racing a while later: no second toggle was left pending.
  Frames(10);
  EXPECT_EQ(race()->raceState, RaceState::Racing);
}

TEST_F(RaceFocusTest, TheGridsStartButtonTakesEnter) {
  RaceSetup s{0, "Circuit", 3, 1, true};
  s.startingGrid = true;
  Load(s);
  ASSERT_TRUE(RunUntil([&] { return Shown("Start Button"); }, 10.0f));
  Frames(2);
  EXPECT_EQ(Focused(), "Start Button");
  EXPECT_FALSE(race()->countdownStarted());
  Do(Key(KeyCode::Return));
  EXPECT_TRUE(race()->countdownStarted());
  ASSERT_TRUE(RunUntilState(RaceState::Racing, 20.0f));
  Frames(1);
  EXPECT_EQ(Focused(), "<none>") << "the grid went with its button";
}

TEST_F(RaceFocusTest, TheResultsOpenOnNextAndTheFailPanelOnRestart) {
  int left = 0;
  RaceUILinks::leaveWithoutMenu = [&left] { ++left; };
  Racing({0, "Circuit", 1, 1, true});
  ASSERT_TRUE(RunUntilState(RaceState::Complete, 300.0f));
  Frames(2);
  EXPECT_EQ(Focused(), "Next Button");
  Do(Pad(GamepadButton::DPadLeft));
  EXPECT_EQ(Focused(), "Restart Button");
  Do(Key(KeyCode::RightArrow));
  Do(Key(KeyCode::RightArrow));
  EXPECT_EQ(Focused(), "Exit Button");
  Do(Pad(GamepadButton::A));
  ASSERT_TRUE(RunUntil([&] { return left > 0; }, 5.0f)) << "A on Exit leaves";
  Frames(20);
  EXPECT_EQ(left, 1);

  // A player standing on an elimination grid is the first one out.
  engine().ResetRun();
  watchers.clear();
  engine::EventSystem::Reset();
  left = 0;
  RaceUILinks::leaveWithoutMenu = [&left] { ++left; };
  Load({0, "Elimination", 3, 3, false});
  ASSERT_TRUE(RunUntilState(RaceState::KnockedOut, 60.0f));
  Frames(2);
  EXPECT_EQ(Focused(), "Fail Restart Button");
  Do(Key(KeyCode::RightArrow));
  EXPECT_EQ(Focused(), "Fail Exit Button");
  Do(Key(KeyCode::Escape));
  EXPECT_EQ(race()->raceState, RaceState::Paused) << "Escape pauses a knocked-out race";
  EXPECT_EQ(Focused(), "Resume Button");
  Do(Pad(GamepadButton::B));
  EXPECT_EQ(race()->raceState, RaceState::KnockedOut) << "and B puts it back";
  EXPECT_EQ(Focused(), "Fail Restart Button");
  Do(Key(KeyCode::Return));
  EXPECT_TRUE(ui()->leaving()) << "Enter on Restart reloads the race";
}
