#include "vehicles/car/wheel_effects.h"

#include "engine/math/mathf.h"
#include "engine/physics/rigidbody.h"
#include "vehicles/car/car_sound_laws.h"
#include "vehicles/car/vexa_car_controller.h"
#include "vehicles/car/vexa_ground_materials.h"
#include "vehicles/car/vexa_settings.h"
#include "vehicles/car/vexa_wheel_collider.h"

void WheelEffects::Create(Vexa_WheelCollider& wheel, const Vexa_Settings& settings,
                          const Vexa_GroundMaterials& table) {
  engine::GameObject* go = wheel.gameObject();
  if (!settings.dontUseAnyParticleEffects) {
    for (const GroundFriction& f : table.frictions) {
      if (!f.groundParticles) {
        particles_.emplace_back();
        continue;
      }
      engine::GameObject* e = engine::GameObject::Create(f.groundMaterial + " Particles", *go->scene());
      e->transform()->SetParent(go->transform(), false);
      auto* emitter = e->AddComponent<engine::ParticleSystem>();
      f.groundParticles->ApplyTo(*emitter);
      particles_.push_back(emitter);
    }
  }
  if (!settings.useSharedAudioSources) ownSound_.Create(*go, "Skid Sound AudioSource", nullptr, 5, 50);
}

void WheelEffects::Step(Vexa_WheelCollider& wheel, const Vexa_CarControllerV3& car,
                        engine::Rigidbody& body, float dt) {
  const Vexa_Settings& settings = car.VexaSettingsInstance();
  if (!settings.dontUseAnyParticleEffects) Particles(wheel, settings);
  SkidMarks(wheel, settings, body, dt);
  SkidSound(wheel, settings, engine::Vec3::Magnitude(body.velocity()));
}

void WheelEffects::Particles(Vexa_WheelCollider& wheel, const Vexa_Settings&) {
  const int current = wheel.surfaceIndex();
  const GroundFriction& surface = Vexa_GroundMaterials::Instance().Surface(current);
  for (size_t i = 0; i < particles_.size(); ++i) {
    engine::ParticleSystem* e = particles_[i].Get();
    if (!e) continue;
    const bool emit = static_cast<int>(i) == current && wheel.totalSlip > surface.slip;
    if (emit) {
      if (wheel.isGrounded()) e->transform()->SetPosition(wheel.groundHit().point);
      if (!e->isEmitting()) e->Play();
    } else if (e->isEmitting()) {
      e->Stop();
    }
  }
}

void WheelEffects::SkidMarks(Vexa_WheelCollider& wheel, const Vexa_Settings& settings,
                             engine::Rigidbody& body, float dt) {
  const engine::WheelHit& hit = wheel.groundHit();
  const bool grounded = wheel.isGrounded();
  wheel.wheelSlipAmountForward = grounded ? engine::Mathf::Abs(hit.forwardSlip) : 0.0f;
  wheel.wheelSlipAmountSideways = grounded ? engine::Mathf::Abs(hit.sidewaysSlip) : 0.0f;
  const float sum = wheel.wheelSlipAmountForward + wheel.wheelSlipAmountSideways;
  wheel.totalSlip = engine::Mathf::Lerp(wheel.totalSlip, sum, 3.0f * dt);
  const engine::Vector3 velocity = body.velocity();
  engine::SkidMarks* marks = wheel.skidmarks.Get();
  if (grounded && marks && !settings.dontUseSkidmarks && sum > wheel.startSlipValue &&
      engine::Vec3::Magnitude(velocity) > 1.0f) {
    const engine::Vector3 at = hit.point + 2.0f * velocity * dt;
    wheel.lastSkidmark =
        marks->AddSkidMark(at, hit.normal, engine::Mathf::Clamp01(wheel.totalSlip), wheel.lastSkidmark);
    ++marksAdded_;
  } else {
    wheel.lastSkidmark = -1;
  }
}

void WheelEffects::SkidSound(Vexa_WheelCollider& wheel, const Vexa_Settings& settings,
                             float bodySpeedMs) {
  if (wheel.totalSlip <= wheel.startSlipValue) {
    skidVolume_ = 0.0f;
    skidPitch_ = 1.0f;
  } else {
    skidVolume_ = SkidVolume(wheel.totalSlip, bodySpeedMs, wheel.skidSfxMaxVolume);
    skidPitch_ = SkidPitch(skidVolume_);
  }
  if (settings.useSharedAudioSources || !ownSound_.exists()) return;
  if (skidVolume_ <= 0.05f) {
    if (ownSound_.playing() || ownSound_.volume() != 0.0f) ownSound_.Silence();
    return;
  }
  ownSound_.SetClip(wheel.audioClip);
  ownSound_.Set(skidVolume_, skidPitch_);
}
