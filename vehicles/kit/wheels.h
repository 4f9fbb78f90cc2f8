#pragma once
// Wheels: the surface effects of one race-kit wheel (on the wheel's object,
// beside its engine::WheelCollider). Each frame, with a SurfaceManager in
// the scene, it finds the surface under the wheel by the ground hit's
// physics material name (a trailing " (Instance)" ignored; no match keeps
// the previous surface's settings), and from it the skid particle, the skid
// sound, whether marks are laid and whether the wheel is on a penalty
// surface. While `shouldEmit` (set by the vehicle from the wheel's slip, or
// by an off-road surface under a moving body) and grounded, it emits one
// particle, lays a skid-mark segment on the scene's engine::SkidMarks and
// turns the skid sound up by the slip; otherwise the strip ends and the
// sound fades by the frame time. Without a SurfaceManager it does nothing.
// The vehicle runs it once a frame (FrameStep).
// Particles and marks only while visuals run (a headless race lays none).
#include <string>
#include <vector>

#include "engine/physics/wheel_collider.h"
#include "engine/scene/behaviour.h"

namespace engine {
class AudioSource;
class ParticleSystem;
class Rigidbody;
class SkidMarks;
}  // namespace engine
struct KitSurface;

class Wheels final : public engine::Behaviour {
  ENGINE_COMPONENT(Wheels)
 public:
  engine::Ref<engine::WheelCollider> wheelCollider;  // on this object when unset
  engine::Ref<engine::SkidMarks> skidmarks;          // the scene's, found at start
  engine::Ref<engine::AudioSource> skidAudioSource;  // made at start
  std::string currentPhysicMaterial;                 // last material seen under the wheel
  engine::WheelHit wheelHit;                         // last ground hit
  bool grounded = false;
  int lastSkid = -1;  // the wheel's last skid-mark segment, -1 none
  bool shouldEmit = false;
  bool wheelOnPenaltySurface = false;
  bool useSkidmarks = true;
  engine::Ref<engine::ParticleSystem> particleToEmit;
  std::vector<std::string> wheelParticleChildren;  // names of the particle children made
  std::string skidClip = "skid";                   // the skid sound's clip name

  // Suspension spring and damper, the wheel's mass, and a damping rate of 1.
  void SetupWheelCollider(float mass, float spring, float damper);
  // The ground hit of the last world step (false in the air).
  bool ReadGround();

  // The surface under the wheel from the ground hit of the last world step
  // (looked up again only when the hit's material changes); run by the
  // vehicle each physics step, so what the race reads of it (the penalty
  // flag) never depends on the order of components.
  void ReadSurface();
  // The frame's effects, run by the vehicle after it has set `shouldEmit`
  // from the slip.
  void FrameStep();

  void Start() override;

 private:
  void ApplySurface(const KitSurface& surface);
  void Effects(engine::Rigidbody* body);
  const engine::PhysicMaterial* lastMaterial_ = nullptr;  // identity only, never dereferenced
  bool offRoad_ = false;
};
