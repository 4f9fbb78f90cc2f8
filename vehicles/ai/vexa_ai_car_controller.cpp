#include "vehicles/ai/vexa_ai_car_controller.h"

#include <cstdio>
#include <cstring>
#include <limits>

#include "engine/core/log.h"
#include "engine/math/mathf.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/find.h"
#include "engine/time/time.h"
#include "race/core/race_manager.h"
#include "race/core/statistics.h"
#include "race/core/waypoint_circuit.h"
#include "vehicles/ai/ai_difficulty.h"
#include "vehicles/ai/obstacle_sensor.h"
#include "vehicles/ai/stuck_recovery.h"
#include "vehicles/ai/vexa_ai_brake_zone.h"
#include "vehicles/ai/waypoint_progress.h"
#include "vehicles/car/vexa_car_controller.h"
#include "vehicles/car/vexa_wheel_collider.h"

using engine::Vector3;
namespace Vec3 = engine::Vec3;

VexaEvent<Vexa_AICarController*> Vexa_AICarController::OnVexaAISpawned;
VexaEvent<Vexa_AICarController*> Vexa_AICarController::OnVexaAIDestroyed;

namespace {

// A moving chase target gets a new path once it is this far (m) from the
// last destination; route waypoints never move, so they plan once each.
constexpr float kReplanDistance = 2.0f;
// Metres from the navigation mesh that still count as beside the road: the
// grass margins (5 m) outside the mesh's edge.
constexpr float kBesideTheRoad = 7.0f;
// A car whose nearest mesh point is more than this (m) above its front axle
// is below the road, not on it.
constexpr float kBelowTheRoad = 1.5f;
// Seconds a vehicle put back on the track passes through the other racers.
constexpr float kRespawnIgnoreCollisionSeconds = 3.0f;

template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

// --- Lifecycle ---

void Vexa_AICarController::Awake() {
  // Before the vehicle's one-frame-later player announcement.
  LinkVehicle();
}

void Vexa_AICarController::OnEnable() { OnVexaAISpawned.Invoke(this); }

void Vexa_AICarController::OnDisable() {
  Vexa_CarControllerV3* car = carController.Get();
  if (!car || car->IsDestroying()) return;
  car->input.gasInput = 0.0f;
  car->input.steerInput = 0.0f;
  if (car->direction == -1) car->direction = 1;
  resetTime = 0.0f;
}

void Vexa_AICarController::Start() {
  LinkVehicle();
  if (!waypointsContainer) waypointsContainer = engine::FindObjectOfType<WaypointCircuit>();
  CreateNavigator();
  CreateDetector();
}

void Vexa_AICarController::OnDestroy() { OnVexaAIDestroyed.Invoke(this); }

void Vexa_AICarController::LinkVehicle() {
  if (!carController) carController = GetComponent<Vexa_CarControllerV3>();
  Vexa_CarControllerV3* car = carController.Get();
  if (!car) return;
  car->externalController = true;
  if (!rigid) rigid = car->rigid;
  if (!rigid) rigid = GetComponent<engine::Rigidbody>();
  *frontAxle_ = engine::Vec3::zero;
  if (Vexa_WheelCollider* wheel = car->FrontLeftWheelCollider.Get()) {
    const Vector3 local = transform()->InverseTransformPoint(wheel->transform()->position());
    *frontAxle_ = Vector3(0.0f, local.y, local.z);
  }
}

void Vexa_AICarController::CreateNavigator() {
  if (navigator) return;
  engine::GameObject* child = engine::GameObject::Create("Navigator", *gameObject()->scene());
  child->transform()->SetParent(transform(), false);
  child->transform()->SetPosition(FrontAxlePoint());
  engine::NavMeshAgent* agent = child->AddComponent<engine::NavMeshAgent>();
  agent->radius = 1.0f;
  agent->speed = 1.0f;
  agent->angularSpeed = 100000.0f;
  agent->acceleration = 100000.0f;
  agent->height = 1.0f;
  agent->avoidancePriority = 99;
  // The driver places the agent on the front axle; it only reads the path.
  agent->updatePosition = false;
  agent->updateRotation = false;
  // The path's corners are worked out again every metre of the car's way (or
  // on a new polygon), not at every step.
  agent->cornerRefreshDistance = 1.0f;
  navigator = agent;
}

void Vexa_AICarController::CreateDetector() {
  if (detector) return;
  engine::GameObject* child = engine::GameObject::Create("Detector", *gameObject()->scene());
  child->transform()->SetParent(transform(), false);
  auto* sphere = child->AddComponent<engine::SphereCollider>();
  sphere->isTrigger = true;
  sphere->radius = detectorRadius;
  // Only a chasing driver reads the candidates; a 100 m trigger on every
  // opponent would otherwise cost overlap tests each step for nothing.
  child->SetActive(_AIType == AIType::ChaseTarget);
  detector = child;
}

// --- Each frame ---

void Vexa_AICarController::Update() {
  Vexa_CarControllerV3* car = carController.Get();
  if (!car || !car->canControl) return;
  if (engine::GameObject* d = detector.Get()) {
    const bool chasing = _AIType == AIType::ChaseTarget;
    if (d->activeSelf() != chasing) d->SetActive(chasing);
  }
  UpdateChaseTarget();
}

void Vexa_AICarController::PlaceNavigator() {
  engine::NavMeshAgent* agent = navigator.Get();
  if (!agent) return;
  engine::Transform* t = agent->transform();
  // Under the vehicle the navigator holds the front axle as its local
  // position, so it goes wherever the vehicle goes and its world position is
  // the same bits whenever anyone reads it: the agent, which slides its
  // corridor along the mesh from where it last found itself, then finds the
  // same points whatever order the components run in.
  if (t->parent() == transform()) {
    if (!SameBits(t->localPosition(), *frontAxle_)) t->SetLocalPosition(*frontAxle_);
    return;
  }
  t->SetPosition(FrontAxlePoint());
}

Vector3 Vexa_AICarController::FrontAxlePoint() const {
  const engine::Transform* t = transform();
  const Vector3 position = t->position();
  const engine::Quaternion rotation = t->rotation();
  AxlePoint& kept = *axlePoint_;
  // The same bits in give the same point out.
  if (kept.valid && SameBits(kept.position, position) && SameBits(kept.rotation, rotation) &&
      SameBits(kept.offset, *frontAxle_))
    return kept.point;
  kept.valid = true;
  kept.position = position;
  kept.rotation = rotation;
  kept.offset = *frontAxle_;
  kept.point = t->position() + t->forward() * frontAxle_->z + t->up() * frontAxle_->y;
  return kept.point;
}

void Vexa_AICarController::UpdateChaseTarget() {
  const Vector3 here = transform()->position();
  const float keep = 1.25f * detectorRadius;
  std::erase_if(targetsInZone, [&](const engine::Ref<Vexa_CarControllerV3>& ref) {
    const Vexa_CarControllerV3* v = ref.Get();
    return !v || !v->gameObject()->activeInHierarchy() ||
           Vec3::Distance(v->transform()->position(), here) > keep;
  });
  engine::Transform* nearest = nullptr;
  float best = std::numeric_limits<float>::infinity();
  for (const auto& ref : targetsInZone) {
    engine::Transform* t = ref->transform();
    const float d = Vec3::Distance(t->position(), here);
    if (d < best) {
      best = d;
      nearest = t;
    }
  }
  targetChase = nearest;
}

// --- Each physics step ---

void Vexa_AICarController::EarlyFixedUpdate() {
  Vexa_CarControllerV3* car = carController.Get();
  if (!car || !car->canControl) return;
  const float dt = engine::Time::fixedDeltaTime;
  PlaceNavigator();

  DriveSituation situation;
  situation.rayInput = rayInput;
  situation.ignoreWaypointNow = ignoreWaypointNow;
  const bool driving = Navigate(situation);
  CastRays();
  if (!driving) {
    Hold(dt);
    return;
  }
  // Stuck recovery decides the direction before the pedals are fed, so the
  // vehicle never sees reverse with forward pedals: its gearbox leaves
  // reverse at once when the brake pedal (which drives in reverse) is up.
  StuckRecovery stuck;
  stuck.resetTime = resetTime;
  car->direction = stuck.Step(car->speed, car->ForwardSpeedMs(), dt, car->direction);
  resetTime = stuck.resetTime;

  situation.speed = car->speed;
  situation.changingGear = car->changingGear;
  situation.inBrakeZone = inBrakeZone;
  situation.maximumSpeedInBrakeZone = maximumSpeedInBrakeZone;
  situation.direction = car->direction;
  const DriverInputs driver = DriveTowardsRoute(situation);
  gasInput = driver.gas;
  steerInput = driver.steer;
  brakeInput = driver.brake;
  Feed(driver, dt);

  StandstillTimer standstill;
  standstill.time = standstillTime;
  // Only a stop zone (target speed 0) asks the car to stand; gear shifts
  // and brake zones that merely slow it do not stop the count.
  const bool wantsToMove = !(inBrakeZone && maximumSpeedInBrakeZone <= 0.0f);
  const bool respawn = standstill.Step(car->speed, wantsToMove, dt, respawnTime);
  standstillTime = standstill.time;
  if (respawn) {
    RespawnAtLastNode("could not move on");
  } else if (LostTheRoad(dt)) {
    RespawnAtLastNode("left the road");
  }
}

bool Vexa_AICarController::LostTheRoad(float dt) {
  // Without a navigation mesh there is no road to be off. On the road, or
  // beside it (on a margin, a kerb, the mesh's eroded edge), the route
  // brings the car back by itself; only a car well away from it is lost:
  // outside the barriers, or below a raised road, where the mesh is near
  // sideways but out of reach above.
  engine::NavMesh* mesh = engine::NavMesh::Active();
  if (!mesh || !mesh->hasSurface()) return false;
  const Vector3 axle = FrontAxlePoint();
  bool nearTheRoad = false;
  if (*navigatorOnMesh_) {
    const engine::NavMeshAgent* agent = navigator.Get();
    nearTheRoad = !agent || agent->nextPosition().y - axle.y <= kBelowTheRoad;
  } else {
    engine::NavMeshHit nearest;
    nearTheRoad = mesh->SamplePosition(axle, kBesideTheRoad, nearest, *roadPolygon_) &&
                  nearest.position.y - axle.y <= kBelowTheRoad;
  }
  if (nearTheRoad) {
    offRoadTime = 0.0f;
    return false;
  }
  offRoadTime += dt;
  if (offRoadTime < respawnTime) return false;
  offRoadTime = 0.0f;
  return true;
}

void Vexa_AICarController::RespawnAtLastNode(const char* why) {
  RaceManager* race = RaceManager::instance.Get();
  const Statistics* stats = GetComponent<Statistics>();
  engine::GameObject* node = stats ? stats->lastPassedNode.Get() : nullptr;
  if (!race || !race->raceStarted || !node) return;
  const Vector3 at = transform()->position();
  char where[96];
  std::snprintf(where, sizeof where, " at (%.1f, %.1f, %.1f)", at.x, at.y, at.z);
  engine::Log::Info(gameObject()->name() + " " + why + where + "; it is put back on the track.");
  race->RespawnRacer(transform(), node->transform(), kRespawnIgnoreCollisionSeconds);
  if (Vexa_CarControllerV3* car = carController.Get()) car->direction = 1;
  resetTime = 0.0f;
  standstillTime = 0.0f;
  offRoadTime = 0.0f;
  *agentHasDestination_ = false;
  // Drive on from the node it now stands on.
  if (WaypointCircuit* circuit = waypointsContainer.Get()) {
    const auto& nodes = circuit->Waypoints();
    for (size_t i = 0; i < nodes.size(); ++i)
      if (nodes[i].Get() == node->transform()) {
        currentWaypoint = static_cast<int>((i + 1) % nodes.size());
        break;
      }
  }
}

bool Vexa_AICarController::Navigate(DriveSituation& situation) {
  return _AIType == AIType::ChaseTarget ? ChaseTarget(situation) : FollowWaypoints(situation);
}

bool Vexa_AICarController::ChaseTarget(DriveSituation& situation) {
  engine::Transform* target = targetChase.Get();
  if (!target) return false;
  situation.routeSteer = RouteSteer(target->position());
  return true;
}

bool Vexa_AICarController::FollowWaypoints(DriveSituation& situation) {
  WaypointCircuit* circuit = waypointsContainer.Get();
  if (!circuit) {
    engine::Log::Error("Waypoints Container Couldn't Found!");
    return false;
  }
  // A circuit given no node list takes its container's children when it
  // caches the route.
  if (circuit->Waypoints().empty()) circuit->CachePositionsAndDistances();
  const auto& nodes = circuit->Waypoints();
  const int count = static_cast<int>(nodes.size());
  if (count == 0) {
    engine::Log::Error("Waypoints Container Doesn't Have Any Waypoints!");
    return false;
  }
  WaypointProgress progress{currentWaypoint, lap, totalWaypointPassed};
  if (currentWaypoint < 0) progress.currentWaypoint = 0;
  if (progress.PastEnd(count)) {
    currentWaypoint = progress.currentWaypoint;
    return false;
  }

  const engine::Transform* self = transform();
  const engine::Transform* node = nodes[progress.currentWaypoint].Get();
  // A node that is gone counts as passed, so the route goes on.
  Vector3 destination = node ? node->position() : self->position();
  Vector3 level = destination;
  level.y = self->position().y;
  const float localDistance = node ? Vec3::Magnitude(self->InverseTransformPoint(level)) : 0.0f;
  situation.routeSteer = RouteSteer(destination);

  const bool stopAtEnd = !keepLapping && transform()->root()->gameObject()->CompareTag("Player");
  progress.Update(localDistance, static_cast<float>(nextWaypointPassRadius), count, stopAtEnd);
  currentWaypoint = progress.currentWaypoint;
  lap = progress.lap;
  totalWaypointPassed = progress.totalWaypointPassed;
  return true;
}

float Vexa_AICarController::RouteSteer(const Vector3& destination) {
  Vector3 desired{0.0f};
  *navigatorOnMesh_ = false;
  if (engine::NavMeshAgent* agent = navigator.Get(); agent && agent->isActiveAndEnabled()) {
    if (agent->isOnNavMesh()) {
      *navigatorOnMesh_ = true;
      const bool moved = !*agentHasDestination_ ||
                         Vec3::Distance(*agentDestination_, destination) > kReplanDistance;
      if (moved) {
        *agentHasDestination_ = agent->SetDestination(destination);
        *agentDestination_ = destination;
      }
      desired = agent->desiredVelocity();
    } else {
      *agentHasDestination_ = false;
    }
  }
  // Off the mesh, or without a path there, the straight line will do.
  if (Vec3::SqrMagnitude(desired) < 1e-8f) {
    desired = destination - FrontAxlePoint();
    desired.y = 0.0f;
    if (Vec3::SqrMagnitude(desired) < 1e-8f) return 0.0f;
    desired = Vec3::Normalized(desired);
  }
  const Vector3 local = transform()->InverseTransformDirection(desired);
  return RouteSteerFromLocal(local.x, local.z);
}

void Vexa_AICarController::CastRays() {
  const engine::Transform* t = transform();
  const ObstacleRayLengths lengths{static_cast<float>(wideRayLength),
                                   static_cast<float>(tightRayLength),
                                   static_cast<float>(sideRayLength)};
  const ObstacleFrame frame{FrontAxlePoint(), t->forward(), t->right(), t->up()};
  const ObstacleRayResult result =
      CombineObstacleRays(CastObstacleRays(frame, lengths, obstacleLayers, rigid.Get()), lengths);
  rayInput = result.rayInput;
  raycasting = result.raycasting;
  ignoreWaypointNow = result.ignoreWaypointNow;
}

void Vexa_AICarController::Feed(const DriverInputs& driver, float dt) {
  Vexa_CarControllerV3* car = carController.Get();
  const FeedSettings settings{limitSpeed, maximumSpeed, smoothedSteer};
  car->input = FeedVehicle(driver, car->direction, car->speed, car->input.steerInput, dt, settings);
}

void Vexa_AICarController::Hold(float dt) {
  Stop();
  Vexa_CarControllerV3* car = carController.Get();
  // A held vehicle must brake: in reverse the brake pedal would drive it.
  if (car->direction == -1) {
    car->direction = 1;
    resetTime = 0.0f;
  }
  Feed(kHoldInputs, dt);
}

void Vexa_AICarController::Stop() {
  steerInput = kHoldInputs.steer;
  gasInput = kHoldInputs.gas;
  brakeInput = kHoldInputs.brake;
}

// --- Triggers ---

void Vexa_AICarController::OnTriggerEnter(engine::Collider* other) {
  if (!other) return;
  if (const auto* zone = other->GetComponent<Vexa_AIBrakeZone>()) {
    inBrakeZone = true;
    maximumSpeedInBrakeZone = zone->targetSpeed;
    return;
  }
  // A vehicle (body and controller) tagged as a chase target.
  if (!other->attachedRigidbody()) return;
  auto* vehicle = other->GetComponentInParent<Vexa_CarControllerV3>();
  if (!vehicle || vehicle == carController.Get() || !vehicle->CompareTag(targetTag)) return;
  for (const auto& ref : targetsInZone)
    if (ref.Get() == vehicle) return;
  targetsInZone.emplace_back(vehicle);
}

void Vexa_AICarController::OnTriggerExit(engine::Collider* other) {
  if (other && other->GetComponent<Vexa_AIBrakeZone>()) {
    inBrakeZone = false;
    maximumSpeedInBrakeZone = 0.0f;
  }
}

// --- Difficulty ---

void Vexa_AICarController::SetAiDifficulty(AiDifficulty d) {
  difficulty = d;
  if (!gameObject()->activeInHierarchy()) return;
  StartCoroutine(DifficultyRoutine(d));
}

engine::Routine Vexa_AICarController::DifficultyRoutine(AiDifficulty d) {
  co_await engine::WaitForSeconds(0.5f);
  if (d == AiDifficulty::Custom) co_return;
  Vexa_CarControllerV3* car = carController.Get();
  if (!car) co_return;
  engine::GameObject* playerObject = engine::GameObject::FindWithTag("Player");
  const Vexa_CarControllerV3* player =
      playerObject ? playerObject->GetComponent<Vexa_CarControllerV3>() : nullptr;
  if (!player || player == car) {
    engine::Log::Warning("No player vehicle to set the opponent's difficulty against; " +
                         gameObject()->name() + " keeps its tuning.");
    co_return;
  }
  const std::optional<DifficultyTuning> cut =
      DrawDifficultyTuning(d, player->tuning().engineTorque, player->tuning().maxspeed);
  if (!cut) co_return;
  // The vehicle's tuning is replaced as a whole, between two of its steps.
  VexaCarTuning tuning = car->tuning();
  tuning.engineTorque = cut->engineTorque;
  tuning.brakeTorque = cut->brakeTorque;
  tuning.maxspeed = cut->maxspeed;
  car->SetTuning(tuning);
}
