// The race scene's environments: the switcher applies the chosen look's
// sky, sun, fog, ambient light, lamps and scenery from the track's data;
// free and tournament races draw one from the seeded random; a broken
// sky configuration never applies a value it has no entry for.
#include <map>
#include <set>

#include "engine/render/light.h"
#include "engine/render/render_settings.h"
#include "engine/scene/find.h"
#include "menu/environment/car_lamps.h"
#include "menu/environment/skybox_switcher.h"
#include "race/core/race_manager.h"
#include "scene_fixture.h"
#include "shell/game/game_manager.h"

using namespace content;

namespace {

// Tracks are found by the id in their layout data, not by scene name or file. An unknown id marks
// the test as failed but still returns 0, so the caller goes on with the first track; ASSERT
// macros cannot be used here because the function returns a value.
size_t TrackNamed(const std::string& id) {
  const ContentCatalogue& c = GameContent::Instance().catalogue();
  for (size_t i = 0; i < c.tracks.size(); ++i)
    if (c.tracks[i].layout.data().id == id) return i;
  ADD_FAILURE() << "no track " << id;
  return 0;
}

// An object counts only if its parents are active too. A name that no object bears also gives
// false, so a false answer does not tell a hidden object from an absent one.
bool ActiveNamed(engine::Scene& scene, const std::string& name) {
  for (const auto& go : scene.objects())
    if (go->name() == name && go->activeInHierarchy()) return true;
  return false;
}

}  // namespace

// The game manager holds the mode and the chosen environment across scene loads, so it is reset
// after each test, before the base fixture is torn down, to keep one test's choice out of the
// next.
class RaceEnvironmentTest : public ContentSceneTest {
 protected:
  void SetUp() override {
    ContentSceneTest::SetUp();
    GameManager::Instance();
  }
  void TearDown() override {
    GameManager::ResetForTests();
    ContentSceneTest::TearDown();
  }
  // A career race on `track` with `env` chosen, one frame in (cars spawned).
  void StartCareerRace(size_t track, EnvironmentEnum env) {
    // Mode, environment and track are all set before the load, since the scene reads its choices
    // while it is built and started.
    GameManager::Instance().currentGameMode = GameMode::CAREER;
    GameManager::Instance().currentSelectedEnvironment = env;
    engine::PlayerPrefs::SetInt("TrackIndex", static_cast<int>(track));
    engine::PlayerPrefs::SetInt("SelectedTrack", static_cast<int>(track));
    const auto& entry = GameContent::Instance().catalogue().tracks[track].entry;
    // A failed ASSERT in a helper leaves only the helper; the calling test carries on, already
    // marked as failed.
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow(entry.sceneName));
    Frames(2);
  }
};

TEST_F(RaceEnvironmentTest, CareerRaceAppliesTheChosenLookFromTheTrackData) {
  const size_t track = TrackNamed("speedway_oval");
  const BuiltTrack& built = GameContent::Instance().track(track);
  // The expected values come from the same resolving of shared looks with the track's own data, so
  // the test checks that the race applies a look, not which values the look holds.
  const auto looks =
      ResolveTrackLooks(GameContent::Instance().environmentLooks(), built.layout.data());
  ASSERT_TRUE(looks.ok());
  ASSERT_FALSE(built.lamps.lights.empty()) << "the oval declares lamp posts";
  // Each look gets a freshly loaded race, and its number doubles as the value of EnvironmentEnum,
  // so the two numberings have to agree.
  for (const EnvironmentLook& look : looks.value()) {
    SCOPED_TRACE(look.name);
    StartCareerRace(track, static_cast<EnvironmentEnum>(look.number));
    const engine::RenderSettings& rs = engine::RenderSettings::Of(scene());
    ASSERT_TRUE(rs.skybox);
    EXPECT_EQ(rs.skybox->name, look.name);
    EXPECT_EQ(rs.skybox->zenith, look.sky.zenith);
    EXPECT_EQ(rs.skybox->stars, look.sky.stars);
    // The look's own sun is the scene's, and the only sun object active.
    engine::Light* sun = rs.ResolveSun();
    ASSERT_NE(sun, nullptr);
    EXPECT_EQ(sun->gameObject()->name(), "Sun " + look.name);
    EXPECT_EQ(sun->intensity, look.sunIntensity);
    // The look's own name is in the list as well: for Night, "Sun Night" has to be active and the
    // other three inactive.
    for (const char* other : {"Day", "Night", "Evening", "Mountains"})
      EXPECT_EQ(ActiveNamed(scene(), std::string("Sun ") + other), look.name == other) << other;
    EXPECT_EQ(rs.fog, look.fog);
    EXPECT_EQ(rs.fogColor, look.fogColor);
    EXPECT_EQ(rs.fogEndDistance, look.fogEnd);
    EXPECT_EQ(rs.ambientLight, look.ambient);
    // Lamps, headlights and scenery.
    EXPECT_EQ(ActiveNamed(scene(), "Lamp Lights"), look.lamps);
    EXPECT_EQ(ActiveNamed(scene(), "Lamp Glow"), look.lamps);
    // The mountain range and the ordinary backdrop exclude each other, so exactly one of the two
    // is expected for each look.
    EXPECT_EQ(ActiveNamed(scene(), "Mountain Range"), look.name == "Mountains");
    EXPECT_EQ(ActiveNamed(scene(), "Backdrop"), look.name != "Mountains");
    const auto cars = engine::FindObjectsOfType<CarLamps>(true);
    ASSERT_GE(cars.size(), 2u) << "the player and the opponents";
    // Headlights have a flag of their own in the look, apart from the one for the lamp posts, and
    // it has to reach every car, not just the player's.
    for (CarLamps* car : cars) EXPECT_EQ(car->lit->activeSelf(), look.headlights);
  }
}

// Both races use the day, so only the track can make the difference. The alpine track goes first:
// if its change were written into the shared look, the oval's day would show mountains too.
TEST_F(RaceEnvironmentTest, TrackChangesToALookReachTheRaceOnlyOnThatTrack) {
  // The alpine track's day has mountain silhouettes on its sky; the oval's
  // day does not.
  StartCareerRace(TrackNamed("alpine_climb"), EnvironmentEnum::DAY);
  EXPECT_TRUE(engine::RenderSettings::Of(scene()).skybox->mountains);
  StartCareerRace(TrackNamed("speedway_oval"), EnvironmentEnum::DAY);
  EXPECT_FALSE(engine::RenderSettings::Of(scene()).skybox->mountains);
}

TEST_F(RaceEnvironmentTest, FreeAndTournamentRacesDrawTheEnvironmentFromTheSeededRandom) {
  for (GameMode mode : {GameMode::FREE, GameMode::CHAMPIONSHIP}) {
    SCOPED_TRACE(static_cast<int>(mode));
    // Night stays chosen in the settings, but does not decide these races.
    GameManager::Instance().currentSelectedEnvironment = EnvironmentEnum::NIGHT;
    // The mode is captured by value because the link stays installed after this turn of the loop
    // has ended.
    RaceLinks::currentGameMode = [mode] { return mode; };
    // The seed is set once for six races, not before each one, so the list shows how the draws
    // follow one another; seeding before each race would repeat the same draw.
    auto draws = [&](uint64_t seed) {
      engine::Random::InitState(seed);
      std::vector<int> out;
      for (int i = 0; i < 6; ++i) {
        // A new capture for each race makes sure that the logged number belongs to this load and
        // not to an earlier one.
        engine::LogCapture log;
        EXPECT_TRUE(engine::SceneManager::LoadSceneNow(
            mode == GameMode::FREE ? GameContent::Instance().catalogue().tracks[0].entry.sceneName
                                   : "CarRace"));
        Frames(1);
        const int env = engine::FindObjectOfType<SkyboxSwitcher>()->appliedEnvironment();
        EXPECT_TRUE(log.Contains("Switching env => " + std::to_string(env)));
        out.push_back(env);
      }
      return out;
    };
    const std::vector<int> first = draws(21), again = draws(21);
    EXPECT_EQ(first, again) << "the same seed, the same environments";
    // The environments are numbered from 1, day, to 4, mountains; 0 is what the switcher reports
    // when none has been applied.
    for (int env : first) {
      EXPECT_GE(env, 1);
      EXPECT_LE(env, 4);
    }
    EXPECT_GE(std::set<int>(first.begin(), first.end()).size(), 2u)
        << "races in a row get different environments";
  }
}

// The switcher alone, with hand-made entries.
class SkyboxSwitcherTest : public ContentSceneTest {
 protected:
  void SetUp() override {
    ContentSceneTest::SetUp();
    // The scene is empty, so the switcher and the entries made by the test are the only things in
    // it.
    engine::SceneManager::RegisterScene("Sky", [](engine::Scene&) {});
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Sky"));
    switcher = engine::GameObject::Create("Switcher")->AddComponent<SkyboxSwitcher>();
    // Starting it would apply an environment; these tests call it directly.
    switcher->SetEnabled(false);
  }
  // Adds an entry to the switcher with a sky named after the environment's number and a sun object
  // of its own, so that each entry's light can be checked separately. The switcher has to exist
  // already, which SetUp sees to.
  GameplaySkybox& Entry(EnvironmentEnum env) {
    GameplaySkybox e;
    e.environment = env;
    e.Sky = std::make_shared<engine::Sky>();
    e.Sky->name = std::to_string(static_cast<int>(env));
    engine::GameObject* sun = engine::GameObject::Create("Sun " + e.Sky->name);
    sun->AddComponent<engine::Light>();
    e.Light = sun;
    switcher->skyboxs.push_back(e);
    return switcher->skyboxs.back();
  }
  SkyboxSwitcher* switcher = nullptr;
};

TEST_F(SkyboxSwitcherTest, AnEnvironmentWithoutAnEntryTurnsEveryLightOffAndKeepsTheSky) {
  Entry(EnvironmentEnum::DAY);
  Entry(EnvironmentEnum::NIGHT);
  engine::RenderSettings& rs = engine::RenderSettings::Of(scene());
  const engine::SkyPtr before = rs.skybox;
  // Only environments 1 and 2 have entries, so the request for 4 finds none: the sky object must
  // stay the same one, both suns go out and the applied number stays 0.
  switcher->SwitchSkybox(EnvironmentEnum::MOUNTAINS);
  EXPECT_EQ(rs.skybox, before);
  for (const GameplaySkybox& e : switcher->skyboxs) EXPECT_FALSE(e.Light->activeSelf());
  EXPECT_EQ(switcher->appliedEnvironment(), 0);
}

TEST_F(SkyboxSwitcherTest, EntriesThatAreNotOneToNAreDrawnAmongThemselves) {
  // Entries 1 and 3: a plain draw of 1..2 could give 2, which has no entry.
  Entry(EnvironmentEnum::DAY);
  Entry(EnvironmentEnum::EVENING);
  std::set<int> seen;
  engine::LogCapture log;
  // With two entries equally likely, 40 draws would miss one of them about once in 550 billion
  // runs, so both can be expected to turn up.
  for (int i = 0; i < 40; ++i) {
    switcher->RandomSwitch();
    seen.insert(switcher->appliedEnvironment());
  }
  EXPECT_EQ(seen, (std::set<int>{1, 3}));
  // The message names the range that two entries would normally cover, 1 to 2, which the entries 1
  // and 3 do not match.
  EXPECT_TRUE(log.Contains("not the environments 1 to 2"));
}

TEST_F(SkyboxSwitcherTest, FourEntriesNeverDrawZeroOrFive) {
  for (EnvironmentEnum e : {EnvironmentEnum::DAY, EnvironmentEnum::NIGHT, EnvironmentEnum::EVENING,
                            EnvironmentEnum::MOUNTAINS})
    Entry(e);
  std::map<int, int> counts;
  for (int i = 0; i < 400; ++i) {
    switcher->RandomSwitch();
    ++counts[switcher->appliedEnvironment()];
  }
  // The map is sorted by key, so four different keys with 1 the lowest and 4 the highest can only
  // be 1, 2, 3 and 4.
  EXPECT_EQ(counts.size(), 4u);
  EXPECT_EQ(counts.begin()->first, 1);
  EXPECT_EQ(counts.rbegin()->first, 4);
  // An even draw gives each environment about 100 of the 400, so the bound of 50 leaves room for
  // chance but catches a strong bias.
  for (const auto& [env, n] : counts) EXPECT_GT(n, 50) << env;
}
