/*
 * Drives a race-kit vehicle along the target that its Statistics supplies. Three clocks work
 * together through shared fields: a repeating timer casts the sensor rays, the frame update runs
 * the nitro, overtaking and put-back timers, and the physics step turns all of their results into
 * the vehicle's input. Triggers and collisions only change state, such as the brake zone, the
 * nitro time or the racer to overtake, which the next physics step then reads. Drive is the one
 * place where pedals and steer are computed.
 */
#include "vehicles/ai/opponent_control.h"

#include <cmath>
#include <cstdio>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/math/mathf.h"
#include "engine/math/noise.h"
#include "engine/nav/nav_mesh.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "engine/time/time.h"
#include "race/core/race_manager.h"
#include "race/core/statistics.h"
#include "vehicles/ai/vexa_ai_brake_zone.h"
#include "vehicles/kit/car_controller.h"
#include "vehicles/kit/motorbike_controller.h"

namespace {

using engine::Vector3;

constexpr float kSensorStart = 1.0f;     // s after start
constexpr float kSensorPeriod = 0.1f;    // s
constexpr float kNitroSeconds = 5.0f;    // s of nitro from a trigger
constexpr float kNitroBoost = 2.5f;      // the boost input that asks for nitro
constexpr float kRespawnIgnore = 3.0f;   // s without collisions after a respawn
constexpr float kOvertakeBehind = 5.0f;  // m: an overtaken racer this far behind ends it
constexpr float kOvertakeGone = 20.0f;   // m: a racer this far away ends it
constexpr float kBesideTheRoad = 7.0f;   // m from the road still counts as on it
constexpr float kBelowTheRoad = 1.5f;    // m under the road counts as off it

}  // namespace

// The car controller wins if both are present; null when there is neither.
KitVehicle* OpponentControl::vehicle() const {
  if (Car_Controller* car = car_controller.Get()) return car;
  return bike_controller.Get();
}

// Fills only the references that are still empty, so Awake and OnEnable can both call it, in
// either order.
void OpponentControl::Link() {
  if (!stats) stats = GetComponent<Statistics>();
  if (!car_controller) car_controller = GetComponent<Car_Controller>();
  if (!bike_controller) bike_controller = GetComponent<Motorbike_Controller>();
}

void OpponentControl::Awake() {
  Link();
  // Selects this driver's own line through the noise, from 0 to 100, so that opponents do not
  // weave and change speed in step. Drive uses it for both noise curves.
  randomValue = engine::Random::value() * 100.0f;
}

void OpponentControl::Start() {
  // Comes before the random rates, which replace whatever the difficulty left in those two fields.
  SetDifficulty(difficulty);
  if (randomBehaviour) {
    tuning.wanderRate = engine::Random::Range(0.01f, 0.25f);
    tuning.accelerationFluctationRate = engine::Random::Range(0.1f, 1.0f);
  }
  // The first cast comes 1 s after the start and then ten follow per second. Between casts Drive
  // goes on using the last results.
  InvokeRepeating(&OpponentControl::Sensors, kSensorStart, kSensorPeriod);
}

void OpponentControl::SetDifficulty(AiDifficulty d) {
  // Kept for Custom too: the start applies the stored difficulty again, and
  // a race set to Custom must leave the authored tuning alone.
  difficulty = d;
  if (d == AiDifficulty::Custom) return;
  ApplyOpponentDifficulty(d, tuning,
                          [](float lo, float hi) { return engine::Random::Range(lo, hi); });
}

void OpponentControl::OnEnable() {
  Link();
  if (KitVehicle* v = vehicle()) v->externalController = true;
}

void OpponentControl::OnDisable() {
  // Without this the vehicle would go on with the last pedals and steer it was given.
  if (KitVehicle* v = vehicle()) v->input = VehicleInput{};
  nitroTime = 0.0f;
}

void OpponentControl::RespawnRacer(const char* why) {
  // Cleared before the checks below, so when there is no race or no passed node the off-road time
  // has to build up again before another attempt, instead of one being made each frame.
  stuck.stuckTimer = 0.0f;
  offRoadTime = 0.0f;
  RaceManager* race = RaceManager::instance.Get();
  Statistics* s = stats.Get();
  engine::GameObject* node = s ? s->lastPassedNode.Get() : nullptr;
  if (!race || !node) return;
  ++respawns;
  const Vector3 at = transform()->position();
  char where[96];
  std::snprintf(where, sizeof where, " at (%.1f, %.1f, %.1f)", at.x, at.y, at.z);
  engine::Log::Info(gameObject()->name() + " " + why + where + "; it is put back on the track.");
  race->RespawnRacer(transform(), node->transform(), kRespawnIgnore);
}

// Adds up the time spent off the navigation mesh and returns true once it reaches respawnTime. Any
// frame back on the road starts the count again.
bool OpponentControl::LostTheRoad(float dt) {
  // Without a navigation mesh there is no road to be off.
  engine::NavMesh* mesh = engine::NavMesh::Active();
  if (!mesh || !mesh->hasSurface()) return false;
  const Vector3 at = transform()->position();
  engine::NavMeshHit nearest;
  // Being near the road is not enough. With the road at height 10, a vehicle at 8 is 2 m below it
  // and counts as off, while one above the road, as in a jump, passes the height test.
  if (mesh->SamplePosition(at, kBesideTheRoad, nearest, *roadPolygon_) &&
      nearest.position.y - at.y <= kBelowTheRoad) {
    offRoadTime = 0.0f;
    return false;
  }
  offRoadTime += dt;
  return offRoadTime >= respawnTime;
}

// ---- each physics step: the drive ----

void OpponentControl::EarlyFixedUpdate() { Drive(engine::Time::fixedDeltaTime); }

void OpponentControl::Drive(float /*dt*/) {
  Statistics* s = stats.Get();
  KitVehicle* v = vehicle();
  // This return and the one for a missing target leave the vehicle's input as it was after the
  // previous step.
  if (!s || !v) return;
  currentSpeed = v->currentSpeed;
  // A knocked-out racer is held to brakeSpeed even outside a zone; leaving a zone clears only the
  // flag, so the last zone's speed remains there.
  topSpeed = (brakezone || s->knockedOut) ? brakeSpeed : v->topSpeed;

  engine::GameObject* targetObject = s->target.Get();
  target = targetObject ? targetObject->transform() : nullptr;
  engine::Transform* aim = target.Get();
  if (!aim) return;
  engine::Transform* self = transform();
  const float time = static_cast<float>(engine::Time::time);

  // Compares the two headings, not the direction to the target: a vehicle parallel to the target's
  // forward axis gets 0 even when it is far to one side.
  aproachingAngle = engine::Vec3::Angle(aim->forward(), self->forward());
  const engine::Rigidbody* body = v->rigid.Get();
  const float angularSpeed = body ? engine::Vec3::Magnitude(body->angularVelocity()) : 0.0f;
  spinningAngle = angularSpeed * tuning.cautionAmount;
  cautionRequired = OpponentCaution(tuning, aproachingAngle, angularSpeed);
  requiredSpeed = OpponentRequiredSpeed(tuning, topSpeed, cautionRequired);

  // Noise of 0 to 1 is spread to -1 to 1, so a value of 0.75 with a maxWanderDistance of 4 aims 2
  // m to the right of the target. During an overtake the fixed avoidOffset takes the place of the
  // wandering.
  const float offset =
      aiState == AiState::Overtaking
          ? avoidOffset
          : tuning.maxWanderDistance *
                (2.0f * engine::Mathf::PerlinNoise(time * tuning.wanderRate, randomValue) - 1.0f);
  offsetTargetPos = aim->position() + aim->right() * offset;

  throttleSensitvity =
      requiredSpeed < currentSpeed ? tuning.brakeSensitivity : tuning.accelerationSensitivity;
  throttle = OpponentThrottle(
      tuning, requiredSpeed, currentSpeed,
      engine::Mathf::PerlinNoise(time * tuning.accelerationFluctationRate, randomValue));

  const Vector3 local = self->InverseTransformPoint(offsetTargetPos);
  // The angle is 0 straight ahead and positive to the right: a point 3 m to the right and 3 m in
  // front gives 45 degrees, and one behind gives more than 90 either way.
  targetAngle = std::atan2(local.x, local.z) * engine::Mathf::Rad2Deg;
  newSteer = OpponentSteer(tuning, targetAngle, currentSpeed);

  // avoidanceSteer dates from the last sensor cast and stuck.reverse from the last frame update,
  // so both can be slightly older than the rest.
  const OpponentFeed feed = FeedOpponent(throttle, newSteer, avoidanceSteer, stuck.reverse);
  VehicleInput& in = v->input;
  in.gasInput = feed.motor;
  in.brakeInput = feed.brake;
  in.steerInput = feed.steer;
  in.handbrakeInput = 0.0f;
  // Nitro: the car only while nothing is in front (and never once out).
  bool nitro = nitroTime > 0.0f;
  if (car_controller) nitro = nitro && !somethingFront && !s->knockedOut;
  in.boostInput = nitro ? kNitroBoost : 1.0f;
}

// ---- each frame: stuck watch, overtaking, nitro time ----

void OpponentControl::Update() {
  const float dt = engine::Time::deltaTime;
  if (nitroTime > 0.0f) nitroTime = std::max(0.0f, nitroTime - dt);
  if (overtakeNow) Overtake(dt);

  Statistics* s = stats.Get();
  const RaceManager* race = RaceManager::instance.Get();
  // The nitro and overtaking timers above run in any state. Only a racer still competing in a
  // started race is watched for being stuck or off the road.
  if (!s || !race || !race->raceStarted || s->finishedRace || s->knockedOut) return;
  // The road is checked only when the stuck watch does not ask for a respawn, so a racer is put
  // back at most once per frame.
  if (stuck.Update(dt, currentSpeed, somethingFront, respawnTime) ==
      OpponentStuck::Action::Respawn) {
    RespawnRacer("could not move on");
  } else if (LostTheRoad(dt)) {
    RespawnRacer("left the road");
  }
}

// During an overtake a call only changes the racer to pass. The counter goes on, so
// maxOvertakeTime covers the whole manoeuvre and not each racer in turn.
void OpponentControl::StartOvertake(engine::Transform* racer) {
  overtakeTarget = racer;
  if (overtakeNow) return;
  aiState = AiState::Overtaking;
  overtakeNow = true;
  overtakeCounter = 0.0f;
}

void OpponentControl::Overtake(float dt) {
  overtakeCounter += dt;
  engine::Transform* other = overtakeTarget.Get();
  // A racer that no longer exists also ends the overtake, which is why the position is read only
  // after this test.
  bool over = overtakeCounter > tuning.maxOvertakeTime || !other;
  if (!over) {
    const Vector3 local = transform()->InverseTransformPoint(other->position());
    const float angle = std::atan2(local.x, local.z) * engine::Mathf::Rad2Deg;
    // Pass on the other side of the racer.
    avoidOffset = -tuning.overtakeStrength * engine::Mathf::Sign(angle);
    const float distance = engine::Vec3::Distance(other->position(), transform()->position());
    // An angle over 90 degrees means the other racer is behind. One 6 m behind ends the overtake
    // and one 4 m behind does not; at 21 m it ends in any direction.
    if ((std::fabs(angle) > 90.0f && distance > kOvertakeBehind) || distance > kOvertakeGone)
      over = true;
  }
  // With the state back at FollowingPath, Drive returns to the wandering offset and avoidOffset
  // has no more effect.
  if (over) {
    aiState = AiState::FollowingPath;
    overtakeNow = false;
    overtakeCounter = 0.0f;
  }
}

// ---- sensors ----

bool OpponentControl::IsRacer(const engine::Collider* collider) const {
  if (!collider || collider->gameObject()->layer() == engine::Layers::IgnoreCollision) return false;
  engine::Transform* root = collider->transform()->root();
  // The driver's own vehicle is excluded by comparing its root with this transform, which relies
  // on the component sitting on the vehicle's root object.
  return root && root != transform() && root->GetComponent<Statistics>() != nullptr;
}

void OpponentControl::Sensors() {
  // Each cast starts from nothing, so an obstacle that is gone stops counting. This is done before
  // the enabled check so that a disabled driver keeps no old results.
  avoidanceSteer = 0.0f;
  somethingFront = somethingLeft = somethingRight = false;
  if (!isActiveAndEnabled()) return;
  engine::Transform* self = transform();
  const engine::Rigidbody* body = nullptr;
  if (KitVehicle* v = vehicle()) body = v->rigid.Get();
  const Vector3 up = self->up(), forward = self->forward(), right = self->right();
  const Vector3 origin = self->position() + up * sensorHeight;
  const auto triggers = engine::QueryTriggerInteraction::Ignore;
  engine::RaycastHit hit;

  // Straight ahead, from the centre and from either side.
  if (engine::Physics::Raycast(origin, forward, hit, forwardDistance, sensorLayers, triggers,
                               body)) {
    somethingFront = true;
    if (IsRacer(hit.collider)) {
      // While an overtake is running, the racer now straight ahead becomes the one to pass,
      // without a restart.
      overtakeTarget = hit.collider->transform()->root();
      if (!overtakeNow && !somethingLeft && !somethingRight) StartOvertake(overtakeTarget.Get());
    }
  }
  // These two rays only report that the way is blocked. A racer touched by them alone holds back a
  // car's nitro but does not start an overtake.
  for (float side : {1.0f, -1.0f})
    if (engine::Physics::Raycast(origin + right * (side * forwardLateralDistance), forward, hit,
                                 forwardDistance, sensorLayers, triggers, body))
      somethingFront = true;

  // The angled and side rays, in the order +30, -30, +90, -90: the last
  // racer hit sets the avoidance.
  struct Ray {
    float angle, length;
  };
  const Ray rays[] = {{30.0f, angleDistance},
                      {-30.0f, angleDistance},
                      {90.0f, sidewayDistance},
                      {-90.0f, sidewayDistance}};
  for (const Ray& r : rays) {
    const float a = r.angle * engine::Mathf::Deg2Rad;
    // At 30 degrees the direction is about 0.87 forward and 0.5 right; at 90 it points purely
    // sideways.
    const Vector3 dir = forward * std::cos(a) + right * std::sin(a);
    if (!engine::Physics::Raycast(origin, dir, hit, r.length, sensorLayers, triggers, body))
      continue;
    const bool rightSide = r.angle > 0.0f;
    (rightSide ? somethingRight : somethingLeft) = true;
    // Whatever is hit sets the side flag, but only a racer is steered away from. With an
    // avoidanceSensitivity of 1, a racer on the right gives -0.5, which is to the left; a wall
    // leaves the avoidance unchanged.
    if (IsRacer(hit.collider))
      avoidanceSteer = (rightSide ? -0.5f : 0.5f) * tuning.avoidanceSensitivity;
  }
}

// ---- triggers and contacts ----

void OpponentControl::OnTriggerEnter(engine::Collider* other) {
  if (!other) return;
  // A Brakezone's speed is taken as it stands, in the unit the vehicle itself uses; the other kind
  // is converted below.
  if (const Brakezone* zone = other->GetComponent<Brakezone>()) {
    brakezone = true;
    brakeSpeed = zone->targetSpeed;
  } else if (const Vexa_AIBrakeZone* vexa = other->GetComponent<Vexa_AIBrakeZone>()) {
    brakezone = true;
    // The track's zones are in km/h.
    const KitVehicle* v = vehicle();
    // A unit factor of 3.6 leaves the number as it is, and one of 2.237 turns 100 into about 62.
    // Without a vehicle the speed is not converted.
    const float perKmh = v ? SpeedUnitFactor(v->tuning()._speedUnit) / 3.6f : 1.0f;
    brakeSpeed = vexa->targetSpeed * perKmh;
  }
  // The draw comes last, so a random number is used up only when nitro could really be granted. A
  // trigger passed while nitro is running does not extend it.
  if (other->CompareTag("NitroTrigger") && isActiveAndEnabled() && nitroTime <= 0.0f &&
      engine::Random::value() <= tuning.nitroProbability) {
    const Statistics* s = stats.Get();
    // Being knocked out denies nitro to a car but not to a motorbike, the same distinction Drive
    // makes.
    if (!(car_controller && s && s->knockedOut)) nitroTime = kNitroSeconds;
  }
}

void OpponentControl::OnTriggerExit(engine::Collider* other) {
  if (other && (other->GetComponent<Brakezone>() || other->GetComponent<Vexa_AIBrakeZone>()))
    brakezone = false;
}

void OpponentControl::OnCollisionEnter(const engine::Collision& collision) {
  // A contact during an overtake does not change the racer being passed.
  if (overtakeNow || !IsRacer(collision.collider)) return;
  engine::Transform* other = collision.collider->transform()->root();
  const Vector3 local = transform()->InverseTransformPoint(other->position());
  // Only a racer in the front half counts; being hit from behind does not start an overtake.
  if (std::fabs(std::atan2(local.x, local.z) * engine::Mathf::Rad2Deg) < 90.0f)
    StartOvertake(other);
}
