#pragma once
// Hard contacts of a vehicle: a collision counts with at least one contact
// point and a relative speed of at least `minimumCollisionForce` m/s. It
// raises OnVexaPlayerCollision for the active player vehicle and, with
// `useDamage` and the other object's layer in `damageFilter`, plays sparks
// from a pool of `maximumContactSparkle` emitters under "All Contact
// Particles" and a one-shot "Crash Sound AudioSource". The body is not
// deformed.
#include <vector>

#include "engine/physics/collision.h"
#include "engine/render/particle_system.h"

class Vexa_CarControllerV3;

class CarCollisions {
 public:
  // "All Contact Particles" and, with `useDamage`, the spark pool.
  void Create(Vexa_CarControllerV3& car);
  // Returns true when the collision counted.
  bool OnCollision(Vexa_CarControllerV3& car, const engine::Collision& collision);

  const std::vector<engine::Ref<engine::ParticleSystem>>& sparks() const { return sparks_; }
  int crashSoundsPlayed() const { return crashSounds_; }
  int sparkBursts() const { return sparkBursts_; }

 private:
  void PlaySparks(const engine::Vector3& point);
  std::vector<engine::Ref<engine::ParticleSystem>> sparks_;
  int sparkBurst_ = 12;
  int crashSounds_ = 0;
  int sparkBursts_ = 0;
};
