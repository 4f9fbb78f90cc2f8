// Statistics: start, the per-frame path progress, clocks, wrong-way and
// respawn checks, and the driver switch. Laps and checkpoints are in
// statistics_laps.cpp, finishing in statistics_finish.cpp.
#include "race/core/statistics.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/math/mathf.h"
#include "engine/physics/rigidbody.h"
#include "engine/time/time.h"
#include "race/core/checkpoint.h"
#include "race/core/format_time.h"
#include "race/core/race_manager.h"
#include "race/core/race_vehicle.h"
#include "race/core/racer_control.h"

namespace {
void CollectDescendants(engine::Transform* t, std::vector<engine::Ref<engine::GameObject>>& out) {
  for (engine::Transform* child : t->children()) {
    out.emplace_back(child->gameObject());
    CollectDescendants(child, out);
  }
}

RacerControl* FindControl(engine::GameObject* racer, RacerControlRole role) {
  for (RacerControl* c : racer->GetComponents<RacerControl>())
    if (c->controlRole() == role) return c;
  return nullptr;
}
}  // namespace

namespace {
// The rotation matrix entries that Quat::EulerAngles reads, from the same
// normalised quaternion with the same sums.
struct TurnEntries {
  float m00, m02, m10, m11, m20, m22, cosPitch;
};

TurnEntries EntriesOf(const engine::Quaternion& rotation) {
  const engine::Quaternion q = engine::Quat::Normalize(rotation);
  TurnEntries e;
  e.m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
  e.m02 = 2.0f * (q.x * q.z + q.w * q.y);
  e.m10 = 2.0f * (q.x * q.y + q.w * q.z);
  e.m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
  e.m20 = 2.0f * (q.x * q.z - q.w * q.y);
  e.m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
  e.cosPitch = std::sqrt(e.m10 * e.m10 + e.m11 * e.m11);
  return e;
}

// Below this cos(pitch) EulerAngles puts the whole turn into yaw.
constexpr float kGimbalCos = 5e-4f;
}  // namespace

float YawDegrees(const engine::Quaternion& rotation) {
  const TurnEntries e = EntriesOf(rotation);
  const float yaw = e.cosPitch > kGimbalCos ? std::atan2(e.m02, e.m22) : std::atan2(-e.m20, e.m00);
  return engine::Mathf::Repeat(yaw * engine::Mathf::Rad2Deg, 360.0f);
}

namespace {
// (m02, m22) of a rotation before the normalising (scaled by its squared
// length n), and whether it clearly gives the heading: n sane and cos(pitch)
// at least twice the gimbal limit.
struct ScaledHeading {
  float m02, m22;
  bool clear;
};

ScaledHeading ScaledHeadingOf(const engine::Quaternion& q) {
  const float n = q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z;
  ScaledHeading h;
  h.m02 = 2.0f * (q.x * q.z + q.w * q.y);
  h.m22 = n - 2.0f * (q.x * q.x + q.y * q.y);
  const float m10 = 2.0f * (q.x * q.y + q.w * q.z);
  const float m11 = n - 2.0f * (q.x * q.x + q.z * q.z);
  const float limit = 2.0f * kGimbalCos * n;
  h.clear = n > 1e-12f && n < 1e12f && m10 * m10 + m11 * m11 > limit * limit;
  return h;
}
}  // namespace

bool HeadingsWrongWay(const engine::Quaternion& route, const engine::Quaternion& own) {
  // (m02, m22) is cos(pitch) × (sin, cos)(yaw), here times the positive n:
  // headings less than 90° apart (give or take the rounding) are nowhere
  // near the 120°–230° band, and need no angles at all.
  const ScaledHeading a = ScaledHeadingOf(route);
  const ScaledHeading b = ScaledHeadingOf(own);
  if (a.clear && b.clear && a.m02 * b.m02 + a.m22 * b.m22 >= 0.0f) return false;
  const float d = YawDegrees(route) - YawDegrees(own);
  const float ad = std::fabs(d);
  return ad >= 120.0f && ad <= 230.0f;
}

float RollDegrees(const engine::Quaternion& rotation) {
  const TurnEntries e = EntriesOf(rotation);
  const float roll = e.cosPitch > kGimbalCos ? std::atan2(e.m10, e.m11) : 0.0f;
  return engine::Mathf::Repeat(roll * engine::Mathf::Rad2Deg, 360.0f);
}

// A roll clearly within 60° of upright (m11 > cos(pitch) / 2, i.e. cos(roll)
// above one half, far from the band for any rounding) needs no angle.
bool RolledOver(const engine::Quaternion& rotation) {
  const TurnEntries e = EntriesOf(rotation);
  if (e.cosPitch > kGimbalCos && e.m11 > 0.5f * e.cosPitch) return false;
  const float roll = RollDegrees(rotation);
  return roll > 80.0f && roll < 280.0f;
}

bool Statistics::IsPlayer() const { return gameObject()->CompareTag("Player"); }

void Statistics::Start() {
  RaceManager* race = RaceManager::instance.Get();
  if (!race) {
    // A vehicle shown outside a race (the menu's showroom) stays inert.
    SetEnabled(false);
    return;
  }

  path.clear();
  if (engine::GameObject* container = race->pathContainer.Get())
    CollectDescendants(container->transform(), path);
  if (path.empty()) {
    engine::Log::Error("Statistics of " + gameObject()->name() +
                       ": the race path has no nodes; lap counting is off.");
    SetEnabled(false);
    return;
  }
  passednodes.assign(path.size(), false);
  lastPassedNode = path.front();

  checkpoints.clear();
  const bool speedTraps = race->raceType == RaceType::SpeedTrap;
  const bool timeCheckpoints = race->raceType == RaceType::Checkpoints;
  if (engine::GameObject* container = race->checkpointContainer.Get();
      container && (speedTraps || timeCheckpoints)) {
    const CheckpointType wanted =
        speedTraps ? CheckpointType::Speedtrap : CheckpointType::TimeCheckpoint;
    for (Checkpoint* cp : container->GetComponentsInChildren<Checkpoint>())
      if (cp->gameObject() != container && cp->checkpointType == wanted)
        checkpoints.emplace_back(cp->gameObject());
  }
  passedcheckpoints.assign(checkpoints.size(), false);

  lap = 1;
  switch (race->raceType) {
    case RaceType::Checkpoints:
      lapTimeCounter = race->initialCheckpointTime;
      break;
    case RaceType::Elimination:
      lapTimeCounter = race->eliminationTime;
      break;
    case RaceType::Drift:
      lapTimeCounter = race->timeLimit ? race->driftTimeLimit : 0.0f;
      break;
    default:
      lapTimeCounter = 0.0f;
      break;
  }
  infiniteLaps = race->raceType == RaceType::TimeTrial;
}

void Statistics::Update() {
  if (!target) return;
  PathProgress();
  Clocks();
  WrongWay();
  RespawnCheck();
}

void Statistics::PathProgress() {
  if (path.empty()) return;
  const size_t count = path.size();
  if (currentNodeNumber < 0 || static_cast<size_t>(currentNodeNumber) >= count)
    currentNodeNumber = 0;
  engine::GameObject* node = path[static_cast<size_t>(currentNodeNumber)].Get();
  engine::Transform* point = target->transform();
  if (node) {
    const engine::Vector3 at = node->transform()->position();
    // An unscaled point keeps distances: a node clearly out of reach needs no
    // turn into the point's frame (the margin covers the rounding of that turn).
    const engine::Vector3 scale = point->lossyScale();
    const bool unscaled = scale.x == 1.0f && scale.y == 1.0f && scale.z == 1.0f;
    const float reach = registerDistance * 1.01f + 1e-3f;
    const bool outOfReach = unscaled && registerDistance >= 0.0f &&
                            engine::Vec3::SqrMagnitude(at - point->position()) > reach * reach;
    if (!outOfReach &&
        engine::Vec3::Magnitude(point->InverseTransformPoint(at)) <= registerDistance) {
      const size_t passed = static_cast<size_t>(currentNodeNumber);
      ++currentNodeNumber;
      passednodes[passed] = true;
      lastPassedNode = passed == 0 ? path.back() : path[passed - 1];
    }
  }
  passedAllNodes = passednodes.back();
  if (static_cast<size_t>(currentNodeNumber) >= count) currentNodeNumber = 0;
}

void Statistics::Clocks() {
  RaceManager* race = RaceManager::instance.Get();
  if (!race) return;
  const float dt = engine::Time::deltaTime;
  if (race->raceStarted && !knockedOut && !finishedRace) {
    if (race->timerType == TimerType::CountUp) {
      lapTimeCounter += dt;
    } else {
      lapTimeCounter -= dt;
      if (lapTimeCounter <= 0.0f) {
        if (race->raceType == RaceType::Checkpoints) {
          knockedOut = true;
          race->KnockoutRacer(this);
        } else if (race->raceType == RaceType::Drift) {
          FinishRace();
        }
        // Elimination: the race manager's clock decides.
      }
    }
    totalTimeCounter += dt;
  }
  // The texts change only with their clocks (still before the start and
  // after the finish).
  if (!(lapTimeCounter == lapTimeShown_)) {
    lapText_.Show(lapTimeCounter, currentLapTime);
    lapTimeShown_ = lapTimeCounter;
  }
  if (!(totalTimeCounter == totalTimeShown_)) {
    totalText_.Show(totalTimeCounter, totalRaceTime);
    totalTimeShown_ = totalTimeCounter;
  }
}

float Statistics::VehicleSpeed() const {
  if (const RaceVehicle* vehicle = GetComponent<RaceVehicle>())
    return engine::Vec3::Magnitude(vehicle->BodyVelocity());
  if (const engine::Rigidbody* body = GetComponent<engine::Rigidbody>())
    return engine::Vec3::Magnitude(body->velocity());
  return 0.0f;
}

void Statistics::WrongWay() {
  goingWrongway = wrongwayTimer >= 1.0f;
  if (HeadingsWrongWay(target->transform()->rotation(), transform()->rotation()) &&
      VehicleSpeed() >= 5.0f) {
    wrongwayTimer += engine::Time::deltaTime;
  } else {
    wrongwayTimer = 0.0f;
  }
}

void Statistics::RespawnCheck() {
  if (finishedRace && knockedOut) return;
  RaceManager* race = RaceManager::instance.Get();
  if (!race) return;
  const bool flipped = RolledOver(transform()->localRotation());
  if (flipped || (race->forceWrongwayRespawn && goingWrongway)) {
    reviveTimer += engine::Time::deltaTime;
    if (reviveTimer >= kReviveSeconds) {
      if (engine::GameObject* node = lastPassedNode.Get())
        race->RespawnRacer(transform(), node->transform(), kRespawnIgnoreCollisionSeconds);
      reviveTimer = 0.0f;
    }
  } else {
    reviveTimer = 0.0f;
  }
}

void Statistics::AIMode() {
  RacerControl* player = FindControl(gameObject(), RacerControlRole::Player);
  if (!player) return;
  player->SetControlEnabled(false);
  RacerControl* computer = FindControl(gameObject(), RacerControlRole::Opponent);
  if (!computer)
    if (RaceVehicle* vehicle = GetComponent<RaceVehicle>()) computer = vehicle->AddComputerDriver();
  if (computer) computer->SetControlEnabled(true);
}

void Statistics::PlayerMode() {
  RacerControl* computer = FindControl(gameObject(), RacerControlRole::Opponent);
  if (!computer) return;
  computer->SetControlEnabled(false);
  RacerControl* controls = FindControl(gameObject(), RacerControlRole::Player);
  if (!controls)
    if (RaceVehicle* vehicle = GetComponent<RaceVehicle>()) controls = vehicle->AddPlayerDriver();
  if (controls) controls->SetControlEnabled(true);
}
