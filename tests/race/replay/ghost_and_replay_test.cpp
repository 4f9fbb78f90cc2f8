// The best-lap ghost of a time trial and the race replay, on a shipped
// track with the game's own cars: what a player sees of the ghost (where it
// drives, how it looks, that it never takes over) and what the replay
// panel's controls do.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "content/builder/scene/game_content.h"
#include "content/builder/scene/race_scene.h"
#include "engine/app/data_directory.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/find.h"
#include "engine/scene/layers.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/analytics.h"
#include "engine/time/frame_loop.h"
#include "engine/time/time.h"
#include "race/core/race_events.h"
#include "race/core/race_links.h"
#include "race/core/race_manager.h"
#include "race/core/rank_manager.h"
#include "race/core/statistics.h"
#include "race/replay/ghost_maker.h"
#include "race/replay/ghost_vehicle.h"
#include "race/replay/replay_manager.h"
#include "race/scoring/time_trial_config.h"
#include "race_ui/waypoint_arrow.h"
#include "tests/support/engine_test.h"
#include "vehicles/ai/computer_driver.h"
#include "vehicles/car/vexa_car_controller.h"

namespace {

using engine::GameObject;
namespace fs = std::filesystem;

// Runs races on a real track without sound and with a fixed random seed. A test calls Load first,
// then steps time with Frame or RunUntil at 0.02 s a frame, while texts and fades collect what the
// race events send. The accessors look the race and the cars up on each call, so they need a
// loaded scene.
class ShippedTrackTest : public EngineTest {
 protected:
  void SetUp() override {
    // The last argument 0 keeps a value already set in the environment.
    setenv("RACER_AUDIO", "null", 0);
    engine::Log::SetStderrEnabled(false);
    engine::AudioSystem::Instance().Open(engine::AudioOutput::Null);
    engine::Random::InitState(3);
    // The process id in the name keeps test processes running at the same time out of each other's
    // directory.
    dir_ = fs::temp_directory_path() / ("racer-ghost-test-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    engine::DataDirectory::SetOverride(dir_);
    RaceEvents::countdownText.Subscribe(nullptr,
                                        [this](const std::string& t) { texts.push_back(t); });
    RaceEvents::screenFadeOut.Subscribe(nullptr, [this](float s) { fades.push_back(s); });
  }
  void TearDown() override {
    std::error_code ec;
    // The overload with an error code doesn't throw, so a directory that can't be removed doesn't
    // break the teardown.
    fs::remove_all(dir_, ec);
  }

  // The kart ring (track 2), the player's car driven by the computer as in
  // the race command (taken back after a time trial's start line).
  void Load(const std::string& type, int opponents) {
    // Track indexes count from 0, so tracks[1] and the stored index 1 both mean the second track.
    // The choices are stored before the scene loads, and the player is handed to the computer only
    // afterwards, once there is a spawned car.
    const auto& catalogue = content::GameContent::Instance().catalogue();
    const auto& track = catalogue.tracks[1];
    engine::PlayerPrefs::SetInt("SelectedTrack", 1);
    engine::PlayerPrefs::SetInt("TrackIndex", 1);
    engine::PlayerPrefs::SetInt("PlayerVehicleIndex", 0);
    engine::PlayerPrefs::SetString("RaceType", type);
    engine::PlayerPrefs::SetString("AiDifficulty", "Easy");
    engine::PlayerPrefs::SetInt("Opponents", opponents);
    engine::PlayerPrefs::SetInt("Laps", 3);
    content::RegisterRaceScenes();
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow(track.entry.sceneName));
    HandToComputerDriver(*player());
    RaceEvents::raceStarted.Subscribe(nullptr, [this] { retake_ = true; });
  }

  // The start event only sets a flag, and AIMode runs once the frame is complete, so the driver
  // isn't switched while the event is still being sent. Loops that call FrameLoop::Frame directly
  // skip this step and suit only moments when no start is due.
  void Frame() {
    engine::FrameLoop::Frame(0.02f);
    if (retake_) {
      retake_ = false;
      player()->GetComponent<Statistics>()->AIMode();
    }
  }
  // Steps first and tests afterwards, so at least one frame passes even if the condition already
  // holds. The limit counts simulated time: 2 s are 100 frames. A condition that stays false turns
  // this into a plain wait, and the result can then be ignored.
  bool RunUntil(const std::function<bool()>& done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / 0.02f); ++i) {
      Frame();
      if (done()) return true;
    }
    return false;
  }

  RaceManager& race() { return *RaceManager::instance.Get(); }
  GameObject* player() { return race().GetSpawnedPlayer(); }
  Statistics* stats() { return player()->GetComponent<Statistics>(); }
  GameObject* ghost() { return race().activeGhostCar.Get(); }

  std::vector<std::string> texts;
  std::vector<float> fades;
  fs::path dir_;
  bool retake_ = false;
};

// ---- the time trial and its ghost ----

TEST_F(ShippedTrackTest, TheTimeTrialClockStartsAtTheFirstCrossingAndTheGhostDrivesTheBestLap) {
  Load("TimeTrial", 3);
  // Three opponents were asked for, yet a single Statistics exists: a time trial puts only the
  // player on the track.
  ASSERT_EQ(engine::FindObjectsOfType<Statistics>().size(), 1u);
  Frame();
  EXPECT_EQ(race().raceState, RaceState::Racing) << "no grid, no countdown";
  // The approach: the computer drives to the line, the clocks stand still.
  ASSERT_TRUE(RunUntil(
      [&] {
        // The start is tested before the clocks, so the frame in which the race starts, when they
        // may already run, isn't held to zero.
        if (race().raceStarted) return true;
        EXPECT_EQ(stats()->lapTimeCounter, 0.0f);
        EXPECT_EQ(stats()->totalTimeCounter, 0.0f);
        return false;
      },
      30.0f));
  // Comparing the whole list also proves that no countdown text came before this one. The empty
  // text that follows clears the display.
  EXPECT_EQ(texts, std::vector<std::string>{"冲!"});
  ASSERT_TRUE(RunUntil([&] { return texts.size() == 2; }, 2.0f));
  EXPECT_EQ(texts.back(), "");
  Frame();
  EXPECT_EQ(player()->GetComponent<TimeTrialConfig>(), nullptr) << "it removes itself";
  EXPECT_EQ(ghost(), nullptr) << "no ghost before a lap is kept";

  // The player's car's look before the ghost exists.
  std::vector<std::pair<engine::RenderMode, float>> look;
  // The look is stored in the order this call returns the renderers. The same call further down
  // gives the same order, so index i there means the same part.
  for (const engine::MeshRenderer* r :
       player()->GetComponentsInChildren<engine::MeshRenderer>(true))
    look.emplace_back(r->drawMaterial().renderMode, r->drawMaterial().color.a);
  ASSERT_TRUE(RunUntil([&] { return stats()->lap == 2; }, 80.0f));
  GameObject* g = ghost();
  ASSERT_NE(g, nullptr);
  const GhostVehicle* kept = player()->GetComponent<GhostVehicle>();
  // A copy, not a reference: the recorder's cache can be replaced when the next lap is kept, and
  // this lap is still needed for comparison then.
  const std::vector<VehicleState> lap = kept->vehicleStateCache;
  ASSERT_GT(lap.size(), 1000u);
  EXPECT_NEAR(kept->cachedLapTime, stats()->bestLapCounter, 1e-4f);
  EXPECT_EQ(g->name(), "Ghost");
  EXPECT_FALSE(g->CompareTag("Player"));

  // It joins no laps and no standings, and touches no racer.
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_EQ(g->GetComponent<Statistics>(), nullptr);
  EXPECT_EQ(RankManager::instance->totalRacers, 1);
  const auto parts = g->GetComponentsInChildren<engine::Collider>(true);
  ASSERT_FALSE(parts.empty());
  for (const engine::Collider* part : parts)
    EXPECT_EQ(part->gameObject()->layer(), engine::Layers::IgnoreCollision)
        << part->gameObject()->name();
  // Translucent copies; the player's car keeps its own opaque materials.
  const auto mine = player()->GetComponentsInChildren<engine::MeshRenderer>(true);
  const auto its = g->GetComponentsInChildren<engine::MeshRenderer>(true);
  ASSERT_EQ(mine.size(), its.size());
  ASSERT_FALSE(its.empty());
  for (size_t i = 0; i < its.size(); ++i) {
    EXPECT_EQ(its[i]->drawMaterial().renderMode, engine::RenderMode::Translucent);
    EXPECT_FLOAT_EQ(its[i]->drawMaterial().color.a, 0.3f);
    // A ghost sharing its materials with the player's car would turn that car translucent too,
    // hence the check for separate objects as well as for the look.
    EXPECT_NE(its[i]->sharedMaterial, mine[i]->sharedMaterial);
    EXPECT_EQ(mine[i]->drawMaterial().renderMode, look[i].first) << "the player's car changed";
    EXPECT_EQ(mine[i]->drawMaterial().color.a, look[i].second) << "the player's car changed";
  }
  // It never takes over the player's controls or camera.
  const Vexa_CarControllerV3* ghostCar = g->GetComponent<Vexa_CarControllerV3>();
  ASSERT_NE(ghostCar, nullptr);
  EXPECT_TRUE(ghostCar->externalController);
  EXPECT_NE(Vexa_CarControllerV3::activePlayerVehicle.Get(), ghostCar);
  // The direction arrow stays over the player's car.
  ASSERT_NE(player()->GetComponent<WaypointArrow>(), nullptr);
  EXPECT_TRUE(player()->GetComponent<WaypointArrow>()->enabled());
  ASSERT_NE(g->GetComponent<WaypointArrow>(), nullptr);
  EXPECT_FALSE(g->GetComponent<WaypointArrow>()->enabled());

  // It drives the kept lap: each step at the lap's pose of that step.
  const GhostVehicle* playing = g->GetComponent<GhostVehicle>();
  // The allowed distance grows with speed: one step of 0.02 s, half a step more, and 0.05 for
  // rounding and settling. At 30 units per second that is 30 * 0.02 * 1.5 + 0.05 = 0.95.
  for (int i = 0; i < 300; ++i) {
    Frame();
    const size_t at = static_cast<size_t>(playing->CurrentFrame);
    ASSERT_LT(at + 1, lap.size());
    // Placed at frame `at`, then one step of motion.
    EXPECT_LT(engine::Vec3::Distance(g->transform()->position(), lap[at].Position),
              engine::Vec3::Magnitude(lap[at].Velocity) * 0.02f * 1.5f + 0.05f)
        << "step " << at;
  }

  // The next lap line: the ghost of the best of the two laps, made anew.
  const float firstLap = stats()->bestLapCounter;
  ASSERT_TRUE(RunUntil([&] { return stats()->lap == 3; }, 80.0f));
  engine::FrameLoop::Frame(0.02f);  // the old copy goes at the end of the frame
  // The old pointer serves only as an address to compare with; its object is gone by now and must
  // not be read.
  EXPECT_NE(ghost(), g);
  EXPECT_EQ(engine::FindObjectsOfType<GhostVehicle>().size(), 2u) << "the player's and one ghost";
  const GhostVehicle* now = player()->GetComponent<GhostVehicle>();
  const bool secondFaster = stats()->prevLapCounter < firstLap;
  // Equal length and equal first position stand for "still the first lap". With a first lap of
  // 40.0 s, a second of 39.5 s must replace it, while 41.0 s or an exact tie must leave it in
  // place.
  EXPECT_EQ(now->vehicleStateCache.size() == lap.size() &&
                now->vehicleStateCache.front().Position == lap.front().Position,
            !secondFaster);
}

TEST_F(ShippedTrackTest, AGhostOfNFramesShowsFrames1ToNMinus2ThenGoes) {
  Load("TimeTrial", 0);
  ASSERT_TRUE(RunUntil([&] { return race().raceStarted; }, 30.0f));
  GhostVehicle* recorder = player()->GetComponent<GhostVehicle>();
  ASSERT_NE(recorder, nullptr);
  // The recording is swapped for 100 made-up states in a line, 0.1 apart, so the ghost's length is
  // known exactly. They are cleared again after the ghost is made, to keep them out of the
  // player's own lap.
  recorder->vehicleState.clear();
  for (int i = 0; i < 100; ++i) {
    VehicleState s;
    s.Position = player()->transform()->position() + engine::Vector3(0.0f, 0.0f, 0.1f * i);
    s.Rotation = player()->transform()->rotation();
    recorder->vehicleState.push_back(s);
  }
  GameObject* g = CreateGhostVehicle(race(), *player());
  recorder->vehicleState.clear();
  ASSERT_NE(g, nullptr);
  // The reference turns empty when the ghost is destroyed, which the plain pointer can't show; the
  // loop depends on this to stop.
  const engine::Ref<GameObject> ref(g);
  std::vector<int> shown;
  for (int i = 0; i < 120 && ref; ++i) {
    engine::FrameLoop::Frame(0.02f);
    if (const GameObject* live = ref.Get())
      if (const GhostVehicle* gv = live->GetComponent<GhostVehicle>();
          gv && gv->play && gv->CurrentFrame > 0)
        shown.push_back(gv->CurrentFrame);
  }
  EXPECT_FALSE(ref) << "the ghost destroys itself";
  ASSERT_FALSE(shown.empty());
  // With N = 100 the last frame shown is N - 2 = 98. First, last and count together fit one new
  // frame per step, with none repeated or left out.
  EXPECT_EQ(shown.front(), 1);
  EXPECT_EQ(shown.back(), 98);
  EXPECT_EQ(shown.size(), 98u);
}

// ---- the replay ----

class ReplayTest : public ShippedTrackTest {
 protected:
  // A race of four cars recorded for 20 s after the start.
  void RecordARace() {
    Load("Circuit", 3);
    ASSERT_TRUE(RunUntil([&] { return race().raceStarted; }, 30.0f));
    // Waits 20 s, which is 1000 frames; the check for more than 900 below leaves some margin.
    RunUntil([] { return false; }, 20.0f);
    replay = ReplayManager::instance.Get();
    ASSERT_NE(replay, nullptr);
    ASSERT_EQ(replay->replayState, ReplayState::Recording);
    replay->StopRecording();
    ASSERT_GT(replay->TotalFrames, 900);
    // Equal lengths let one frame number index the states of all racers, as ExpectAtFrame does.
    for (const ReplayManager::Racer& r : replay->racers)
      ASSERT_EQ(static_cast<int>(r.vehicleState.size()), replay->TotalFrames);
    replay->ViewReplay();
    ASSERT_EQ(race().raceState, RaceState::Replay);
    ASSERT_EQ(replay->replayState, ReplayState::Playing);
  }
  // Every racer at its recorded frame `frame`, or (moving on as a body)
  // within one step of it.
  void ExpectAtFrame(int frame, bool exact) {
    for (const ReplayManager::Racer& r : replay->racers) {
      const VehicleState& s = r.vehicleState[static_cast<size_t>(frame)];
      const float slack =
          exact ? 1e-4f : engine::Vec3::Magnitude(s.Velocity) * 0.02f * 1.5f + 0.05f;
      EXPECT_LT(engine::Vec3::Distance(r.racer->position(), s.Position), slack)
          << "frame " << frame;
    }
  }
  ReplayManager* replay = nullptr;
};

TEST_F(ReplayTest, PlaysTheRecordedPosesFrameByFrameAtEverySpeed) {
  RecordARace();
  for (int i = 0; i < 50; ++i) {
    Frame();
    ExpectAtFrame(replay->CurrentFrame, false);
  }
  EXPECT_EQ(replay->CurrentFrame, 50);
  EXPECT_FLOAT_EQ(replay->ReplayPercent, 50.0f / static_cast<float>(replay->TotalFrames));
  replay->AdjustPlaybackSpeed(4);
  // Fifty steps of 4 frames add 200 to the 50 already played, giving 250.
  for (int i = 0; i < 50; ++i) {
    Frame();
    ExpectAtFrame(replay->CurrentFrame, true);  // kinematic: exactly at the frame
  }
  EXPECT_EQ(replay->CurrentFrame, 250);
  replay->AdjustPlaybackSpeed(4);  // the same button again: normal speed
  EXPECT_EQ(replay->PlaybackSpeed, 1);
}

TEST_F(ReplayTest, RewindStopsAtTheStartAndPauseHoldsThenResumesAtNormalSpeed) {
  RecordARace();
  RunUntil([] { return false; }, 1.0f);
  replay->AdjustPlaybackSpeed(-2);
  int last = replay->CurrentFrame;
  // From frame 50, going back 2 a step reaches the start after about 25 steps. The other 35 or so
  // run forward at 1, which is why the frame must end below 40. The step that switches direction
  // is exempt from the minus 2 check, as the speed has changed by then.
  for (int i = 0; i < 60; ++i) {
    Frame();
    EXPECT_GE(replay->CurrentFrame, 0);
    if (replay->PlaybackSpeed == -2) {
      EXPECT_EQ(replay->CurrentFrame, last - 2);
    }
    last = replay->CurrentFrame;
  }
  EXPECT_EQ(replay->PlaybackSpeed, 1) << "forward again from the start";
  EXPECT_LT(replay->CurrentFrame, 40);

  // Speed 2 is set before the pause so that coming back at 1 can be told from merely restoring the
  // old speed.
  replay->AdjustPlaybackSpeed(2);
  replay->PauseReplay();
  EXPECT_EQ(engine::Time::timeScale, 0.0f);
  const int held = replay->CurrentFrame;
  for (int i = 0; i < 20; ++i) Frame();
  EXPECT_EQ(replay->CurrentFrame, held);
  replay->PauseReplay();
  EXPECT_EQ(replay->PlaybackSpeed, 1);
  EXPECT_EQ(engine::Time::timeScale, 1.0f);
  Frame();
  EXPECT_EQ(replay->CurrentFrame, held + 1);
}

TEST_F(ReplayTest, TheEndLoopsAfterAFadeAndExitThenViewGoesOnFromThere) {
  RecordARace();
  replay->AdjustPlaybackSpeed(4);
  // The low frame number alone would be true right at the beginning, at frame 4; requiring a fade
  // as well makes this stop only after the end was reached.
  RunUntil([&] { return replay->CurrentFrame < 10 && !fades.empty(); }, 30.0f);
  ASSERT_EQ(fades, std::vector<float>{0.3f});
  EXPECT_EQ(replay->CurrentFrame, 0);
  replay->AdjustPlaybackSpeed(4);
  RunUntil([] { return false; }, 1.0f);

  replay->ExitReplay();
  EXPECT_EQ(race().raceState, RaceState::Complete);
  EXPECT_EQ(replay->replayState, ReplayState::Playing) << "the cars replay behind the results";
  const int before = replay->CurrentFrame;
  Frame();
  EXPECT_EQ(replay->CurrentFrame, before + 1);
  replay->ViewReplay();
  EXPECT_EQ(race().raceState, RaceState::Replay);
  Frame();
  // One frame ran behind the results and one after the return, each adding 1 to the stored
  // position.
  EXPECT_EQ(replay->CurrentFrame, before + 2) << "resumed, not restarted";
}

TEST_F(ShippedTrackTest, NothingToReplayAndTooManyRacers) {
  Load("Circuit", 1);
  ReplayManager* replay = ReplayManager::instance.Get();
  ASSERT_NE(replay, nullptr);
  const RaceState before = race().raceState;
  replay->ViewReplay();
  EXPECT_EQ(race().raceState, before);
  EXPECT_EQ(replay->replayState, ReplayState::NONE);

  // The capture has to exist before the call that logs the message.
  engine::LogCapture log;
  std::vector<GameObject*> many;
  for (int i = 0; i < 101; ++i) many.push_back(GameObject::Create("Racer " + std::to_string(i)));
  replay->GetRacersAndStartRecording(many);
  EXPECT_EQ(replay->racers.size(), 100u);
  EXPECT_EQ(log.Count("The replay records the first 100 of 101 racers."), 1);
  // None of them has a vehicle controller: nothing is recorded, nothing plays.
  Frame();
  replay->EndRecording();
  EXPECT_EQ(replay->TotalFrames, 0);
  replay->ViewReplay();
  EXPECT_EQ(replay->replayState, ReplayState::NONE);
}

}  // namespace
