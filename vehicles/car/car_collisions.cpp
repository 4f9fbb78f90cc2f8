/*
 * Builds a pool of spark emitters once, then turns each hard enough contact into an event, a spark
 * burst and a crash one-shot. Create has to run before sparks can appear, because PlaySparks only
 * replays emitters already in the pool. OnCollision narrows step by step: the event needs less
 * than the effects do, and its result reports only whether the hit counted.
 */
#include "vehicles/car/car_collisions.h"

#include "engine/math/vector.h"
#include "engine/physics/collider.h"
#include "vehicles/car/car_sound.h"
#include "vehicles/car/vehicle_clips.h"
#include "vehicles/car/vexa_car_controller.h"

namespace {
// Sparks when the settings name no template: short, bright, falling.
EmitterLook DefaultSparks() {
  EmitterLook look;
  look.rate = 0.0f;
  look.lifetime = 0.35f;
  look.startSpeed = 4.0f;
  look.spread = 0.8f;
  look.startSize = 0.08f;
  look.endSize = 0.02f;
  look.startColor = {1.0f, 0.8f, 0.3f, 1.0f};
  look.endColor = {1.0f, 0.4f, 0.1f, 0.0f};
  look.gravity = 9.81f;
  look.additive = true;
  look.maxParticles = 40;
  look.burst = 12;
  return look;
}
}  // namespace

void CarCollisions::Create(Vexa_CarControllerV3& car) {
  engine::GameObject* vehicle = car.gameObject();
  engine::Transform* holder = vehicle->transform()->Find("All Contact Particles");
  if (!holder) {
    engine::GameObject* go = engine::GameObject::Create("All Contact Particles", *vehicle->scene());
    go->transform()->SetParent(vehicle->transform(), false);
    holder = go->transform();
  }
  if (!car.tuning().useDamage) return;
  const Vexa_Settings& settings = car.VexaSettingsInstance();
  const EmitterLook look = settings.contactParticles.value_or(DefaultSparks());
  // PlaySparks passes this count to Emit itself, so a look whose burst is 0 still gives 12
  // particles per emitter.
  sparkBurst_ = look.burst > 0 ? look.burst : 12;
  for (int i = 0; i < car.tuning().maximumContactSparkle; ++i) {
    engine::GameObject* go = engine::GameObject::Create("Contact Sparkle", *vehicle->scene());
    go->transform()->SetParent(holder, false);
    auto* emitter = go->AddComponent<engine::ParticleSystem>();
    look.ApplyTo(*emitter);
    sparks_.push_back(emitter);
  }
}

void CarCollisions::PlaySparks(const engine::Vector3& point) {
  // The emitters up to the first one still showing sparks are moved and played.
  for (const auto& ref : sparks_) {
    engine::ParticleSystem* e = ref.Get();
    if (!e) continue;
    if (e->particleCount() > 0 || e->isEmitting()) return;
    e->transform()->SetPosition(point);
    e->Emit(sparkBurst_);
    // Counts emitters played, not collisions: one hit on an idle pool of 5 adds 5.
    ++sparkBursts_;
  }
}

bool CarCollisions::OnCollision(Vexa_CarControllerV3& car, const engine::Collision& c) {
  if (c.contacts.empty()) return false;
  if (engine::Vec3::Magnitude(c.relativeVelocity) < car.tuning().minimumCollisionForce)
    return false;
  // Raised ahead of the damage checks, so listeners also hear of hits on layers that
  // `damageFilter` drops.
  if (Vexa_CarControllerV3::activePlayerVehicle.Get() == &car &&
      Vexa_CarControllerV3::OnVexaPlayerCollision.HasListeners())
    Vexa_CarControllerV3::OnVexaPlayerCollision.Invoke(&car, c);
  if (!car.tuning().useDamage || !c.gameObject) return true;
  if ((car.tuning().damageFilter & engine::Layers::Mask(c.gameObject->layer())) == 0) return true;
  PlaySparks(c.contacts.front().point);
  const Vexa_Settings& settings = car.VexaSettingsInstance();
  const engine::Transform* parent = car.transform()->parent();
  // Touching the object the car is parented to gives sparks but no crash sound. A car without a
  // parent compares against null, which excludes nothing.
  if (!settings.crashClips.empty() && c.gameObject->transform() != parent) {
    if (engine::ClipPtr clip = VehicleClips::Random(settings.crashClips)) {
      CarSound::PlayOneShot(*car.gameObject(), "Crash Sound AudioSource", clip, 5, 20,
                            settings.maxCrashSoundVolume);
      // Stays unchanged when Random hands back no clip.
      ++crashSounds_;
    }
  }
  return true;
}
