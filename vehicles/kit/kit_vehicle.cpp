/*
 * Implements the behaviour shared by the kit's controllers as small steps that a derived
 * controller calls in its own order. SetUpCommon has to run first, since it fills the gear table,
 * the speed limits and the sound sources that the steps use. The steps are linked through member
 * state: UpdateSpeed and UpdateVelocityDir measure the body, Nitro chooses topSpeed,
 * UpdateReversing turns that into speedLimit, and Boost and SpeedLimiter obey it. Moving one call
 * in a controller can therefore make another step work with the previous step's value.
 */
#include "vehicles/kit/kit_vehicle.h"

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/audio/clip_library.h"
#include "engine/core/random.h"
#include "engine/math/mathf.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/scene/layers.h"
#include "engine/time/time.h"
#include "race/core/race_manager.h"
#include "race/core/statistics.h"
#include "race/sound/sound_manager.h"
#include "vehicles/kit/kit_rules.h"
#include "vehicles/kit/wheels.h"

using engine::Mathf::Clamp;
using engine::Mathf::Clamp01;

// The record keeps what the driver wrote and is clamped on each read, so a gas value of 1.7 counts
// as 1.
float KitVehicle::motorInput() const { return Clamp01(input.gasInput); }
float KitVehicle::brakeInput() const { return Clamp01(input.brakeInput); }
float KitVehicle::steerInput() const { return Clamp(input.steerInput, -1.0f, 1.0f); }
float KitVehicle::handbrakeInput() const { return Clamp01(input.handbrakeInput); }

void KitVehicle::ApplyDriverInputs(const KitDriverInputs& in) {
  input.gasInput = in.motor;
  input.brakeInput = in.brake;
  input.steerInput = in.steer;
  input.handbrakeInput = in.handbrake;
  // A controller takes any boost above 1 as a nitro request, so 1.0 means no request.
  input.boostInput = in.nitro ? 2.5f : 1.0f;
}

void KitVehicle::SetBrakeInput(float value) {
  input.brakeInput = value;
  // Zero only releases the brake and leaves throttle and nitro as they were written.
  if (value > 0.0f) {
    // Nobody writes the stopped racer's record any more: its last throttle
    // and nitro would fight the brake.
    input.gasInput = 0.0f;
    input.boostInput = 1.0f;
  }
}

// This is km/h and unrounded whatever the tuning's speed unit, unlike currentSpeed.
float KitVehicle::SpeedKmh() const { return engine::Vec3::Magnitude(BodyVelocity()) * 3.6f; }

engine::Vector3 KitVehicle::BodyVelocity() const {
  const engine::Rigidbody* body = rigid.Get();
  return body ? body->velocity() : engine::Vec3::zero;
}

void KitVehicle::Teleport(const engine::Vector3& position, const engine::Quaternion& rotation) {
  engine::Rigidbody* body = rigid.Get();
  if (!body) {
    transform()->SetPositionAndRotation(position, rotation);
    return;
  }
  body->SetPosition(position);
  body->SetRotation(rotation);
  body->SetVelocity(engine::Vec3::zero);
  body->SetAngularVelocity(engine::Vec3::zero);
  // SteerHelp compares headings between calls; storing the new one keeps it from treating the jump
  // as a turn.
  currentRotation = engine::Quat::EulerYaw(rotation);
}

void KitVehicle::SetNitro(float amount) { nitroCapacity = engine::Mathf::Clamp01(amount / 100.0f); }

void KitVehicle::MuteSounds() {
  // The flag is needed besides the sources' own mute because crash sounds are played through
  // SoundManager.
  muted_ = true;
  for (engine::AudioSource* s : gameObject()->GetComponentsInChildren<engine::AudioSource>(true))
    s->mute = true;
}

RacerControl* KitVehicle::AddComputerDriver() {
  return computerDriverMaker ? computerDriverMaker(*this) : nullptr;
}

RacerControl* KitVehicle::AddPlayerDriver() {
  return playerDriverMaker ? playerDriverMaker(*this) : nullptr;
}

void KitVehicle::SetUpCommon(float wheelMass, float spring, float damper,
                             const std::vector<engine::Ref<Wheels>>& wheels) {
  if (!rigid) rigid = GetComponent<engine::Rigidbody>();
  if (engine::Rigidbody* body = rigid.Get()) {
    // The centre of mass is passed at the first physics step: now, as the
    // vehicle wakes, the body's child colliders have not joined it yet and
    // its inertia would be taken from none.
    body->drag = 0.01f;
    body->angularDrag = 0.0f;
  }
  for (const auto& ref : wheels)
    if (Wheels* w = ref.Get()) {
      w->SetupWheelCollider(wheelMass, spring, damper);
      w->skidClip = tuning_.skidSound;
    }
  steerHelper = tuning_.steerHelper;
  traction = tuning_.traction;
  gearSpeeds = kit_rules::GearSpeeds(tuning_.topSpeed, tuning_.numberOfGears);
  // Gear 1 is the start value. Passing it through the rule at speed 0 keeps it at 1 in a longer
  // table and clamps it to 0 in a table of one gear.
  currentGear = kit_rules::NextDisplayGear(1, 0.0f, false, gearSpeeds);
  const auto setUpSource = [](engine::AudioSource* s, const std::string& clip, bool play) {
    if (!s) return;
    s->clip = engine::ClipLibrary::Get(clip);
    s->loop = true;
    s->spatialBlend = 1.0f;
    s->minDistance = 3.0f;
    s->playOnAwake = false;
    if (play && s->clip && s->isActiveAndEnabled())
      s->Play();
    else
      s->Stop();
  };
  setUpSource(engineAudioSource.Get(), tuning_.engineSound, true);
  setUpSource(nitroAudioSource.Get(), tuning_.nitroSound, false);
  // Nitro fades the volume up from here, so the sound must start silent.
  if (engine::AudioSource* s = nitroAudioSource.Get()) s->volume = 0.0f;
  // topSpeed changes while nitro acts; topspeedCache keeps the tuned value to return to. With the
  // defaults, nitro raises the limit from 150 to 170.
  topSpeed = topspeedCache = speedLimit = tuning_.topSpeed;
  nitroTopSpeed = topSpeed + tuning_.nitroAddedSpeed;
  BrakeLights(false);
  if (engine::GameObject* group = nitroGroup.Get()) {
    // The group stays active with its systems stopped, because Nitro emits the particles itself,
    // one per system and step.
    group->SetActive(true);
    for (engine::ParticleSystem* ps : group->GetComponentsInChildren<engine::ParticleSystem>(true))
      ps->Stop();
  }
  // With a race manager in the scene the vehicle is held until SetCanControl(true).
  if (RaceManager::instance) controllable = false;
  if (const engine::Rigidbody* body = rigid.Get())
    currentRotation = engine::Quat::EulerYaw(body->rotation());
}

void KitVehicle::GearsAndSound(bool wheelForward, bool volumeOnlyWhileRacing) {
  // The result is a valid index into gearSpeeds, which the lookup below relies on; the table must
  // already be filled.
  currentGear = kit_rules::NextDisplayGear(currentGear, currentSpeed, wheelForward, gearSpeeds);
  engine::AudioSource* s = engineAudioSource.Get();
  if (!s) return;
  const float shift = gearSpeeds[static_cast<size_t>(currentGear)];
  // Pitch climbs from 1 towards 2 within a gear and drops on an upshift. With a shift point of 50,
  // speed 40 gives 1.8; at 50 the next gear, shifting at 75, gives about 1.67. MoveTowards spreads
  // that drop over several calls.
  const float pitch = (shift > 0.0f ? currentSpeed / shift : 0.0f) + 1.0f;
  s->pitch = engine::Mathf::MoveTowards(s->pitch, pitch, 0.05f);
  const RaceManager* race = RaceManager::instance.Get();
  if (volumeOnlyWhileRacing && !(race && race->raceState == RaceState::Racing))
    s->volume = 0.4f;
  else
    s->volume = engine::Mathf::MoveTowards(s->volume, std::fabs(motorInput()) + 0.75f, 0.05f);
}

// The length of the whole velocity is used, so sideways and vertical motion count too. At 10 m/s
// the result is 22 in MPH and 36 in KPH.
void KitVehicle::UpdateSpeed() {
  currentSpeed =
      kit_rules::RoundedSpeed(engine::Vec3::Magnitude(BodyVelocity()), tuning_._speedUnit);
}

void KitVehicle::UpdateReversing(float reverseLimit) {
  // The brake doubles as the reverse throttle: it slows the vehicle while it rolls forward and
  // means reverse once forward speed is 0.01 m/s or less. velocityDir is the value from the last
  // UpdateVelocityDir.
  reversing = brakeInput() > 0.0f && velocityDir.z <= 0.01f;
  speedLimit = reversing ? reverseLimit : topSpeed;
}

void KitVehicle::Boost() {
  engine::Rigidbody* body = Body();
  // The throttle only switches this force on; it does not scale it.
  if (body && currentSpeed < speedLimit && motorInput() > 0.0f)
    body->AddForce(transform()->forward() * tuning_.boost);
}

void KitVehicle::Slipstream() {
  engine::Rigidbody* body = Body();
  // The threshold of 40 is in the vehicle's speed unit, not m/s.
  if (!tuning_.enableSlipstream || !body || currentSpeed <= 40.0f || motorInput() <= 0.0f) return;
  const engine::Vector3 origin =
      transform()->position() + engine::Vec3::up * tuning_.slipstreamRayHeight;
  engine::RaycastHit hit;
  // Racers are never on the track's ground layer, so the road is not cast.
  const uint32_t mask = engine::Layers::AllLayers & ~engine::Layers::Mask(engine::Layers::Ground);
  if (!engine::Physics::Raycast(origin, transform()->forward(), hit, tuning_.slipstreamRayLength,
                                mask, engine::QueryTriggerInteraction::Ignore, body))
    return;
  engine::Collider* c = hit.collider;
  if (!c || c->gameObject()->layer() == engine::Layers::IgnoreCollision) return;
  const engine::Transform* root = c->transform()->root();
  // Statistics is looked up on the root object, so hitting any collider in a racer's hierarchy
  // counts. Acceleration mode makes the pull independent of the vehicle's mass.
  if (root && root->gameObject()->GetComponent<Statistics>())
    body->AddForce(transform()->forward() * tuning_.slipstreamStrength,
                   engine::ForceMode::Acceleration);
}

void KitVehicle::Nitro() {
  if (!tuning_.enableNitro) return;
  const float dt = engine::Time::fixedDeltaTime;
  // At the default rates a full tank lasts 1 / 0.25 = 4 seconds and an empty one refills in 1 /
  // 0.1 = 10 seconds.
  nitroActive = kit_rules::StepNitro(nitroCapacity, usingNitro, motorInput(), dt,
                                     tuning_.nitroDepletionRate, tuning_.nitroRegenerationRate);
  engine::AudioSource* sound = nitroAudioSource.Get();
  // Fade share per step: with dt 0.02, volume and pitch close 4% of the remaining gap.
  const float k = 2.0f * dt;
  if (nitroActive) {
    // Only topSpeed changes here; speedLimit follows at the next UpdateReversing.
    topSpeed = nitroTopSpeed;
    if (engine::Rigidbody* body = Body())
      body->AddForce(transform()->forward() * tuning_.nitroStrength,
                     engine::ForceMode::Acceleration);
    if (sound) {
      if (!sound->isPlaying() && sound->clip && sound->isActiveAndEnabled()) sound->Play();
      sound->volume = engine::Mathf::Lerp(sound->volume, 1.0f, k);
      sound->pitch = engine::Mathf::Lerp(sound->pitch, 1.5f, k);
    }
    if (engine::GameObject* group = nitroGroup.Get(); group && engine::Renderer::VisualsRun())
      for (engine::ParticleSystem* ps : group->GetComponentsInChildren<engine::ParticleSystem>())
        ps->Emit(1);
  } else {
    if (sound) {
      sound->volume = engine::Mathf::Lerp(sound->volume, 0.0f, k);
      sound->pitch = engine::Mathf::Lerp(sound->pitch, 1.0f, k);
    }
    topSpeed = topspeedCache;
  }
}

void KitVehicle::RollingResistance() {
  engine::Rigidbody* body = Body();
  if (!body || motorInput() > 0.0f || brakeInput() > 0.0f) return;
  // Below 1 m/s the force is dropped, since a constant 250 N would otherwise push a nearly stopped
  // vehicle back and forth.
  if (engine::Vec3::Magnitude(body->velocity()) <= 1.0f) return;
  const engine::Vector3 forward = transform()->forward();
  body->AddForce(velocityDir.z >= 0.01f ? forward * -250.0f : forward * 250.0f);
}

void KitVehicle::SteerHelp(bool grounded, float factor) {
  engine::Rigidbody* body = Body();
  if (!body || !grounded) return;
  const float heading = engine::Quat::EulerYaw(body->rotation());
  // Larger differences are skipped because they come from a jump or from the angle wrapping round,
  // not from steering. A 5 degree turn with factor 0.8 turns the velocity by 4 degrees.
  if (std::fabs(currentRotation - heading) < 10.0f) {
    const engine::Quaternion turn =
        engine::Quat::AngleAxis((heading - currentRotation) * factor, engine::Vec3::up);
    body->SetVelocity(engine::Quat::Rotate(turn, body->velocity()));
  }
  // Stored even when the turn was skipped; otherwise the difference could stay above 10 and keep
  // the helper off.
  currentRotation = heading;
}

bool KitVehicle::SpeedLimiter() {
  engine::Rigidbody* body = Body();
  // The rounded speed is compared, so 150.4 still passes a limit of 150.
  if (!body || currentSpeed <= speedLimit) return false;
  const engine::Vector3 v = body->velocity();
  const float speed = engine::Vec3::Magnitude(v);
  // The limit is converted back to m/s before scaling: 150 mph is 150 / 2.237, about 67 m/s. The
  // direction of travel is kept.
  if (speed > 0.0f)
    body->SetVelocity(v * ((speedLimit / SpeedUnitFactor(tuning_._speedUnit)) / speed));
  return true;
}

// Pushes along the vehicle's own down axis and grows linearly with speed: a downforce of 50 at 40
// m/s gives 2000 N.
void KitVehicle::Downforce() {
  if (engine::Rigidbody* body = Body())
    body->AddForce(transform()->up() *
                   (-tuning_.downforce * engine::Vec3::Magnitude(body->velocity())));
}

void KitVehicle::BrakeLights(bool on) {
  // The flag is kept even when the vehicle has no light group.
  brakeLightsOn = on;
  if (engine::GameObject* group = brakelightGroup.Get(); group && group->activeSelf() != on)
    group->SetActive(on);
}

// The threshold is a squared distance, so moves up to 0.0001 m are ignored.
void KitVehicle::ApplyCenterOfMass(const engine::Vector3& local) {
  engine::Rigidbody* body = Body();
  // Only a real move is passed on (each set recomputes the body's inertia).
  if (body && engine::Vec3::SqrMagnitude(local - body->centerOfMass()) > 1e-8f)
    body->SetCenterOfMass(local);
}

void KitVehicle::UpdateVelocityDir() {
  velocityDir = transform()->InverseTransformDirection(BodyVelocity());
}

// The pointers are used unchecked, so callers pass only wheels they have found.
void KitVehicle::Hold(const std::vector<engine::WheelCollider*>& wheels, float brakeTorque) {
  for (engine::WheelCollider* w : wheels) {
    w->motorTorque = 0.0f;
    w->brakeTorque = brakeTorque;
  }
}

void KitVehicle::SlipFlags(const std::vector<engine::Ref<Wheels>>& wheels, const KitTuning& t) {
  for (const auto& ref : wheels) {
    Wheels* w = ref.Get();
    if (!w) continue;
    // Slip is looked at only when ReadGround reports true, and reaching either limit is enough.
    w->shouldEmit = w->ReadGround() && (std::fabs(w->wheelHit.forwardSlip) >= t.forwardSlipLimit ||
                                        std::fabs(w->wheelHit.sidewaysSlip) >= t.sidewaySlipLimit);
  }
}

void KitVehicle::OnCollisionEnter(const engine::Collision& collision) {
  if (muted_ || engine::Vec3::Magnitude(collision.relativeVelocity) < 5.0f) return;
  SoundManager* sound = SoundManager::instance.Get();
  if (!sound || tuning_.crashSounds.empty()) return;
  // Loudness follows this vehicle's displayed speed, not the impact speed tested above: 43 gives
  // (43 - 5) / 95 = 0.4.
  const float volume = engine::Mathf::InverseLerp(5.0f, 100.0f, currentSpeed);
  for (const engine::ContactPoint& contact : collision.contacts) {
    // The pick is made anew for each contact, so one crash can mix several clips.
    const int pick = engine::Random::Range(0, static_cast<int>(tuning_.crashSounds.size()));
    if (engine::ClipPtr clip =
            engine::ClipLibrary::Get(tuning_.crashSounds[static_cast<size_t>(pick)]))
      sound->PlayClip(clip, contact.point, volume, 1.0f);
  }
}
