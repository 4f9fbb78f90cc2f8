#pragma once
// OpponentControl: the computer driver of the race kit's vehicles
// (Car_Controller, Motorbike_Controller), on the vehicle's root beside its
// Statistics and ProgressTracker. The race's race-kit opponents carry one;
// the race adds one to a race-kit player's vehicle it takes over (AIMode).
//
// It drives at the racer's progress target (Statistics::target, the
// tracking point that runs ahead of the vehicle along the route) with the
// law of opponent_driving.h, in the input phase of each physics step
// (EarlyFixedUpdate), writing the vehicle's input record: motor (gas),
// brake, steer, handbrake 0, and the boost (2.5 while it uses nitro, else 1).
// The aim point wanders sideways within `maxWanderDistance` (slow noise),
// or takes the overtaking offset while it passes a racer.
//
// Sensors, every 0.1 s from 1 s after start, from the vehicle position
// raised by `sensorHeight`, against `sensorLayers`, never the vehicle's own
// colliders or triggers:
//   - forward (`forwardDistance`) and two forward rays `forwardLateralDistance`
//     to either side: a hit sets `somethingFront`; a racer hit by the centre
//     ray becomes `overtakeTarget` and starts an overtake unless one runs or
//     both sides are blocked;
//   - +30° / −30° (`angleDistance`) and +90° / −90° (`sidewayDistance`): a
//     hit sets `somethingRight` / `somethingLeft`; a racer hit steers away
//     (`avoidanceSteer` ∓0.5 × `avoidanceSensitivity`, the last ray wins).
// A racer is a body whose root carries race statistics and whose collider is
// not on "IgnoreCollision" (a knocked-out or respawning car).
//
// Overtaking: the aim shifts `overtakeStrength` m to the side away from the
// target for at most `maxOvertakeTime` s, ending early once the target is
// behind and over 5 m away, or over 20 m away. Bumping into a racer ahead
// starts one too.
//
// Stuck: once the race has started, while the racer races, at or below
// speed 3 for 3 s with something in front it backs out for 3 s; stuck for
// `respawnTime` the race puts it back at its last passed node with 3 s of
// ignored collisions. So it does too after `respawnTime` more than 7 m away
// from the road (the navigation mesh, where the scene has one) or more than
// 1.5 m below it: fallen off the track or over a barrier, it would drive
// on the land beside the road.
//
// Brake zones: inside a `Brakezone` (target in the vehicle's speed unit) or
// a track's Vexa_AIBrakeZone (km/h, converted) the speed aimed at is the
// zone's target; once knocked out it is `brakeSpeed`. Nitro triggers (tagged
// "NitroTrigger"): with chance `nitroProbability` the car uses nitro for 5 s
// while nothing is in front, the motorbike for 5 s.
//
// The race hands it the difficulty (SetDifficulty / RacerControl's):
// sensitivities, throttle wander and nitro chance (opponent_driving.h).
#include <cstdint>

#include "engine/math/vector.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/layers.h"
#include "race/core/racer_control.h"
#include "vehicles/ai/opponent_driving.h"

class Statistics;
class KitVehicle;
class Car_Controller;
class Motorbike_Controller;
namespace engine {
class Collider;
struct Collision;
class Transform;
}  // namespace engine

// A race-kit brake zone: a trigger volume; drivers inside aim at
// `targetSpeed` (the vehicle's speed unit).
class Brakezone final : public engine::Behaviour {
  ENGINE_COMPONENT(Brakezone)
 public:
  float targetSpeed = 50.0f;
};

enum class AiState { FollowingPath = 0, Overtaking = 1 };

class OpponentControl final : public engine::Behaviour, public RacerControl {
  ENGINE_COMPONENT(OpponentControl)
 public:
  AiDifficulty difficulty = AiDifficulty::Meduim;
  AiState aiState = AiState::FollowingPath;
  // Links, found when the component is created.
  engine::Ref<Statistics> stats;
  engine::Ref<Car_Controller> car_controller;
  engine::Ref<Motorbike_Controller> bike_controller;

  OpponentTuning tuning;
  bool randomBehaviour = true;  // randomise wander and fluctuation rates at start

  // Sensor geometry (m) and what the rays may hit.
  float forwardDistance = 18.0f, forwardLateralDistance = 1.5f, sidewayDistance = 2.5f,
        angleDistance = 8.0f, sensorHeight = 0.5f;
  uint32_t sensorLayers = engine::Layers::AllLayers;
  float respawnTime = 10.0f;  // s stuck before the race puts it back

  engine::Ref<engine::Transform> target, overtakeTarget;
  engine::Vector3 offsetTargetPos{0.0f};
  float newSteer = 0.0f, avoidanceSteer = 0.0f, avoidOffset = 0.0f, randomValue = 0.0f;
  float requiredSpeed = 0.0f, aproachingAngle = 0.0f, spinningAngle = 0.0f, cautionRequired = 0.0f,
        throttleSensitvity = 0.0f, throttle = 0.0f, targetAngle = 0.0f;
  OpponentStuck stuck;  // stuckTimer, reverseTimer, reverse
  float topSpeed = 0.0f, currentSpeed = 0.0f;
  float brakeSpeed = 50.0f;  // aimed at inside a brake zone or once knocked out
  float overtakeCounter = 0.0f;
  bool overtakeNow = false;
  bool somethingFront = false, somethingLeft = false, somethingRight = false, brakezone = false;
  float nitroTime = 0.0f;    // s of nitro left from the last nitro trigger
  float offRoadTime = 0.0f;  // s away from the road
  int respawns = 0;          // times it had the race put it back

  void SetDifficulty(AiDifficulty d) override;
  // Stuck timer 0 and the race puts the racer back at its last passed node;
  // `why` goes into the log line.
  void RespawnRacer(const char* why = "was stuck");

  // RacerControl: a computer driver.
  RacerControlRole controlRole() const override { return RacerControlRole::Opponent; }
  void SetControlEnabled(bool value) override { SetEnabled(value); }
  bool controlEnabled() const override { return enabled(); }

  KitVehicle* vehicle() const;

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  // Lets go of the throttle, the brake, the steer and the nitro.
  void OnDisable() override;
  void EarlyFixedUpdate() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider* other) override;
  void OnTriggerExit(engine::Collider* other) override;
  void OnCollisionEnter(const engine::Collision& collision) override;

  // One sensor sweep (run every 0.1 s by the component).
  void Sensors();

 private:
  void Link();
  void Drive(float dt);
  void Overtake(float dt);
  void StartOvertake(engine::Transform* racer);
  bool IsRacer(const engine::Collider* collider) const;
  // Counts the time away from the road; true when it should be put back.
  bool LostTheRoad(float dt);

  // The mesh polygon nearest at the last off-road look, where the next
  // look starts.
  engine::NotCopied<uint32_t> roadPolygon_;
};
