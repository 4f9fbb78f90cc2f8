#include "app/race_watch.h"

#include <algorithm>

#include "engine/physics/rigidbody.h"
#include "engine/prefs/player_prefs.h"
#include "engine/scene/find.h"
#include "engine/time/time.h"
#include "race/core/race_manager.h"
#include "race/core/race_types.h"
#include "race/core/statistics.h"
#include "race/core/waypoint_circuit.h"
#include "race/scoring/drift_point_controller.h"
#include "vehicles/ai/computer_driver.h"

using namespace engine;

namespace {
// Below the route's lowest node by this much, a car has left the world.
constexpr float kFallMargin = 25.0f;
// Slower than this while racing counts as standing.
constexpr float kStuckSpeed = 1.0f;  // m/s
// A move this much longer than the speed explains is a respawn.
constexpr float kTeleportSlack = 4.0f;  // m
}  // namespace

void RaceWatch::Begin(const content::CatalogueTrack& track, const std::string& playerVehicle) {
  trackName_ = track.entry.name;
  sceneName_ = track.entry.sceneName;
  playerVehicle_ = playerVehicle;
  trackLength_ = track.layout.length() > 0.0f ? track.layout.length() : 1000.0f;
}

void RaceWatch::AttachToScene() {
  if (auto* circuit = FindObjectOfType<WaypointCircuit>()) {
    float lowest = 1e9f;
    for (const auto& node : circuit->Waypoints())
      if (node) lowest = std::min(lowest, node->position().y);
    if (lowest < 1e8f) lowestPoint_ = lowest - kFallMargin;
  }
}

void RaceWatch::HandPlayerToComputer() {
  if (handedPlayer_) return;
  RaceManager* race = RaceManager::instance.Get();
  GameObject* player = race ? race->GetSpawnedPlayer() : nullptr;
  if (!player) return;
  handedPlayer_ = HandToComputer(*player) != nullptr;
}

void RaceWatch::RefreshRacers() {
  for (Statistics* s : FindObjectsOfType<Statistics>()) {
    const bool known = std::any_of(racers_.begin(), racers_.end(),
                                   [&](const Racer& r) { return r.stats.Get() == s; });
    if (!known) racers_.push_back(Racer{Ref<Statistics>(s)});
  }
}

void RaceWatch::Sample() {
  // Racers appear at spawn and never change after; a look now and then is enough.
  if (racers_.empty() || ++samples_ % 50 == 0) RefreshRacers();
  RaceManager* race = RaceManager::instance.Get();
  if (retakePlayer_ && race) {
    retakePlayer_ = false;
    if (GameObject* player = race->GetSpawnedPlayer())
      if (Statistics* stats = player->GetComponent<Statistics>(); stats && !stats->finishedRace)
        stats->AIMode();
  }
  // The race is over for the player when it completes or the player is out.
  if (race && (race->raceState == RaceState::Complete || race->raceState == RaceState::KnockedOut))
    everComplete_ = true;
  const bool racing = race && race->raceStarted;
  const float dt = Time::deltaTime;
  for (Racer& r : racers_) {
    Statistics* s = r.stats.Get();
    if (!s) continue;
    const Vector3 p = s->transform()->position();
    float speed = 0.0f;
    if (auto* body = s->GetComponent<Rigidbody>()) speed = Vec3::Magnitude(body->velocity());
    if (r.seen && dt > 0.0f) {
      const float moved = Vec3::Distance(p, r.lastPosition);
      if (moved > speed * dt * 2.0f + kTeleportSlack) ++r.respawns;
    }
    r.seen = true;
    r.lastPosition = p;
    if (p.y < lowestPoint_) r.leftWorld = true;
    // A count-up lap clock holds the lap just run when the line is crossed;
    // a count-down clock (checkpoints, elimination) holds the time left, so
    // there the lap is measured on the racer's total race time.
    const int completed = std::max(0, s->lap - 1);
    if (completed > r.lapsSeen) {
      const bool countUp = race && race->timerType == TimerType::CountUp;
      r.lapTimes.push_back(countUp ? s->prevLapCounter : s->totalTimeCounter - r.lapStartTotal);
      r.lapStartTotal = s->totalTimeCounter;
      r.lapsSeen = completed;
    }
    const bool active = racing && !s->finishedRace && !s->knockedOut;
    if (active && speed < kStuckSpeed) {
      r.stuckFor += dt;
      r.longestStuck = std::max(r.longestStuck, r.stuckFor);
    } else {
      r.stuckFor = 0.0f;
    }
  }
  // A window run tears the scene down before the results are printed.
  if (samples_ % 10 == 0 || Done()) snapshot_ = CollectLive();
}

bool RaceWatch::Done() const {
  RaceManager* race = RaceManager::instance.Get();
  if (!race) return false;
  if (race->raceType == RaceType::TimeTrial) {
    // Time-trial laps never end the race: stop once the player ran them.
    for (const Racer& r : racers_)
      if (Statistics* s = r.stats.Get(); s && s->IsPlayer() && s->lap > race->totalLaps)
        return true;
    return false;
  }
  if (!everComplete_) return false;
  for (const Racer& r : racers_)
    if (Statistics* s = r.stats.Get(); s && !s->finishedRace && !s->knockedOut) return false;
  return true;
}

double RaceWatch::DefaultTimeLimit(int laps) const {
  // Generous: a lap at 8 m/s on average, plus the grid and the countdown.
  return 60.0 + static_cast<double>(laps) * trackLength_ / 8.0;
}

RaceResults RaceWatch::Collect() const { return RaceManager::instance ? CollectLive() : snapshot_; }

RaceResults RaceWatch::CollectLive() const {
  RaceResults out;
  out.track = trackName_;
  out.scene = sceneName_;
  RaceManager* race = RaceManager::instance.Get();
  if (race) {
    out.raceType = std::string(RaceTypeName(race->raceType));
    out.laps = race->totalLaps;
    // Over only when every racer has finished or is out: a knocked-out
    // player leaves the others racing.
    out.complete = Done();
  }
  out.difficulty = PlayerPrefs::GetString("AiDifficulty", "Medium");
  for (const Racer& r : racers_) {
    Statistics* s = r.stats.Get();
    if (!s) continue;
    RacerResult row;
    row.position = s->rank;
    row.name = s->racerDetails.racerName;
    row.vehicle = s->racerDetails.vehicleName;
    row.isPlayer = s->IsPlayer();
    // A time trial's laps never finish its race: a racer that ran them is done.
    row.finished = s->finishedRace ||
                   (race && race->raceType == RaceType::TimeTrial && s->lap > race->totalLaps);
    row.knockedOut = s->knockedOut;
    row.laps = std::max(0, s->lap - 1);
    // A count-down clock's own "best" is the most time left, not a lap:
    // there the best of the laps measured.
    if (race && race->timerType == TimerType::CountUp)
      row.bestLap = s->bestLapCounter;
    else
      row.bestLap =
          r.lapTimes.empty() ? 0.0f : *std::min_element(r.lapTimes.begin(), r.lapTimes.end());
    row.lapTimes = r.lapTimes;
    row.totalTime = s->totalTimeCounter;
    row.respawns = r.respawns;
    row.longestStuck = r.longestStuck;
    row.leftWorld = r.leftWorld;
    row.score = s->speedRecord;
    if (const auto* drift = s->GetComponent<DriftPointController>()) {
      row.driftPoints = drift->totalDriftPoints;
      row.bestDrift = drift->bestDrift;
      row.longestDrift = drift->longestDrift;
      row.score = drift->totalDriftPoints;
    }
    if (race && race->raceType == RaceType::Drift) {
      static const char* const kMedals[] = {"gold", "silver", "bronze", "none"};
      row.medal = s->rank >= 1 && s->rank <= 4 ? kMedals[s->rank - 1] : "none";
    }
    out.racers.push_back(row);
  }
  std::stable_sort(out.racers.begin(), out.racers.end(),
                   [](const RacerResult& a, const RacerResult& b) {
                     const int pa = a.position > 0 ? a.position : 1 << 20;
                     const int pb = b.position > 0 ? b.position : 1 << 20;
                     return pa < pb;
                   });
  return out;
}
