/*
 * Turns a wheel's slip into surface particles, skid mark segments and a skid sound. Create runs
 * once to build the emitters and the sound source, then Step runs after the wheel's friction is
 * set. The three effects share the wheel's smoothed totalSlip, which SkidMarks updates, so
 * Particles sees the previous step's value and SkidSound the new one.
 */
#include "vehicles/car/wheel_effects.h"

#include "engine/math/mathf.h"
#include "engine/render/renderer.h"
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
        // An empty entry keeps the list in line with the table, so a surface index can be used on
        // both.
        particles_.emplace_back();
        continue;
      }
      engine::GameObject* e =
          engine::GameObject::Create(f.groundMaterial + " Particles", *go->scene());
      e->transform()->SetParent(go->transform(), false);
      auto* emitter = e->AddComponent<engine::ParticleSystem>();
      f.groundParticles->ApplyTo(*emitter);
      particles_.push_back(emitter);
    }
  }
  if (!settings.useSharedAudioSources)
    ownSound_.Create(*go, "Skid Sound AudioSource", nullptr, 5, 50);
}

void WheelEffects::Step(Vexa_WheelCollider& wheel, const CarStep& step) {
  const Vexa_Settings& settings = *step.settings;
  // Particles and marks only show; without visuals (a headless race) they
  // are left be, the slip values the sound and the race read are kept.
  const bool visuals = engine::Renderer::VisualsRun();
  if (visuals && !settings.dontUseAnyParticleEffects) Particles(wheel);
  // Called even without visuals, because it also computes the slip amounts that SkidSound needs.
  SkidMarks(wheel, step, visuals);
  SkidSound(wheel, settings, engine::Vec3::Magnitude(step.velocity));
}

void WheelEffects::Particles(Vexa_WheelCollider& wheel) {
  const int current = wheel.surfaceIndex();
  const GroundFriction& surface = Vexa_GroundMaterials::Instance().Surface(current);
  // The size check covers an empty list, as when particle effects were off in Create.
  const bool emit = wheel.totalSlip > surface.slip &&
                    current < static_cast<int>(particles_.size()) && particles_[current];
  const int wanted = emit ? current : -1;
  // Only the current surface's emitter may emit; the others are stopped
  // when it changes.
  if (wanted != emitting_) {
    if (emitting_ >= 0)
      if (engine::ParticleSystem* e = particles_[emitting_].Get()) e->Stop();
    if (wanted >= 0)
      if (engine::ParticleSystem* e = particles_[wanted].Get()) e->Play();
    emitting_ = wanted;
  }
  // The smoothed slip can stay above the threshold after take-off, so the emitter is moved only
  // while there is a contact point.
  if (wanted >= 0 && wheel.isGrounded())
    if (engine::ParticleSystem* e = particles_[wanted].Get())
      e->transform()->SetPosition(wheel.groundHit().point);
}

void WheelEffects::SkidMarks(Vexa_WheelCollider& wheel, const CarStep& step, bool visuals) {
  const engine::WheelHit& hit = wheel.groundHit();
  const bool grounded = wheel.isGrounded();
  wheel.wheelSlipAmountForward = grounded ? engine::Mathf::Abs(hit.forwardSlip) : 0.0f;
  wheel.wheelSlipAmountSideways = grounded ? engine::Mathf::Abs(hit.sidewaysSlip) : 0.0f;
  const float sum = wheel.wheelSlipAmountForward + wheel.wheelSlipAmountSideways;
  // With a 0.02 s step this closes 6% of the gap: from 0 towards 0.5 it reaches 0.03.
  wheel.totalSlip = engine::Mathf::Lerp(wheel.totalSlip, sum, 3.0f * step.dt);
  const engine::Vector3 velocity = step.velocity;
  // The unsmoothed sum decides whether to draw, so marks stop at once when grip returns, while
  // totalSlip sets their strength.
  engine::SkidMarks* marks =
      visuals && grounded && sum > wheel.startSlipValue ? wheel.skidmarks.Get() : nullptr;
  if (marks && !step.settings->dontUseSkidmarks && engine::Vec3::Magnitude(velocity) > 1.0f) {
    const engine::Vector3 at = hit.point + 2.0f * velocity * step.dt;
    wheel.lastSkidmark = marks->AddSkidMark(at, hit.normal, engine::Mathf::Clamp01(wheel.totalSlip),
                                            wheel.lastSkidmark);
    ++marksAdded_;
  } else {
    // Breaks the chain, so the next mark starts anew instead of joining the last one across the
    // gap.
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
  // The volume and pitch are worked out before this return because the shared source relies on
  // them too.
  if (settings.useSharedAudioSources || !ownSound_.exists()) return;
  if (skidVolume_ <= 0.05f) {
    // Silences the source once rather than on every quiet step.
    if (ownSound_.playing() || ownSound_.volume() != 0.0f) ownSound_.Silence();
    return;
  }
  ownSound_.SetClip(wheel.audioClip);
  ownSound_.Set(skidVolume_, skidPitch_);
}
