// The menu's screens and the race set-up it writes: Back from every screen,
// the arrows, the free-race options and the career adjusters, the return
// flags of the race screens, the keys of the three modes, stored indices
// outside the catalogue.
#include <cstdio>
#include <string>

#include "engine/input/input_simulator.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/camera.h"
#include "engine/scene/find.h"
#include "menu_fixture.h"

using engine::PlayerPrefs;
using State = MenuManager::State;

// The list sizes are compared with the catalogue and not with fixed numbers, so adding a vehicle
// or a track doesn't break the test.
TEST_F(MenuTest, TheMainScreenOpensWithTheCatalogueAndOnlyItsPanelShown) {
  SkipWelcome();
  MenuManager& m = OpenMenu();
  EXPECT_EQ(m.state, State::Main);
  EXPECT_EQ(m.menuVehicles.size(), content::GameContent::Instance().catalogue().vehicles.size());
  EXPECT_EQ(m.menuTracks.size(), content::GameContent::Instance().catalogue().tracks.size());
  EXPECT_TRUE(m.mainPanel->activeInHierarchy());
  // The list holds pointers to the manager's panel references, which is why each is dereferenced
  // twice.
  for (auto* p : {&m.vehicleSelectPanel, &m.trackSelectPanel, &m.customizePanel, &m.settingsPanel,
                  &m.loadingPanel})
    EXPECT_FALSE((*p)->activeInHierarchy());
  EXPECT_FALSE(m.nextArrow->activeInHierarchy());
  // activeSelf asks for the object's own switch, so this can't pass merely because a parent is
  // hidden.
  EXPECT_FALSE(m.promptPanel->activeSelf());
  // No tournament screens in this build: no entry for them.
  EXPECT_FALSE(m.tournamentButton->activeSelf());
  EXPECT_EQ(engine::UiQuery::TextOf("Currency"), "₵0");
}

// Back decides by the state field alone, so each case sets the field directly instead of walking
// through the screens. Only the main screen asks to quit, and a load in progress can't be left.
TEST_F(MenuTest, BackFromEveryScreen) {
  struct Case {
    const char* name;
    State from;
    State to;
    bool quits;
  };
  const Case cases[] = {{"main quits", State::Main, State::Main, true},
                        {"vehicles to main", State::VehicleSelect, State::Main, false},
                        {"tracks to vehicles", State::TrackSelect, State::VehicleSelect, false},
                        {"customize to vehicles", State::Customize, State::VehicleSelect, false},
                        {"loading stays", State::Loading, State::Loading, false}};
  SkipWelcome();
  // The stored choices are 0 while the browsed indices below are 3 and 4. That makes it visible
  // when Back drops the browsed item and returns to the stored one.
  PlayerPrefs::SetInt("SelectedVehicle", 0);
  PlayerPrefs::SetInt("SelectedTrack", 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The quit request outlives a scene load. Without clearing it, the first case's request would
    // fail all the later ones.
    engine::Application::ClearQuitRequest();
    MenuManager& m = OpenMenu();
    m.state = c.from;
    m.vehicleIndex = 3;
    m.trackIndex = 4;
    m.Back();
    EXPECT_EQ(m.state, c.to);
    EXPECT_EQ(engine::Application::quitRequested(), c.quits);
    if (c.from == State::VehicleSelect) {
      EXPECT_EQ(m.vehicleIndex, 0) << "back to the stored vehicle";
    }
    if (c.from == State::TrackSelect) {
      EXPECT_EQ(m.trackIndex, 0) << "back to the stored track";
    }
  }
}

// Settings() is a toggle: the first call remembers the screen it came from, the second returns
// there, and Back takes the same way out. The eight combinations run on one menu, so a remembered
// screen that was not renewed would show up in the next round.
TEST_F(MenuTest, SettingsOpensFromAnyScreenAndReturnsToItByBackOrByItself) {
  SkipWelcome();
  MenuManager& m = OpenMenu();
  for (State from : {State::Main, State::VehicleSelect, State::TrackSelect, State::Customize}) {
    for (bool viaBack : {false, true}) {
      m.state = from;
      m.Settings();
      EXPECT_EQ(m.state, State::Settings);
      EXPECT_TRUE(m.settingsPanel->activeInHierarchy());
      if (viaBack)
        m.Back();
      else
        m.Settings();
      EXPECT_EQ(m.state, from);
    }
  }
}

// With n vehicles the index goes 0, n - 1, 0: back from the first is the last, and forward from
// the last is the first. The tracks do the same with their own count.
TEST_F(MenuTest, ArrowsWrapAtBothEndsOfBothLists) {
  SkipWelcome();
  MenuManager& m = OpenMenu();
  const int vehicles = static_cast<int>(m.menuVehicles.size()),
            tracks = static_cast<int>(m.menuTracks.size());
  ASSERT_TRUE(Press("Career Button"));
  ASSERT_EQ(m.state, State::VehicleSelect);
  ASSERT_TRUE(Press("Prev Arrow"));
  EXPECT_EQ(m.vehicleIndex, vehicles - 1);
  // Browsing switches the models as well as the index, so both ends of the list are checked.
  EXPECT_TRUE(m.menuVehicles.back().vehicle->gameObject()->activeSelf());
  EXPECT_FALSE(m.menuVehicles.front().vehicle->gameObject()->activeSelf())
      << "only the shown model stands";
  ASSERT_TRUE(Press("Next Arrow"));
  EXPECT_EQ(m.vehicleIndex, 0);
  // prevVehicleIndex holds the vehicle shown before the latest step.
  EXPECT_EQ(m.prevVehicleIndex, vehicles - 1);
  ASSERT_TRUE(Press("Select Vehicle Button"));
  ASSERT_EQ(m.state, State::TrackSelect);
  ASSERT_TRUE(Press("Prev Arrow"));
  EXPECT_EQ(m.trackIndex, tracks - 1);
  char last[32];
  // The label counts from 1 while trackIndex counts from 0, so the last track shows the list's
  // size. %02d pads to two digits, as in "Level  01", and the two spaces are part of the text.
  std::snprintf(last, sizeof last, "Level  %02d", tracks);
  EXPECT_EQ(engine::UiQuery::TextOf("Level No"), last);
  ASSERT_TRUE(Press("Next Arrow"));
  EXPECT_EQ(m.trackIndex, 0);
  EXPECT_EQ(engine::UiQuery::TextOf("Level No"), "Level  01");
  EXPECT_EQ(engine::UiQuery::TextOf("BEST LAP Value"), "--:--:--") << "a track never finished";
}

// Laps stay within 1 to 1000 and opponents within 0 to maxOpponents; a step past a bound leaves
// the value on it. Difficulty and race type work differently: they move a cursor in the manager
// and write the type it points at into the track.
TEST_F(MenuTest, AdjustersStopAtTheirBounds) {
  SkipWelcome();
  MenuManager& m = OpenMenu();
  m.trackIndex = 0;
  MenuTrack& t = m.menuTracks[0];
  struct Case {
    const char* name;
    int start;
    int delta;
    int expected;
    // Pointers to members let one table drive both adjusters, each paired with the MenuTrack field
    // it changes.
    void (MenuManager::*adjust)(int);
    int MenuTrack::*field;
  };
  // Read from the manager, so the upper case follows the configured limit.
  const int top = m.maxOpponents;
  const Case cases[] = {
      {"laps below 1", 1, -1, 1, &MenuManager::AdjustLaps, &MenuTrack::laps},
      {"laps above 1000", 1000, +1, 1000, &MenuManager::AdjustLaps, &MenuTrack::laps},
      {"laps up", 3, +1, 4, &MenuManager::AdjustLaps, &MenuTrack::laps},
      {"opponents below 0", 0, -1, 0, &MenuManager::AdjustAiCount, &MenuTrack::aiCount},
      {"opponents above max", top, +1, top, &MenuManager::AdjustAiCount, &MenuTrack::aiCount},
      {"opponents down", 2, -1, 1, &MenuManager::AdjustAiCount, &MenuTrack::aiCount}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The start value is written into the track itself, because these adjusters count from the
    // field and keep no cursor.
    t.*c.field = c.start;
    (m.*c.adjust)(c.delta);
    EXPECT_EQ(t.*c.field, c.expected);
  }
  // The cursors start at 1 whatever the track holds.
  t.aiDifficulty = AiDifficulty::Hard;
  m.AdjustAiDifficulty(+1);
  // A cursor taken from the track would have stayed at or near Hard. Starting at 1, one step up
  // gives Easy and two steps down end at Custom.
  EXPECT_EQ(t.aiDifficulty, AiDifficulty::Easy);
  m.AdjustAiDifficulty(-1);
  m.AdjustAiDifficulty(-1);
  EXPECT_EQ(t.aiDifficulty, AiDifficulty::Custom);
  // 7 is the last race type, so a step up stays there and the track becomes Drift.
  m.raceTypeIndex = 7;
  m.AdjustRaceType(+1);
  EXPECT_EQ(t.raceType, RaceType::Drift);
  m.raceTypes = 9;  // a cursor past the seven types leaves the track alone
  m.AdjustRaceType(+1);
  // With the limit raised to 9 the cursor does move, from 7 to 8, but no type belongs to 8 and the
  // track keeps Drift.
  EXPECT_EQ(m.raceTypeIndex, 8);
  EXPECT_EQ(t.raceType, RaceType::Drift);
}

// The button's number becomes a text that the race set-up stores. 0 and 9 stand for numbers
// without a type of their own, and both fall back to "Circuit".
TEST_F(MenuTest, RaceTypeButtonsStoreTheirNames) {
  SkipWelcome();
  MenuManager& m = OpenMenu();
  const std::pair<int, const char*> cases[] = {{0, "Circuit"},     {1, "Circuit"},
                                               {2, "LapKnockout"}, {3, "Elimination"},
                                               {4, "Checkpoints"}, {9, "Circuit"}};
  for (const auto& [type, name] : cases) {
    m.SelectRaceType(type);
    EXPECT_EQ(PlayerPrefs::GetString("RaceType"), name) << type;
  }
}

// The race screens leave a flag in the store to say where the menu should open. The menu sets it
// back to 0 as it reads it, so a second load opens the main screen again.
TEST_F(MenuTest, ReturnFlagsChooseTheFirstScreenOnce) {
  struct Case {
    const char* key;
    State state;
    bool freePanel;
  };
  const Case cases[] = {{"PLAYER_SELECTION", State::VehicleSelect, false},
                        {"TRACK_SELECTION", State::TrackSelect, false},
                        {"TRACK_SELECTION_FREE_MODE", State::TrackSelect, true}};
  SkipWelcome();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // The game manager outlives the scene, so what it kept from the case before is dropped first.
    GameManager::ResetForTests();
    PlayerPrefs::SetInt(c.key, 1);
    MenuManager& m = OpenMenu();
    EXPECT_EQ(m.state, c.state);
    EXPECT_EQ(m.trackSelectFreeModePanel->activeInHierarchy(), c.freePanel);
    // The default of -1 tells a flag that was set to 0 from one that was removed.
    EXPECT_EQ(PlayerPrefs::GetInt(c.key, -1), 0);
    MenuManager& again = OpenMenu();
    EXPECT_EQ(again.state, State::Main) << "the flag was used up";
  }
}

// An index can be stale or damaged, so it is clamped to 0 and size - 1 at each read: 99 becomes
// the last item, -4 becomes 0, and 2 stays 2. Clamping happens on the way in only and the stored
// key keeps its value.
TEST_F(MenuTest, StoredIndicesOutsideTheCatalogueAreClampedWhenRead) {
  struct Case {
    int vehicle, track, expectVehicle, expectTrack;
  };
  SkipWelcome();
  const int lastV =
      static_cast<int>(content::GameContent::Instance().catalogue().vehicles.size()) - 1;
  const int lastT =
      static_cast<int>(content::GameContent::Instance().catalogue().tracks.size()) - 1;
  const Case cases[] = {{99, 99, lastV, lastT}, {-4, -1, 0, 0}, {1, 2, 1, 2}};
  for (const Case& c : cases) {
    PlayerPrefs::SetInt("SelectedVehicle", c.vehicle);
    PlayerPrefs::SetInt("SelectedTrack", c.track);
    MenuManager& m = OpenMenu();
    EXPECT_EQ(m.vehicleIndex, c.expectVehicle);
    EXPECT_EQ(m.trackIndex, c.expectTrack);
    EXPECT_EQ(PlayerPrefs::GetInt("SelectedVehicle"), c.vehicle)
        << "the key itself is left as it is";
    // The state is set by hand so that Back takes the path from the tracks to the vehicles, which
    // reads the stored track a second time.
    m.state = State::TrackSelect;
    m.Back();
    EXPECT_EQ(m.trackIndex, c.expectTrack) << "Back reads the stored track clamped too";
  }
}

namespace {
// One expected entry of the store, with the value as text whatever type it was stored as.
struct Written {
  const char* key;
  std::string value;  // "" = not written (absent)
};
// Reads a key without knowing its type. The string read gets "\x01" as its default, a value no key
// here holds; when that comes back the entry is not a string, so the integer is read. Opponents
// stored as 3 thus gives "3".
std::string Read(const char* key) {
  if (!PlayerPrefs::HasKey(key)) return "";
  const std::string s = PlayerPrefs::GetString(key, "\x01");
  return s != "\x01" ? s : std::to_string(PlayerPrefs::GetInt(key));
}
}  // namespace

// Each mode writes its own set of keys, and the table also lists those it must leave alone. Only
// the career stores SelectedTrack, the player's progress. Free mode doesn't write RaceType, which
// SelectRaceType stores when a type is chosen. The tournament writes neither a track, a vehicle
// name nor a reward.
TEST_F(MenuTest, EachModeWritesItsRaceSetUp) {
  SkipWelcome();
  struct Case {
    const char* name;
    GameMode mode;
    std::vector<Written> keys;
    const char* event;
  };
  // Track #1: Circuit, Easy, 3 laps, 3 opponents, 500; Formula Car 1.
  const Case cases[] = {{"career",
                         GameMode::CAREER,
                         {{"SelectedTrack", "0"},
                          {"TrackIndex", "0"},
                          {"PlayerVehicleIndex", "0"},
                          {"PlayerVehicle", "FormulaCar1"},
                          {"RaceType", "Circuit"},
                          {"AiDifficulty", "Easy"},
                          {"Opponents", "3"},
                          {"Laps", "3"},
                          {"CoinsRewardOnRaceComplete", "500"}},
                         "career_mode_started"},
                        // The options at their first entries.
                        {"free",
                         GameMode::FREE,
                         {{"SelectedTrack", ""},
                          {"TrackIndex", "0"},
                          {"PlayerVehicleIndex", "0"},
                          {"PlayerVehicle", "FormulaCar1"},
                          {"RaceType", ""},
                          {"AiDifficulty", "Easy"},
                          {"Opponents", "1"},
                          {"Laps", "1"},
                          {"CoinsRewardOnRaceComplete", "100"}},
                         "free_mode_started"},
                        {"tournament",
                         GameMode::CHAMPIONSHIP,
                         {{"SelectedTrack", ""},
                          {"TrackIndex", ""},
                          {"PlayerVehicleIndex", "0"},
                          {"PlayerVehicle", ""},
                          {"RaceType", "Circuit"},
                          {"AiDifficulty", "Hard"},
                          {"Opponents", "1"},
                          {"Laps", "2"},
                          {"CoinsRewardOnRaceComplete", ""}},
                         "tournament_started"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The three tables name the same nine keys, so this removes whatever the mode before wrote.
    // Without it an entry expected to be absent would still hold the old value.
    for (const Written& w : c.keys) PlayerPrefs::DeleteKey(w.key);
    MenuManager& m = OpenMenu();
    // Puts the free-race options on their first entries, which is where the expected 1 lap, 1
    // opponent and Easy come from. The career reads the track's own values, and its 3 laps show
    // that the dropdowns don't reach it.
    m.lapCountDropdown->SetValue(0);
    m.aiCountDropdown->SetValue(0);
    m.aiDifficultyDropdown->SetValue(0);
    // The mode must be chosen before Play, which picks the set-up to write by it.
    m.SelectMode(static_cast<int>(c.mode));
    m.Play();
    EXPECT_EQ(m.state, State::Loading);
    EXPECT_TRUE(m.loadingPanel->activeInHierarchy());
    for (const Written& w : c.keys) EXPECT_EQ(Read(w.key), w.value) << w.key;
    auto* events = engine::Analytics::CurrentMemory();
    ASSERT_NE(events, nullptr);
    EXPECT_TRUE(events->Contains(c.event));
    EXPECT_TRUE(events->Contains("main_menu_ended"));
    engine().ResetRun();
  }
}

// The text stored for the race is "Medium". It is a fixed word of its own and not the enumerator's
// name, so renaming one must not change the other.
TEST_F(MenuTest, ACareerRaceOnAMediumTrackStoresTheDifficultyText) {
  SkipWelcome();
  MenuManager& m = OpenMenu();
  m.menuTracks[0].aiDifficulty = AiDifficulty::Meduim;
  m.PlayCareerMode();
  EXPECT_EQ(PlayerPrefs::GetString("AiDifficulty"), "Medium");
}

// The lock is checked again when the race starts, not just by hiding the button. Each case locks
// one half: vehicle 1 with the open track 0, then the owned vehicle 0 with track 1.
TEST_F(MenuTest, ALockedVehicleOrTrackIsNotRaced) {
  SkipWelcome();
  struct Case {
    const char* name;
    int vehicle, track;
  };
  const Case cases[] = {{"locked vehicle", 1, 0}, {"locked track", 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removed so that its absence afterwards proves the refused start wrote nothing.
    PlayerPrefs::DeleteKey("TrackIndex");
    MenuManager& m = OpenMenu();
    m.state = State::TrackSelect;
    m.vehicleIndex = c.vehicle;
    m.SelectTrack(c.track);
    m.PlayCareerMode();
    EXPECT_EQ(m.state, State::TrackSelect);
    EXPECT_FALSE(PlayerPrefs::HasKey("TrackIndex"));
    // No scene load was begun either; a refusal has to come before the loading screen.
    EXPECT_EQ(m.async, nullptr);
  }
}

// Plays one path from the welcome dialog to quitting without a tap. The order matters, since each
// key acts on the screen and focus the step before left behind.
TEST_F(MenuTest, KeysAndAControllerDriveTheScreens) {
  using engine::InputSimulator;
  MenuManager& m = OpenMenu();
  // The welcome dialog holds the focus: Return claims.
  InputSimulator::KeyTap(engine::KeyCode::Return);
  // The extra frames let the tap be read and the next screen take the focus before another key is
  // sent.
  Frames(3);
  EXPECT_FALSE(m.welcomeRewardPanel->activeSelf());
  EXPECT_EQ(PlayerData::currency, kWelcomeReward);
  // Main opens on Career.
  InputSimulator::KeyTap(engine::KeyCode::Return);
  Frames(3);
  ASSERT_EQ(m.state, State::VehicleSelect);
  // E browses, Return takes the focused Select.
  InputSimulator::KeyTap(engine::KeyCode::E);
  Frames(3);
  // E and Q do what the arrows do: 0 to 1 and back to 0. Returning to 0 matters, because vehicle 1
  // is locked and could not be selected with the next Return.
  EXPECT_EQ(m.vehicleIndex, 1);
  InputSimulator::KeyTap(engine::KeyCode::Q);
  Frames(3);
  EXPECT_EQ(m.vehicleIndex, 0);
  InputSimulator::KeyTap(engine::KeyCode::Return);
  Frames(3);
  ASSERT_EQ(m.state, State::TrackSelect);
  // The controller: right shoulder, B back twice.
  InputSimulator::GamepadConnect(true);
  InputSimulator::GamepadButton(engine::GamepadButton::RightShoulder, true);
  Frames(2);
  // The button is released before the next step, so that a later press counts as a new one.
  InputSimulator::GamepadButton(engine::GamepadButton::RightShoulder, false);
  Frames(2);
  EXPECT_EQ(m.trackIndex, 1);
  // B is pressed once per round and must go back one screen only, though it is held for two
  // frames. Going back on each frame would skip the vehicle screen.
  for (State expected : {State::VehicleSelect, State::Main}) {
    InputSimulator::GamepadButton(engine::GamepadButton::B, true);
    Frames(2);
    InputSimulator::GamepadButton(engine::GamepadButton::B, false);
    Frames(2);
    EXPECT_EQ(m.state, expected);
  }
  // Escape on the main screen quits.
  InputSimulator::KeyTap(engine::KeyCode::Escape);
  Frames(3);
  EXPECT_TRUE(engine::Application::quitRequested());
}

// Opens five screens in three shapes and checks the active buttons by their real place on screen.
// A button has to be inside the edges and also on top, since one that is covered can't be tapped.
TEST_F(MenuTest, EveryButtonIsOnScreenAndReachableFromFourThirdsToTwentyOneNinths) {
  struct Shape {
    const char* name;
    int width, height;
  };
  const Shape shapes[] = {{"16:9", 1280, 720}, {"21:9", 2520, 1080}, {"4:3", 1024, 768}};
  SkipWelcome();
  // Vehicle 2 is owned, so the screens are checked with more than the first car available.
  PlayerPrefs::SetInt("Formula Car 2", 1);
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.name);
    // The size is set before the menu is loaded, so the layout is built for this shape from the
    // start.
    engine::Screen::SetSize(shape.width, shape.height);
    MenuManager& m = OpenMenu();
    for (State s : {State::Main, State::VehicleSelect, State::TrackSelect, State::Customize,
                    State::Settings}) {
      SCOPED_TRACE(static_cast<int>(s));
      // Writing the state shows nothing by itself; UpdateUI switches the panels, and the frame
      // after it lets the layout settle before positions are read.
      m.state = s;
      // The track screen is tested in free mode, where its panel carries the additional race
      // options.
      m.SelectMode(static_cast<int>(s == State::TrackSelect ? GameMode::FREE : GameMode::CAREER));
      m.UpdateUI();
      Frames(1);
      int seen = 0;
      for (engine::Button* b : engine::FindObjectsOfType<engine::Button>()) {
        engine::GameObject* go = b->gameObject();
        // Buttons of hidden panels are passed over, as they have no need to be reachable.
        if (!go->activeInHierarchy()) continue;
        ++seen;
        const engine::Vector2 c = engine::UiQuery::ScreenCenter(go);
        EXPECT_TRUE(c.x > 0 && c.y > 0 && c.x < shape.width && c.y < shape.height) << go->name();
        EXPECT_TRUE(engine::UiQuery::IsReachable(go)) << go->name() << " is covered or off screen";
      }
      // Guards against an empty pass: with no active button the loop would check nothing and still
      // succeed.
      EXPECT_GE(seen, 2);
    }
  }
}

// A drag counts only if it began on the car, found by a ray from the press. The release then sets
// the direction: x = 200 gives +1 and x = 1100 gives -1.
TEST_F(MenuTest, TheTurntableSpinsTowardsWhereADragOfTheCarWasReleased) {
  using engine::InputSimulator;
  SkipWelcome();
  MenuManager& m = OpenMenu();
  ASSERT_TRUE(Press("Career Button"));
  engine::Camera* cam = engine::Camera::main();
  ASSERT_NE(cam, nullptr);
  // The press point is computed from the camera, 0.4 above the model's origin, so it keeps hitting
  // the car's body when the camera or the layout changes.
  const engine::Vector3 onCar =
      cam->WorldToScreenPoint(m.menuVehicles[0].vehicle->position() + engine::Vector3(0, 0.4f, 0));
  struct Case {
    const char* name;
    engine::Vector2 press, release;
    float dir;
    bool dragged;
  };
  // The last case ends at the same x = 1100 as the second, but it starts on the floor, so the
  // direction stays +1.
  const Case cases[] = {{"released on the left", {onCar.x, onCar.y}, {200, 300}, +1.0f, true},
                        {"released on the right", {onCar.x, onCar.y}, {1100, 300}, -1.0f, true},
                        {"pressed on the floor", {640, 40}, {1100, 40}, +1.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m.rotateDir = 1.0f;
    InputSimulator::MouseMove(c.press);
    InputSimulator::MouseButton(0, true);
    // Press, move and release each get a frame of their own, because the menu reads the pointer
    // once per frame. Sent together, the press would be seen at the release point.
    Frames(1);
    EXPECT_EQ(m.raycastTarget, c.dragged);
    InputSimulator::MouseMove(c.release);
    Frames(1);
    InputSimulator::MouseButton(0, false);
    Frames(1);
    EXPECT_FLOAT_EQ(m.rotateDir, c.dir);
    // The flag is cleared on release; left set, it would make the next press look like a drag of
    // the car.
    EXPECT_FALSE(m.raycastTarget);
    // Auto-rotation is back on either way: the car turns on its own.
    const float before = m.menuVehicles[0].vehicle->eulerAngles().y;
    // Ten frames of 0.02 s give 0.2 s of turning, enough for the angle to differ from the one
    // before.
    Frames(10);
    EXPECT_NE(m.menuVehicles[0].vehicle->eulerAngles().y, before);
  }
}
