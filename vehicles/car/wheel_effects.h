#pragma once
// What a sliding wheel leaves behind: surface particles (one emitter per
// ground material, only the current surface's emitting while the wheel's
// total slip is above the surface's threshold), skid mark segments handed to
// the scene's SkidMarks, and the skid sound (the wheel's own source, or its
// wish for the vehicle's shared source, which plays the loudest wheel).
// Particles and marks only while visuals run (engine::Renderer::VisualsRun):
// a headless race neither starts emitters nor lays marks.
#include <vector>

#include "engine/render/particle_system.h"
#include "vehicles/car/car_sound.h"
#include "vehicles/car/car_step.h"

class Vexa_WheelCollider;
class Vexa_CarControllerV3;
struct Vexa_Settings;
struct Vexa_GroundMaterials;
namespace engine {
class Rigidbody;
}

class WheelEffects {
 public:
  // Emitters under the wheel (stopped) unless particle effects are off, and
  // the wheel's "Skid Sound AudioSource" unless sources are shared.
  void Create(Vexa_WheelCollider& wheel, const Vexa_Settings& settings,
              const Vexa_GroundMaterials& table);
  // After the wheel's friction step.
  void Step(Vexa_WheelCollider& wheel, const CarStep& step);

  // This step's skid sound wish: volume 0 when not sliding.
  float skidVolume() const { return skidVolume_; }
  float skidPitch() const { return skidPitch_; }
  const CarSoundChannel& ownSkidSound() const { return ownSound_; }
  const std::vector<engine::Ref<engine::ParticleSystem>>& particles() const { return particles_; }
  int marksAdded() const { return marksAdded_; }

 private:
  void Particles(Vexa_WheelCollider& wheel);
  void SkidMarks(Vexa_WheelCollider& wheel, const CarStep& step, bool visuals);
  void SkidSound(Vexa_WheelCollider& wheel, const Vexa_Settings& settings, float bodySpeedMs);

  std::vector<engine::Ref<engine::ParticleSystem>> particles_;  // by ground material index
  int emitting_ = -1;  // index of the emitter left emitting, -1 for none
  CarSoundChannel ownSound_;
  float skidVolume_ = 0.0f, skidPitch_ = 1.0f;
  int marksAdded_ = 0;
};
