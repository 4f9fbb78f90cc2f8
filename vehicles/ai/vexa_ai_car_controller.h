#pragma once
// Vexa_AICarController: the computer driver of a Vexa_CarControllerV3
// vehicle, on the vehicle's root object. The race's opponents use it; the
// headless race command also hands the player's vehicle to it.
//
// When it wakes it links the vehicle (and sets its `externalController`, so
// it never becomes the player's active vehicle) and its body; at start it
// takes the scene's first WaypointCircuit when none is set, and creates two
// children: "Navigator",
// a navigation agent that the driver keeps on the vehicle's front axle, and
// "Detector", a trigger sphere of `detectorRadius` that collects vehicles
// tagged `targetTag` to chase.
//
// It drives only while the vehicle's `canControl` is true. In the input phase
// of each physics step (EarlyFixedUpdate, before the vehicle's own step reads
// what it wrote):
//   1. navigation: the route direction from the agent (the straight line to
//      the destination where the agent has no path) becomes the steer s0.
//      FollowWaypoints drives to `currentWaypoint` and takes the next one
//      within `nextWaypointPassRadius` (m, measured at the vehicle's height);
//      after the last it starts a new lap, except on a vehicle whose root is
//      tagged "Player" (driven on past the finish line), which stops there.
//      ChaseTarget drives at the nearest candidate of the detector.
//   2. the six obstacle rays from the front axle (obstacle_rays.h);
//   3. gas, steer and brake into the vehicle's input record
//      (driving_inputs.h), with brake zones (Vexa_AIBrakeZone) holding the
//      speed down;
//   4. stuck recovery: reverse after 2 s stuck, forward again at 4 s or
//      25 km/h (stuck_recovery.h); and when that does not free the vehicle
//      within `respawnTime`, or the vehicle has left the road that long,
//      the race puts it back at its last passed node.
// Without a circuit, or with an empty one, it logs "Waypoints Container
// Couldn't Found!" / "Waypoints Container Doesn't Have Any Waypoints!" every
// step and holds the vehicle with full brake.
//
// The race hands it the difficulty (SetAiDifficulty / RacerControl's
// SetDifficulty): 0.5 s later the vehicle's torque and top speed are set a
// drawn percentage below the player vehicle's (ai_difficulty.h).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/routines/routine.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/layers.h"
#include "race/core/racer_control.h"
#include "vehicles/ai/driving_inputs.h"
#include "vehicles/car/vexa_event.h"

class Vexa_CarControllerV3;
class WaypointCircuit;
namespace engine {
class Collider;
class NavMeshAgent;
class Rigidbody;
class Transform;
}  // namespace engine

enum class AIType { FollowWaypoints = 0, ChaseTarget = 1 };

class Vexa_AICarController final : public engine::Behaviour, public RacerControl {
  ENGINE_COMPONENT(Vexa_AICarController)
 public:
  AiDifficulty difficulty = AiDifficulty::Meduim;
  // Links, found at start.
  engine::Ref<Vexa_CarControllerV3> carController;
  engine::Ref<engine::Rigidbody> rigid;
  // The route; the scene's first WaypointCircuit when unset.
  engine::Ref<WaypointCircuit> waypointsContainer;
  int currentWaypoint = 0;

  engine::Ref<engine::Transform> targetChase;  // nearest chase candidate
  std::string targetTag = "Player";
  AIType _AIType = AIType::FollowWaypoints;

  // Obstacle rays (m) and what they hit; triggers and the vehicle's own
  // colliders are never obstacles.
  int wideRayLength = 20, tightRayLength = 20, sideRayLength = 3;
  uint32_t obstacleLayers = engine::Layers::AllLayers;
  float rayInput = 0.0f;
  bool raycasting = false;
  bool ignoreWaypointNow = false;

  float resetTime = 0.0f;  // s spent stuck
  // A driving vehicle that stays at or below 5 km/h this long, backing out
  // included, is put back on the track by the race at its last passed node
  // (RaceManager::RespawnRacer, 3 s without collisions with other racers).
  // 8 s keeps every standstill of a race under 10 s. A vehicle that has
  // been this long more than 7 m away from the road (the navigation mesh)
  // is put back too: it has fallen off the track or gone over a barrier,
  // and would lap the ground beside or below the road.
  float respawnTime = 8.0f;
  float standstillTime = 0.0f;  // s of the current standstill
  float offRoadTime = 0.0f;     // s away from the road, where the scene has a navigation mesh

  // The driver's outputs this step.
  float steerInput = 0.0f, gasInput = 0.0f, brakeInput = 0.0f;

  bool limitSpeed = false;
  float maximumSpeed = 100.0f;  // km/h
  bool smoothedSteer = true;

  float maximumSpeedInBrakeZone = 0.0f;  // km/h
  bool inBrakeZone = false;

  int lap = 0, totalWaypointPassed = 0;
  int nextWaypointPassRadius = 40;  // m; the race gives 10 to the finished player's vehicle
  // A vehicle tagged "Player" stops at the end of the route; with this set
  // it laps like an opponent (the player's vehicle driven for a whole race).
  bool keepLapping = false;

  engine::Ref<engine::NavMeshAgent> navigator;
  engine::Ref<engine::GameObject> detector;
  float detectorRadius = 100.0f;  // m
  std::vector<engine::Ref<Vexa_CarControllerV3>> targetsInZone;

  // Raised when a driver is enabled, and when one is destroyed.
  static VexaEvent<Vexa_AICarController*> OnVexaAISpawned;
  static VexaEvent<Vexa_AICarController*> OnVexaAIDestroyed;

  // Starts the difficulty routine: after 0.5 s the tuning is set below the
  // player vehicle's. `Custom` changes nothing; nor does a scene without a
  // vehicle tagged "Player".
  void SetAiDifficulty(AiDifficulty d);
  // Steer 0, gas 0, brake 1.
  void Stop();

  // RacerControl: a computer driver.
  RacerControlRole controlRole() const override { return RacerControlRole::Opponent; }
  void SetControlEnabled(bool value) override { SetEnabled(value); }
  bool controlEnabled() const override { return enabled(); }
  void SetDifficulty(AiDifficulty d) override { SetAiDifficulty(d); }

  // The point the navigator and the rays work from: the front axle, i.e.
  // the vehicle's position moved along its forward and up axes to the
  // front-left wheel (x stays on the centre line). The height keeps the rays
  // at the level of other cars' bodies when the vehicle's origin sits on
  // the road.
  engine::Vector3 FrontAxlePoint() const;

  void Awake() override;
  void OnEnable() override;
  // Lets go of the gas and the wheel: a switched-off driver must not leave
  // the throttle held.
  void OnDisable() override;
  void Start() override;
  void Update() override;
  void EarlyFixedUpdate() override;
  void OnDestroy() override;
  void OnTriggerEnter(engine::Collider* other) override;
  void OnTriggerExit(engine::Collider* other) override;

 private:
  void LinkVehicle();
  void CreateNavigator();
  void CreateDetector();
  void PlaceNavigator();
  void UpdateChaseTarget();
  // The route steer s0 towards `destination`; sets the agent's destination
  // when it is on the mesh and the point changed.
  float RouteSteer(const engine::Vector3& destination);
  // Navigation: false when the driver holds the vehicle this step.
  bool Navigate(DriveSituation& situation);
  bool FollowWaypoints(DriveSituation& situation);
  bool ChaseTarget(DriveSituation& situation);
  void CastRays();
  void Feed(const DriverInputs& driver, float dt);
  void Hold(float dt);
  void RespawnAtLastNode(const char* why);
  // Counts the time off the road; true when the vehicle should be put back.
  bool LostTheRoad(float dt);
  engine::Routine DifficultyRoutine(AiDifficulty d);

  // Last destination given to the agent, to plan a path only when it moves.
  engine::NotCopied<engine::Vector3> agentDestination_;
  engine::NotCopied<bool> agentHasDestination_;
  engine::NotCopied<bool> navigatorOnMesh_;
  // The mesh polygon nearest the front axle at the last off-road check, where
  // the next one starts its search.
  engine::NotCopied<uint32_t> roadPolygon_;
  // The front-left wheel's height and forward offset in the vehicle's frame.
  engine::NotCopied<engine::Vector3> frontAxle_;
  // FrontAxlePoint for the pose and offset it was last worked out from: a
  // step asks for it several times while the vehicle stands where it was.
  struct AxlePoint {
    bool valid = false;
    engine::Vector3 position{0.0f};
    engine::Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Vector3 offset{0.0f};
    engine::Vector3 point{0.0f};
  };
  mutable engine::NotCopied<AxlePoint> axlePoint_;
};
