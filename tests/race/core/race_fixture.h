#pragma once
// A race scene on a four-node loop, built the way the track builder lays a
// race scene out: a level object holding the path (WaypointCircuit and its
// nodes), the starting grid (SpawnpointContainer), the checkpoints
// (CheckpointContainer) and the finish line; the shell level controller with
// the player vehicle list; the race manager with its DataLoader; and the
// standings. Racers are RouteMover test vehicles.
//
// The loop: nodes at (0,0,0), (200,0,0), (200,0,200), (0,0,200), driven in
// that order; route distance d lies on the edge from node floor(d/200). The
// finish line crosses the last edge at route distance 700; the grid slots
// stand behind it at 690, 680, ... (10 apart, alternately 3 left and right).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "race/core/race_manager.h"
#include "race/core/race_types.h"
#include "tests/support/engine_test.h"

class RankManager;
class Statistics;
class RouteMover;
class Zenn_GameController;

struct CheckpointSpec {
  float routeDistance = 0.0f;
  CheckpointType type = CheckpointType::TimeCheckpoint;
  float timeToAdd = 15.0f;
};

struct LoopTrackOptions {
  int gridSlots = 4;
  std::vector<CheckpointSpec> checkpoints;
  // Opponent templates' speeds (route units per second), one template each.
  std::vector<float> opponentSpeeds{20.0f, 19.0f, 18.0f};
  float playerSpeed = 22.0f;
  bool withRankManager = true;
  bool withDataLoader = true;
  bool withGameController = true;
};

// What the race told the display, cameras and sound, in order, with the game
// time of each ("text 3", "sound Countdown3", "camera NextCountdown",
// "state Racing", "info 最后一圈", "fail TIMED OUT", "reward 500",
// "pause 1", "music 1", "fade 3", "finished 比赛完成").
struct RaceEventLog {
  struct Entry {
    double time;
    std::string what;
  };
  std::vector<Entry> entries;
  void Listen();
  std::vector<std::string> Starting(const std::string& prefix) const;
  // Game time of the first entry equal to `what`; -1 when absent.
  double TimeOf(const std::string& what) const;
  int Count(const std::string& what) const;
};

class RaceFixture : public EngineTest {
 protected:
  static constexpr float kFinishDistance = 700.0f;
  static constexpr float kSide = 200.0f;

  void SetUp() override;
  void TearDown() override;

  // Builds and starts the race scene "LoopTrack". `configure` sets the race
  // manager's scene values before it is created (its Awake reads the store).
  void LoadRace(const std::function<void(RaceManager&)>& configure = {});
  void LoadRace(const LoopTrackOptions& options,
                const std::function<void(RaceManager&)>& configure = {});

  void RunSeconds(float seconds, float frameSeconds = 0.02f);
  // Runs until `done` holds (checked after each frame); false at the limit.
  bool RunUntil(const std::function<bool()>& done, float maxSeconds, float frameSeconds = 0.02f);

  RaceManager& race() const;
  RankManager* ranks() const;
  Statistics* playerStats() const;
  RouteMover* playerMover() const;
  // Every racer in spawn order.
  std::vector<Statistics*> racers() const;
  Statistics* racerNamed(const std::string& racerName) const;

  // The point of the loop's curve at route distance d (what WaypointCircuit
  // gives for this loop).
  static engine::Vector3 LoopPoint(float d);
  static engine::Vector3 LoopDirection(float d);

  // A vehicle template (outside the scene) with Statistics, ProgressTracker,
  // RouteMover and a driver of `role`.
  static engine::GameObject* MakeVehicleTemplate(const std::string& name, float speed, bool player);

  engine::LogCapture log;
  RaceEventLog events;
  LoopTrackOptions options_;
  engine::GameObject* playerTemplate_ = nullptr;
  std::vector<engine::GameObject*> opponentTemplates_;
  std::vector<engine::GameObject*> gridSlots_;
  engine::GameObject* finishLine_ = nullptr;
  std::vector<engine::GameObject*> checkpointObjects_;
};
