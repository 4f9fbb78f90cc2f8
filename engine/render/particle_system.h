#pragma once
// A particle emitter on an object: tyre smoke, dust, sparks, nitro flame.
// Simulated every frame in game time while Renderer::VisualsRun() (a window
// is open, or a test asks for it); otherwise nothing is spawned or moved, as
// nothing would show. Drawn by the renderer as camera-facing quads. Particles live in world space:
// they stay where they were emitted when the emitter moves on. The random spread comes from the
// emitter's own generator, never from the game's seeded source, so effects cannot change a race's
// outcome.
//
// An emitter with no particles that is not emitting leaves the frame's
// Update calls (a car carries a few dozen, nearly all idle) until Play(),
// Emit() or being enabled again wakes it. So while the scene runs, start
// emission with Play(): a plain `emitting = true` is seen only on the
// emitter's first frame and whenever it is enabled (set it so while
// building, as for effects switched on later by activating their object).
#include "engine/math/vector.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/mesh.h"

namespace engine {

class ParticleSystem final : public Behaviour {
  ENGINE_COMPONENT(ParticleSystem)
 public:
  // Emission settings.
  bool emitting = false;    // continuous emission on/off
  float rate = 20.0f;       // particles per second while emitting
  float lifetime = 1.0f;    // seconds
  float startSpeed = 1.0f;  // m/s along the emitter's forward, plus spread
  float spread = 0.3f;      // 0 = straight, 1 = any direction
  float startSize = 0.5f;   // metres
  float endSize = 1.5f;
  Color startColor{1.0f, 1.0f, 1.0f, 0.6f};
  Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
  float gravity = 0.0f;   // m/s² downward
  bool additive = false;  // flames and sparks glow
  int maxParticles = 200;

  void Play() {
    emitting = true;
    ResumeUpdate();
  }
  void Stop() { emitting = false; }
  bool isEmitting() const { return emitting; }
  // Emits `count` particles at once (sparks at a contact).
  void Emit(int count);
  int particleCount() const;

  struct Particle {
    Vector3 position;
    Vector3 velocity;
    float age;
    float lifetime;
  };
  const std::vector<Particle>& particles() const { return *particles_; }

  void Update() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Spawn();
  float NextRandom();  // 0..1
  NotCopied<std::vector<Particle>> particles_;
  NotCopied<float> emitDebt_;
  NotCopied<uint32_t> rng_;
};

}  // namespace engine
