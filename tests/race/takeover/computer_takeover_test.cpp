// The computer taking over the player's car, on shipped tracks with the
// game's own race scenes: the player's car carries the player's controls the
// scene gives it (Vexa_PlayerControl) and nobody presses a key, so it stands
// on the grid until the race takes it out. A knocked-out player's car must
// then drive on under the computer on the layer that touches no racer; the
// time trial's auto drive must take the car to the line and hand it back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "content/builder/scene/game_content.h"
#include "content/builder/scene/race_scene.h"
#include "engine/app/data_directory.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/player_prefs.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/find.h"
#include "engine/scene/layers.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/analytics.h"
#include "engine/time/frame_loop.h"
#include "race/core/race_events.h"
#include "race/core/race_links.h"
#include "race/core/race_manager.h"
#include "race/core/racer_control.h"
#include "race/core/statistics.h"
#include "race/core/waypoint_circuit.h"
#include "race/scoring/time_trial_config.h"
#include "shell/level/zenn_game_controller.h"
#include "tests/support/engine_test.h"
#include "vehicles/ai/opponent_control.h"
#include "vehicles/ai/vexa_ai_car_controller.h"
#include "vehicles/car/vexa_car_controller.h"
#include "vehicles/input/player_control.h"
#include "vehicles/input/vexa_player_control.h"
#include "vehicles/kit/kit_vehicle.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// Put on the player's car: every contact it has with another racer's body.
class RacerContactProbe final : public engine::Behaviour {
  ENGINE_COMPONENT(RacerContactProbe)
 public:
  int contacts = 0;
  void OnCollisionEnter(const engine::Collision& c) override { Count(c); }
  void OnCollisionStay(const engine::Collision& c) override { Count(c); }

 private:
  void Count(const engine::Collision& c) {
    const engine::Rigidbody* body = c.rigidbody;
    if (body && body->gameObject() != gameObject() &&
        body->gameObject()->GetComponent<Statistics>())
      ++contacts;
  }
};

class ComputerTakeover : public EngineTest {
 protected:
  void SetUp() override {
    setenv("RACER_AUDIO", "null", 0);
    engine::AudioSystem::Instance().Open(engine::AudioOutput::Null);
    engine::Random::InitState(17);
    RaceEvents::raceInfo.Subscribe(
        nullptr,
        [this](const std::string& text, float, const engine::Vector4&) { infos.push_back(text); });
    // The time trial keeps its best lap in the data directory.
    dir_ = std::filesystem::temp_directory_path() /
           ("racer-takeover-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    engine::DataDirectory::SetOverride(dir_);
    content::RegisterRaceScenes(/*raceScreen=*/false);
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // Writes the set-up as the menu does (catalogue track `track`, 0-based)
  // and loads the track's scene.
  void Load(size_t track, const std::string& type, int opponents, int laps) {
    const auto& catalogue = content::GameContent::Instance().catalogue();
    ASSERT_LT(track, catalogue.tracks.size());
    engine::PlayerPrefs::SetInt("SelectedTrack", static_cast<int>(track));
    engine::PlayerPrefs::SetInt("TrackIndex", static_cast<int>(track));
    if (!engine::PlayerPrefs::HasKey("PlayerVehicleIndex"))
      engine::PlayerPrefs::SetInt("PlayerVehicleIndex", 0);
    engine::PlayerPrefs::SetString("RaceType", type);
    engine::PlayerPrefs::SetString("AiDifficulty", "Medium");
    engine::PlayerPrefs::SetInt("Opponents", opponents);
    engine::PlayerPrefs::SetInt("Laps", laps);
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow(catalogue.tracks[track].entry.sceneName));
  }

  RaceManager* race() { return RaceManager::instance.Get(); }
  // The player's car's driver of `role`, or null.
  RacerControl* Control(RacerControlRole role) {
    if (!player()) return nullptr;
    for (RacerControl* control : player()->GetComponents<RacerControl>())
      if (control->controlRole() == role) return control;
    return nullptr;
  }
  GameObject* player() { return race() ? race()->GetSpawnedPlayer() : nullptr; }
  Statistics* stats() { return player() ? player()->GetComponent<Statistics>() : nullptr; }

  // Frames of 0.02 s until `done` or `seconds` of game time have passed.
  template <class Done>
  bool RunUntil(Done done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / 0.02f); ++i) {
      engine::FrameLoop::Frame(0.02f);
      if (done()) return true;
    }
    return false;
  }

  std::vector<std::string> infos;
  std::filesystem::path dir_;
};

struct KnockoutCase {
  const char* name;
  size_t track;
  const char* type;
  int opponents;
  int laps;
  int vehicle;              // the player's, catalogue index
  float secondsToKnockout;  // game time the standing player lasts at most
};

class PlayerKnockedOut : public ComputerTakeover,
                         public ::testing::WithParamInterface<KnockoutCase> {};

// The standing player is knocked out (last at the end of the first lap, or
// its checkpoint clock runs out); its car then laps on under the computer
// driver of its family, with every part on "IgnoreCollision", through a
// race it never touches.
TEST_P(PlayerKnockedOut, TheComputerDrivesTheCarOnWithoutTouchingTheOthers) {
  const KnockoutCase& c = GetParam();
  engine::PlayerPrefs::SetInt("PlayerVehicleIndex", c.vehicle);
  Load(c.track, c.type, c.opponents, c.laps);
  ASSERT_TRUE(RunUntil([&] { return player() != nullptr; }, 2.0f));
  const bool kit = player()->GetComponent<KitVehicle>() != nullptr;
  RunUntil([&] { return Control(RacerControlRole::Player) != nullptr; }, 2.0f);
  RacerControl* controls = Control(RacerControlRole::Player);
  ASSERT_NE(controls, nullptr) << "the player's car has no player's controls";
  EXPECT_EQ(Control(RacerControlRole::Opponent), nullptr);

  ASSERT_TRUE(RunUntil([&] { return stats()->knockedOut; }, c.secondsToKnockout))
      << "the standing player was never knocked out";
  EXPECT_EQ(race()->raceState, RaceState::KnockedOut);
  EXPECT_FALSE(controls->controlEnabled());
  RacerControl* driver = Control(RacerControlRole::Opponent);
  ASSERT_NE(driver, nullptr) << "nothing took the knocked-out car over";
  EXPECT_TRUE(driver->controlEnabled());
  if (kit) {
    EXPECT_NE(player()->GetComponent<OpponentControl>(), nullptr);
  } else {
    EXPECT_NE(player()->GetComponent<Vexa_AICarController>(), nullptr);
  }

  auto* probe = player()->AddComponent<RacerContactProbe>();
  const Vector3 outAt = player()->transform()->position();
  const size_t pathNodes = stats()->path.size();
  ASSERT_GT(pathNodes, 0u);
  int nodesPassed = 0;
  int lastNode = stats()->currentNodeNumber;
  float farthest = 0.0f;
  RunUntil(
      [&] {
        if (stats()->currentNodeNumber != lastNode) {
          ++nodesPassed;
          lastNode = stats()->currentNodeNumber;
        }
        farthest =
            std::max(farthest, engine::Vec3::Distance(player()->transform()->position(), outAt));
        return false;
      },
      60.0f);

  EXPECT_GT(farthest, 100.0f) << "the knocked-out car did not drive on";
  EXPECT_GT(nodesPassed, static_cast<int>(pathNodes / 3))
      << "the knocked-out car did not follow the route";
  EXPECT_EQ(probe->contacts, 0) << "the knocked-out car touched another racer";
  // Every collider that can touch (the formula driver's chase detector is a
  // trigger).
  for (const engine::Collider* collider : player()->GetComponentsInChildren<engine::Collider>(true))
    if (!collider->isTrigger) {
      EXPECT_EQ(collider->gameObject()->layer(), engine::Layers::IgnoreCollision)
          << collider->gameObject()->name();
    }
  EXPECT_TRUE(driver->controlEnabled());
  EXPECT_FALSE(controls->controlEnabled());
  EXPECT_EQ(race()->raceState, RaceState::KnockedOut) << "the fail panel stays";
}

// Vehicles: 0 the first formula car, 6 the race-kit car, 7 the motorbike.
INSTANTIATE_TEST_SUITE_P(
    ComputerTakeover, PlayerKnockedOut,
    ::testing::Values(KnockoutCase{"LapKnockoutKartRing", 1, "LapKnockout", 3, 3, 0, 120.0f},
                      KnockoutCase{"CheckpointsForest", 2, "Checkpoints", 3, 2, 0, 120.0f},
                      KnockoutCase{"LapKnockoutRaceKitCar", 1, "LapKnockout", 3, 3, 6, 120.0f},
                      KnockoutCase{"CheckpointsMotorbike", 2, "Checkpoints", 3, 2, 7, 120.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// A finished player's car is not driven on: the driver the race adds stays
// idle and the car brakes to a stop.
TEST_F(ComputerTakeover, TheFinishedCarBrakesToAStopUnderAnIdleDriver) {
  Load(1, "Circuit", 1, 1);
  ASSERT_TRUE(RunUntil([&] { return race() && race()->raceStarted; }, 30.0f));
  // The player drives nothing itself here; finish it on the spot.
  ASSERT_TRUE(
      RunUntil([&] { return player()->GetComponent<Vexa_PlayerControl>() != nullptr; }, 2.0f));
  // Push the car along so it has speed to lose.
  auto* body = player()->GetComponent<engine::Rigidbody>();
  body->SetVelocity(player()->transform()->forward() * 15.0f);
  stats()->FinishRace();
  auto* driver = player()->GetComponent<Vexa_AICarController>();
  ASSERT_NE(driver, nullptr);
  EXPECT_FALSE(player()->GetComponent<Vexa_PlayerControl>()->controlEnabled());
  // Full brake from 1 s on: the car only ever slows down.
  RunUntil([] { return false; }, 1.1f);
  float slowest = engine::Vec3::Magnitude(body->velocity());
  RunUntil(
      [&] {
        const float v = engine::Vec3::Magnitude(body->velocity());
        EXPECT_LT(v, slowest + 0.05f) << "the finished car was driven on";
        slowest = std::min(slowest, v);
        return false;
      },
      5.0f);
  EXPECT_LT(slowest, 2.0f) << "the finished car did not brake";
  EXPECT_FALSE(player()->GetComponent<Vexa_CarControllerV3>()->canControl);
}

// The time trial's auto drive: the computer takes the car from the spawn to
// the line ("Auto Drive..."), the timed run starts there and the player's
// controls have the car again.
class TimeTrialAutoDrive : public ComputerTakeover, public ::testing::WithParamInterface<int> {};

TEST_P(TimeTrialAutoDrive, TakesTheCarToTheLineAndHandsItBack) {
  engine::PlayerPrefs::SetInt("PlayerVehicleIndex", GetParam());
  Load(1, "TimeTrial", 0, 2);
  ASSERT_TRUE(
      RunUntil([&] { return player() && player()->GetComponent<TimeTrialConfig>(); }, 2.0f));
  ASSERT_TRUE(race()->timeTrialAutoDrive);
  ASSERT_TRUE(RunUntil([&] { return Control(RacerControlRole::Opponent) != nullptr; }, 2.0f))
      << "the auto drive added no computer driver";
  RacerControl* driver = Control(RacerControlRole::Opponent);
  EXPECT_TRUE(driver->controlEnabled());
  EXPECT_NE(std::find(infos.begin(), infos.end(), "Auto Drive..."), infos.end());
  const Vector3 start = player()->transform()->position();

  ASSERT_TRUE(RunUntil([&] { return race()->raceStarted; }, 60.0f))
      << "the auto drive never reached the line";
  RunUntil([] { return false; }, 0.1f);
  EXPECT_GT(engine::Vec3::Distance(player()->transform()->position(), start), 5.0f);
  EXPECT_FALSE(driver->controlEnabled());
  RacerControl* controls = Control(RacerControlRole::Player);
  ASSERT_NE(controls, nullptr);
  EXPECT_TRUE(controls->controlEnabled());
  EXPECT_EQ(stats()->lap, 1) << "reaching the line counts no lap";
}

// The first formula car, the race-kit car, the motorbike.
INSTANTIATE_TEST_SUITE_P(ComputerTakeover, TimeTrialAutoDrive, ::testing::Values(0, 6, 7),
                         [](const auto& info) {
                           return info.param == 0   ? std::string("FormulaCar")
                                  : info.param == 6 ? std::string("RaceKitCar")
                                                    : std::string("Motorbike");
                         });

}  // namespace
