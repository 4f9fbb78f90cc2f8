// The settings screen: each control, tapped as a player would, stores its
// setting at once and the next menu shows it again; bad stored values are
// made safe when read; the volume and the graphics level take effect at
// once; and a race started afterwards drives by the stored controls.
#include <cmath>
#include <limits>

#include "engine/audio/audio_listener.h"
#include "engine/render/graphics_quality.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/input_field.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "menu/settings_store.h"
#include "menu_fixture.h"
#include "race/core/race_manager.h"
#include "vehicles/car/vexa_car_controller.h"

using engine::GraphicsQuality;
using engine::PlayerPrefs;
using engine::UiQuery;

// Works the settings screen through taps and direct control calls, then checks the stored
// preference, the control on screen and, where there is one, the live engine value. OpenSettings
// opens a menu and presses into its settings, so a second call within a test is how a stored value
// is shown to be read back. Preferences stay stored between those calls, and several tests rely on
// what an earlier step left behind.
class MenuSettingsTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    // The quality level is reached through static calls and does not belong to a menu, so a level
    // picked in one test could still be current in the next without this reset.
    GraphicsQuality::Reset();
    SkipWelcome();
  }
  void TearDown() override {
    GraphicsQuality::Reset();
    MenuTest::TearDown();
  }
  // The checks are EXPECT because a fatal ASSERT needs a function that returns void. After a
  // second call, use the newly returned menu or Menu(), not the earlier reference.
  MenuManager& OpenSettings() {
    MenuManager& m = OpenMenu();
    EXPECT_TRUE(Press("Settings Button"));
    EXPECT_EQ(m.state, MenuManager::State::Settings);
    return m;
  }
  // The name must be that of a toggle in the open menu, since the result is dereferenced directly.
  static bool On(const char* toggle) { return UiQuery::FindToggle(toggle)->isOn(); }
};

TEST_F(MenuSettingsTest, AFirstStartShowsTheDefaults) {
  MenuManager& m = OpenSettings();
  EXPECT_FLOAT_EQ(m.masterVolume->value(), 1.0f);
  // Compared with the current level instead of a number, so the test does not depend on which
  // level is the default.
  EXPECT_EQ(m.graphicLevel->value(), GraphicsQuality::GetQualityLevel());
  // With no control type stored none of the four steering toggles is on, unlike the environment
  // and hand pairs below, which show a default.
  for (const char* t : {"Touch Steer", "Tilt Steer", "Wheel Steer", "Joystick Steer",
                        "Auto Acceleration", "Night Env", "Left Handed"})
    EXPECT_FALSE(On(t)) << t;
  EXPECT_TRUE(On("Day Env"));
  EXPECT_TRUE(On("Right Handed"));
  EXPECT_EQ(GameManager::Instance().currentSelectedEnvironment, EnvironmentEnum::DAY);
  // Opening the screen writes nothing.
  for (const char* key : {"MasterVolume", "GraphicLevel", "MobileControlType", "AutoAcceleration",
                          "ENVIRONMENT", "LEFT_HANDED", "PlayerName"})
    EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
}

TEST_F(MenuSettingsTest, EachTapIsStoredAtOnceAndShownByTheNextMenu) {
  struct Case {
    const char* tap;
    const char* key;
    std::string stored;  // as text: ints and strings alike
    const char* shownOn;
    const char* shownOff;  // null: none
  };
  // The order of the steering rows matters. Each one names the previous row's choice in shownOff:
  // the Wheel row starts with Tilt stored and on, so finding Tilt off afterwards proves the
  // switch.
  const Case cases[] = {
      {"Tilt Steer", "MobileControlType", "Tilt", "Tilt Steer", "Touch Steer"},
      {"Wheel Steer", "MobileControlType", "Wheel", "Wheel Steer", "Tilt Steer"},
      {"Joystick Steer", "MobileControlType", "Joystick", "Joystick Steer", "Wheel Steer"},
      {"Touch Steer", "MobileControlType", "Touch", "Touch Steer", "Joystick Steer"},
      {"Auto Acceleration", "AutoAcceleration", "True", "Auto Acceleration", nullptr},
      {"Night Env", "ENVIRONMENT", "Night", "Night Env", "Day Env"},
      {"Left Handed", "LEFT_HANDED", "1", "Left Handed", "Right Handed"},
  };
  // LEFT_HANDED is stored as an int and the other keys as text. A missing LEFT_HANDED becomes
  // "-1", which cannot pass for the expected "1".
  auto storedText = [](const char* key) {
    return std::string(key) == "LEFT_HANDED" ? std::to_string(PlayerPrefs::GetInt(key, -1))
                                             : PlayerPrefs::GetString(key);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tap);
    OpenSettings();
    ASSERT_TRUE(Tap(c.tap));
    EXPECT_EQ(storedText(c.key), c.stored);
    EXPECT_TRUE(On(c.shownOn));
    if (c.shownOff) {
      EXPECT_FALSE(On(c.shownOff));
    }
    // A fresh menu reads the same back.
    OpenSettings();
    EXPECT_TRUE(On(c.shownOn));
    if (c.shownOff) {
      EXPECT_FALSE(On(c.shownOff));
    }
  }
  // Night was tapped in the row before the last, so the choice has also outlived the menus opened
  // for Left Handed.
  EXPECT_EQ(GameManager::Instance().currentSelectedEnvironment, EnvironmentEnum::NIGHT);
}

TEST_F(MenuSettingsTest, TappingTheChoiceThatIsOnKeepsItAndTogglesSwitchOff) {
  OpenSettings();
  ASSERT_TRUE(Tap("Tilt Steer"));
  // A second tap would turn a plain switch off, but one choice of a group has to stay on with its
  // text still stored.
  ASSERT_TRUE(Tap("Tilt Steer"));
  EXPECT_TRUE(On("Tilt Steer"));
  EXPECT_EQ(PlayerPrefs::GetString("MobileControlType"), "Tilt");
  // Day is already shown by default while nothing is stored, so this tap changes no toggle and
  // must still write "Day".
  ASSERT_TRUE(Tap("Day Env"));
  EXPECT_TRUE(On("Day Env"));
  EXPECT_EQ(PlayerPrefs::GetString("ENVIRONMENT"), "Day");
  ASSERT_TRUE(Tap("Right Handed"));
  EXPECT_TRUE(On("Right Handed"));
  // The -1 default tells a stored 0 from a key that was never written.
  EXPECT_EQ(PlayerPrefs::GetInt("LEFT_HANDED", -1), 0);
  // Auto-acceleration is a plain switch: on, then off, stored exactly.
  ASSERT_TRUE(Tap("Auto Acceleration"));
  ASSERT_TRUE(Tap("Auto Acceleration"));
  EXPECT_FALSE(On("Auto Acceleration"));
  EXPECT_EQ(PlayerPrefs::GetString("AutoAcceleration"), "False");
}

TEST_F(MenuSettingsTest, VolumeIsHeardAtOnceAndTheGraphicsLevelChangesTheRenderer) {
  MenuManager& m = OpenSettings();
  // No frame runs between this call and the checks, so the store and the listener must both be
  // updated within SetValue.
  m.masterVolume->SetValue(0.25f);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("MasterVolume"), 0.25f);
  EXPECT_FLOAT_EQ(engine::AudioListener::volume, 0.25f);

  // The dropdown's list, tapped open and an option tapped.
  ASSERT_TRUE(Tap("Graphic Level"));
  // Items are named by their index: item 0 is level 0, whose English caption is LOW.
  ASSERT_TRUE(Tap("Graphic Level Item 0"));
  EXPECT_EQ(PlayerPrefs::GetInt("GraphicLevel", -1), 0);
  EXPECT_EQ(GraphicsQuality::GetQualityLevel(), 0);
  EXPECT_EQ(UiQuery::TextOf("Graphic Level Caption"), "LOW");
  // The level names follow the language, the choice stays.
  ASSERT_TRUE(engine::Localization::Instance().SetCurrentLanguage("ChineseSimplified"));
  Frames(1);
  EXPECT_EQ(UiQuery::TextOf("Graphic Level Caption"), "低");
  // The last option is checked as well as the caption, to show that the list itself was translated
  // and not just the chosen entry.
  EXPECT_EQ(m.graphicLevel->options.back().text, "极高");
  EXPECT_EQ(m.graphicLevel->value(), 0);
  ASSERT_TRUE(engine::Localization::Instance().SetCurrentLanguage("English"));

  // The name field stores what was typed when editing ends.
  m.playerName->SetText("  Li <b>");
  m.playerName->DeactivateInputField();
  m.SetPlayerNameFromInputField();
  EXPECT_EQ(PlayerPrefs::GetString("PlayerName"), "  Li <b>");

  OpenSettings();
  EXPECT_FLOAT_EQ(Menu().masterVolume->value(), 0.25f);
  EXPECT_EQ(Menu().graphicLevel->value(), 0);
  EXPECT_EQ(Menu().playerName->text(), "  Li <b>");
}

TEST_F(MenuSettingsTest, BadStoredValuesAreMadeSafeWhenRead) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float volume;
    int level;
    float shownVolume;
    int shownLevel;
  };
  const int top = GraphicsQuality::levelCount() - 1;
  // Volumes clamp to 0..1 and levels to 0..top: -0.5 reads 0 and 7 reads 1. NaN reads as full
  // volume, not silence, and its row has a valid level 1 to show that one bad value leaves the
  // other alone.
  const Case cases[] = {{-0.5f, -4, 0.0f, 0}, {7.0f, 99, 1.0f, top}, {nan, 1, 1.0f, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    PlayerPrefs::SetFloat("MasterVolume", c.volume);
    PlayerPrefs::SetInt("GraphicLevel", c.level);
    EXPECT_FLOAT_EQ(settings_store::MasterVolume(), c.shownVolume);
    EXPECT_EQ(settings_store::GraphicLevel(), c.shownLevel);
    MenuManager& m = OpenSettings();
    EXPECT_FLOAT_EQ(m.masterVolume->value(), c.shownVolume);
    EXPECT_EQ(m.graphicLevel->value(), c.shownLevel);
    // Opening the screen also applies the corrected level: a stored 99 leaves the renderer at top,
    // though the test never sets it there.
    EXPECT_EQ(GraphicsQuality::GetQualityLevel(), c.shownLevel);
  }
  // Texts other than the exact stored names choose nothing.
  for (const char* text : {"tilt", "TOUCH", "Gyro", ""}) {
    PlayerPrefs::SetString("MobileControlType", text);
    // These two differ from the accepted "True" and "Night" only in the case of the first letter.
    PlayerPrefs::SetString("AutoAcceleration", "true");
    PlayerPrefs::SetString("ENVIRONMENT", "night");
    OpenSettings();
    for (const char* t : {"Touch Steer", "Tilt Steer", "Auto Acceleration", "Night Env"})
      EXPECT_FALSE(On(t)) << "'" << text << "' " << t;
  }
  // A level stored with another type leaves the current one.
  GraphicsQuality::SetQualityLevel(3);
  PlayerPrefs::SetString("GraphicLevel", "2");
  EXPECT_EQ(settings_store::GraphicLevel(), 3);
}

TEST_F(MenuSettingsTest, ARaceStartedAfterwardsDrivesByTheStoredControls) {
  OpenSettings();
  ASSERT_TRUE(Tap("Auto Acceleration"));
  ASSERT_TRUE(Tap("Graphic Level"));
  ASSERT_TRUE(Tap("Graphic Level Item 3"));
  ASSERT_TRUE(Press("Settings Button"));
  ASSERT_TRUE(Press("Career Button"));
  ASSERT_TRUE(Press("Select Vehicle Button"));
  ASSERT_TRUE(Press("Race Button"));
  // No key is touched: the player's car goes by itself once released.
  Vexa_CarControllerV3* car = nullptr;
  // The race needs many frames to load and start, so frames run one at a time, up to 3000, until a
  // started race has a spawned player. The manager may be null on the way.
  for (int i = 0; i < 3000 && !car; ++i) {
    Frames(1);
    RaceManager* race = RaceManager::instance.Get();
    if (race && race->raceStarted)
      if (engine::GameObject* player = race->GetSpawnedPlayer())
        car = player->GetComponent<Vexa_CarControllerV3>();
  }
  ASSERT_NE(car, nullptr) << "the race did not start";
  Frames(100);
  EXPECT_TRUE(car->permanentGas);
  EXPECT_FLOAT_EQ(car->input.gasInput, 1.0f);
  // Real speed is checked too, because a gas input of 1 alone would not show that the car moves.
  EXPECT_GT(car->speed, 20.0f);
  EXPECT_EQ(GraphicsQuality::GetQualityLevel(), 3);
}
