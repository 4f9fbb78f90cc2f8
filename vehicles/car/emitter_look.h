#pragma once
// How a vehicle effect looks: the content-side template of a particle
// emitter (tyre smoke, dust, contact sparks). Made into an
// engine::ParticleSystem on a child object when a vehicle or wheel starts.
#include <string>

#include "content/builder/common/json_fields.h"
#include "engine/render/particle_system.h"

struct EmitterLook {
  float rate = 20.0f;       // particles per second while emitting
  float lifetime = 1.0f;    // s
  float startSpeed = 1.0f;  // m/s
  float spread = 0.3f;      // 0..1
  float startSize = 0.5f;   // m
  float endSize = 1.5f;     // m
  engine::Color startColor{1.0f, 1.0f, 1.0f, 0.6f};
  engine::Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
  float gravity = 0.0f;  // m/s² downward
  bool additive = false;
  int maxParticles = 200;
  int burst = 0;  // particles emitted at once by Play() (sparks); 0: continuous

  // Copies the look onto an emitter (left stopped).
  void ApplyTo(engine::ParticleSystem& emitter) const;
};

// Keys as the field names; colours as [r, g, b, a]. `present` tells whether
// the object was there.
void ReadEmitterLook(content::JsonFields& parent, std::string_view key, EmitterLook& out,
                     bool& present);
