/*
 * Builds a small race track in code and steps it frame by frame, so tests can run whole races
 * without game assets. LoadRace makes the vehicle templates, registers a function that lays out
 * the scene, then loads it; that function reads the options and templates from members, so they
 * are set beforehand. SetUp attaches the event log before a scene exists, which lets it catch
 * events raised during loading. After that a test advances time with RunSeconds or RunUntil and
 * looks up racers and managers in the live scene. Those lookups have something to find only once a
 * race is loaded.
 */
#include "tests/race/core/race_fixture.h"

#include <cmath>

#include "engine/core/random.h"
#include "engine/math/quaternion.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/player_prefs.h"
#include "engine/scene/find.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/analytics.h"
#include "engine/time/frame_loop.h"
#include "engine/time/time.h"
#include "race/core/checkpoint.h"
#include "race/core/data_loader.h"
#include "race/core/player_data.h"
#include "race/core/progress_tracker.h"
#include "race/core/race_events.h"
#include "race/core/race_links.h"
#include "race/core/rank_manager.h"
#include "race/core/statistics.h"
#include "race/core/waypoint_circuit.h"
#include "shell/level/zenn_game_controller.h"
#include "tests/race/core/route_mover.h"

using engine::GameObject;
using engine::Vector3;

namespace {
// Across the road, tall, and deeper than a racer moves in one step.
constexpr Vector3 kTriggerSize{80.0f, 20.0f, 2.0f};
// Corners of a square loop with sides of 200, in driving order. The curve passes through each
// corner but bends between them, so a distance along the loop is nominal, 800 a lap, and not the
// exact length of the curve.
const Vector3 kNodes[4] = {{0, 0, 0}, {200, 0, 0}, {200, 0, 200}, {0, 0, 200}};
}  // namespace

namespace {
// Gives the words that tests match in the log, so changing one breaks their comparisons. With no
// default case, a compiler can warn when a new cue is missing here.
const char* CueName(RaceSoundCue c) {
  switch (c) {
    case RaceSoundCue::Countdown3:
      return "Countdown3";
    case RaceSoundCue::Countdown2:
      return "Countdown2";
    case RaceSoundCue::Countdown1:
      return "Countdown1";
    case RaceSoundCue::Countdown:
      return "Countdown";
    case RaceSoundCue::StartRace:
      return "StartRace";
    case RaceSoundCue::Checkpoint:
      return "Checkpoint";
    case RaceSoundCue::SpeedTrap:
      return "SpeedTrap";
  }
  return "?";
}
const char* CameraName(RaceCameraCue c) {
  switch (c) {
    case RaceCameraCue::StartingGrid:
      return "StartingGrid";
    case RaceCameraCue::NextCountdown:
      return "NextCountdown";
    case RaceCameraCue::Player:
      return "Player";
    case RaceCameraCue::Cinematic:
      return "Cinematic";
    case RaceCameraCue::FinishPoint:
      return "FinishPoint";
  }
  return "?";
}
}  // namespace

// Turns each event into one line of text with a fixed prefix, which tests use to pick out a kind.
// The subscriptions keep a pointer to this log, so it has to stay at the same address while events
// can arrive.
void RaceEventLog::Listen() {
  // Stamps the entry with the engine time at which the event arrives. Each subscriber gets its own
  // copy of this lambda, so none of them depends on the local variable after Listen returns.
  auto add = [this](std::string what) { entries.push_back({engine::Time::time, std::move(what)}); };
  RaceEvents::countdownText.Subscribe(nullptr, [add](const std::string& t) { add("text " + t); });
  RaceEvents::soundCue.Subscribe(
      nullptr, [add](RaceSoundCue c) { add(std::string("sound ") + CueName(c)); });
  RaceEvents::cameraCue.Subscribe(
      nullptr, [add](RaceCameraCue c) { add(std::string("camera ") + CameraName(c)); });
  RaceEvents::stateChanged.Subscribe(
      nullptr, [add](RaceState s) { add("state " + std::string(RaceStateName(s))); });
  // Only the text is kept; the number and the colour vector are dropped.
  RaceEvents::raceInfo.Subscribe(
      nullptr, [add](const std::string& t, float, const engine::Vector4&) { add("info " + t); });
  RaceEvents::failRace.Subscribe(nullptr,
                                 [add](const std::string& title, const std::string& reason) {
                                   add("fail " + title + " / " + reason);
                                 });
  RaceEvents::rewardText.Subscribe(
      nullptr, [add](const std::string& c, const std::string& v, const std::string& t) {
        // The three parts are joined without a separator, so an event that fills only one of them
        // reads as "reward 500".
        add("reward " + c + v + t);
      });
  RaceEvents::pauseChanged.Subscribe(nullptr, [add](bool p) { add(p ? "pause 1" : "pause 0"); });
  RaceEvents::musicCue.Subscribe(
      nullptr, [add](RaceMusicCue m) { add("music " + std::to_string(static_cast<int>(m))); });
  // The cast cuts off the fraction: 0.5 is logged as "fade 0".
  RaceEvents::fadeInOut.Subscribe(
      nullptr, [add](float d, float) { add("fade " + std::to_string(static_cast<int>(d))); });
  RaceEvents::finishedText.Subscribe(nullptr,
                                     [add](const std::string& t) { add("finished " + t); });
}

// Returns matches in the order they were logged. Searching backwards from position 0 can match
// only at the very start, which makes rfind a prefix test that does not scan the rest of the text.
std::vector<std::string> RaceEventLog::Starting(const std::string& prefix) const {
  std::vector<std::string> out;
  for (const Entry& e : entries)
    if (e.what.rfind(prefix, 0) == 0) out.push_back(e.what);
  return out;
}

// Gives the time of the first exact match, or -1 when there is none.
double RaceEventLog::TimeOf(const std::string& what) const {
  for (const Entry& e : entries)
    if (e.what == what) return e.time;
  return -1.0;
}

// Compares the whole text, so "reward 50" does not count "reward 500".
int RaceEventLog::Count(const std::string& what) const {
  int n = 0;
  for (const Entry& e : entries) n += e.what == what ? 1 : 0;
  return n;
}

void RaceFixture::SetUp() {
  engine::Log::SetStderrEnabled(false);
  // A fixed seed makes random choices in the race repeat from run to run.
  engine::Random::InitState(7);
  // Emptied before listening, so the log holds only events of this test.
  events = RaceEventLog{};
  events.Listen();
}

void RaceFixture::TearDown() {}

Vector3 RaceFixture::LoopPoint(float d) {
  // Wraps the distance into one lap. Using floor also handles negative values: -10 becomes -10 +
  // 800 = 790, a point just before the start.
  d = d - 800.0f * std::floor(d / 800.0f);
  // Continuing with 790: 790 / 200 cuts to edge 3, and t is (790 - 600) / 200 = 0.95 along it. The
  // modulo keeps the index valid if rounding leaves the distance at exactly 800.
  const int edge = static_cast<int>(d / kSide) % 4;
  const float t = (d - kSide * static_cast<float>(edge)) / kSide;
  // The curve needs the node before the edge, its two ends and the node after; the indices wrap,
  // so edge 0 uses nodes 3, 0, 1 and 2.
  return CatmullRom(kNodes[(edge + 3) % 4], kNodes[edge], kNodes[(edge + 1) % 4],
                    kNodes[(edge + 2) % 4], t);
}

Vector3 RaceFixture::LoopDirection(float d) {
  // Takes the direction from two points 0.1 apart. Since LoopPoint wraps, this also works across
  // the end of a lap.
  return engine::Vec3::Normalized(LoopPoint(d + 0.1f) - LoopPoint(d));
}

// Builds the car in the templates scene, apart from the race scene, as a model for the race to
// use. The player and the opponents differ only in tag, role, name and speed.
GameObject* RaceFixture::MakeVehicleTemplate(const std::string& name, float speed, bool player) {
  GameObject* car = GameObject::Create(name, engine::SceneManager::TemplatesScene());
  if (player) car->SetTag("Player");
  auto* stats = car->AddComponent<Statistics>();
  stats->racerDetails.vehicleName = name;
  car->AddComponent<ProgressTracker>();
  car->AddComponent<RouteMover>()->cruiseSpeed = speed;
  car->AddComponent<TestDriver>()->role =
      player ? RacerControlRole::Player : RacerControlRole::Opponent;
  // The body follows the mover; its collider sits on a child, as on the
  // game's vehicles.
  car->AddComponent<engine::Rigidbody>()->isKinematic = true;
  GameObject* body =
      engine::SceneManager::TemplatesScene().CreateGameObject("Body", car->transform());
  body->transform()->SetLocalPosition({0.0f, 0.75f, 0.0f});
  body->AddComponent<engine::BoxCollider>()->size = {1.8f, 1.2f, 4.2f};
  return car;
}

void RaceFixture::LoadRace(const std::function<void(RaceManager&)>& configure) {
  LoadRace(options_, configure);
}

void RaceFixture::LoadRace(const LoopTrackOptions& options,
                           const std::function<void(RaceManager&)>& configure) {
  // Stored first, because the scene function below reads the member and not the parameter.
  options_ = options;
  playerTemplate_ = MakeVehicleTemplate("Player Car", options.playerSpeed, true);
  // Without this, a second load would add its opponents to those of the first.
  opponentTemplates_.clear();
  for (size_t i = 0; i < options.opponentSpeeds.size(); ++i)
    opponentTemplates_.push_back(MakeVehicleTemplate("Opponent Car " + std::to_string(i + 1),
                                                     options.opponentSpeeds[i], false));

  // The function stays registered after this call returns, so it holds its own copy of configure.
  // It also uses the fixture through this, which has to be alive when the scene loads.
  engine::SceneManager::RegisterScene("LoopTrack", [this, configure](engine::Scene& scene) {
    GameObject* level = scene.CreateGameObject("Level 1");

    GameObject* path = scene.CreateGameObject("Path", level->transform());
    path->AddComponent<WaypointCircuit>();
    for (int k = 0; k < 4; ++k) {
      GameObject* node = scene.CreateGameObject("00" + std::to_string(k), path->transform());
      node->transform()->SetPosition(kNodes[k]);
    }

    GameObject* grid = scene.CreateGameObject("Spawnpoints", level->transform());
    grid->AddComponent<SpawnpointContainer>();
    // Drops pointers to the objects of an earlier scene before the new ones are collected.
    gridSlots_.clear();
    for (int k = 0; k < options_.gridSlots; ++k) {
      // Slots run back from the finish line: the first is 10 before it, the second 20, and so on.
      const float d = kFinishDistance - 10.0f * static_cast<float>(k + 1);
      const Vector3 dir = LoopDirection(d);
      const Vector3 right = engine::Vec3::Cross(engine::Vec3::up, dir);
      GameObject* slot = scene.CreateGameObject("Slot " + std::to_string(k + 1), grid->transform());
      // Even indices stand 3 units to the left and odd ones 3 to the right, so neighbours are
      // staggered.
      slot->transform()->SetPositionAndRotation(LoopPoint(d) + right * (k % 2 == 0 ? -3.0f : 3.0f),
                                                engine::Quat::LookRotation(dir));
      gridSlots_.push_back(slot);
    }

    GameObject* cps = scene.CreateGameObject("Checkpoints", level->transform());
    cps->AddComponent<CheckpointContainer>();
    checkpointObjects_.clear();
    for (size_t k = 0; k < options_.checkpoints.size(); ++k) {
      const CheckpointSpec& planned = options_.checkpoints[k];
      GameObject* cp =
          scene.CreateGameObject("Checkpoint " + std::to_string(k + 1), cps->transform());
      cp->transform()->SetPositionAndRotation(
          LoopPoint(planned.routeDistance),
          engine::Quat::LookRotation(LoopDirection(planned.routeDistance)));
      auto* box = cp->AddComponent<engine::BoxCollider>();
      // A trigger reports the racer passing through instead of blocking it.
      box->isTrigger = true;
      box->size = kTriggerSize;
      auto* checkpoint = cp->AddComponent<Checkpoint>();
      checkpoint->checkpointType = planned.type;
      checkpoint->timeToAdd = planned.timeToAdd;
      checkpointObjects_.push_back(cp);
    }

    finishLine_ = scene.CreateGameObject("Finish Line", level->transform());
    finishLine_->SetTag("FinishLine");
    finishLine_->transform()->SetPositionAndRotation(
        LoopPoint(kFinishDistance), engine::Quat::LookRotation(LoopDirection(kFinishDistance)));
    auto* line = finishLine_->AddComponent<engine::BoxCollider>();
    line->isTrigger = true;
    line->size = kTriggerSize;

    if (options_.withGameController) {
      GameObject* controllerObject = scene.CreateGameObject("GameController");
      auto* controller = controllerObject->AddComponent<Zenn_GameController>();
      controller->allPlayers.emplace_back(playerTemplate_);
      // The same level goes into all three lists, so each game mode finds one at index 0. Tests
      // that need more tracks enlarge the list after loading.
      Level_Data data;
      data.LevelObject = level;
      controller->Levels.push_back(data);
      controller->FreeModeLevels.push_back(data);
      controller->championshipModeTracks.push_back(data);
    }

    GameObject* manager = scene.CreateGameObject("RaceManager");
    if (options_.withDataLoader) manager->AddComponent<DataLoader>();
    auto* rm = manager->AddComponent<RaceManager>();
    rm->loadRacePreferences = options_.withDataLoader;
    // The player car comes from one of two places: the preferences when a DataLoader is present,
    // otherwise this direct assignment.
    if (!options_.withDataLoader) rm->playerCar = playerTemplate_;
    for (GameObject* t : opponentTemplates_) rm->opponentCars.emplace_back(t);
    // Called after the defaults are set, so the test's values win, and while the scene is still
    // being built, so it can add objects too.
    if (configure) configure(*rm);

    if (options_.withRankManager)
      scene.CreateGameObject("RankManager")->AddComponent<RankManager>();
  });
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("LoopTrack"));
}

void RaceFixture::RunSeconds(float seconds, float frameSeconds) {
  // Rounds to the nearest frame count, since a float division can land just under a whole number
  // and a plain cast would lose a frame. Steps of 0.02 s give 55 frames for 1.1 s.
  const int frames = static_cast<int>(std::lround(seconds / frameSeconds));
  for (int i = 0; i < frames; ++i) engine::FrameLoop::Frame(frameSeconds);
}

bool RaceFixture::RunUntil(const std::function<bool()>& done, float maxSeconds,
                           float frameSeconds) {
  const int frames = static_cast<int>(std::lround(maxSeconds / frameSeconds));
  // The condition is checked after each frame, so one frame passes even if it was true already.
  // Running out of frames returns false.
  for (int i = 0; i < frames; ++i) {
    engine::FrameLoop::Frame(frameSeconds);
    if (done()) return true;
  }
  return false;
}

// Dereferences the instance without a check, so it may be called only after a race has loaded.
RaceManager& RaceFixture::race() const { return *RaceManager::instance.Get(); }

// Can be null, for example when the options leave out the RankManager.
RankManager* RaceFixture::ranks() const { return RankManager::instance.Get(); }

Statistics* RaceFixture::playerStats() const {
  for (Statistics* s : racers())
    if (s->IsPlayer()) return s;
  return nullptr;
}

RouteMover* RaceFixture::playerMover() const {
  Statistics* s = playerStats();
  // Passes on the null from playerStats when no racer is the player.
  return s ? s->GetComponent<RouteMover>() : nullptr;
}

std::vector<Statistics*> RaceFixture::racers() const {
  // Searches the scene on each call, so the result reflects the racers present now; pointers kept
  // from an earlier race should not be reused.
  return engine::FindObjectsOfType<Statistics>();
}

Statistics* RaceFixture::racerNamed(const std::string& racerName) const {
  // Compares racerName, not the vehicleName set on the templates. The first match wins if two
  // racers share a name, and no match gives null.
  for (Statistics* s : racers())
    if (s->racerDetails.racerName == racerName) return s;
  return nullptr;
}
