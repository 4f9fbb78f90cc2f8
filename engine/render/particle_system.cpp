#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/math/mathf.h"
#include "engine/render/graphics_quality.h"
#include "engine/render/render_registry.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/time/time.h"

namespace engine {

float ParticleSystem::NextRandom() {
  uint32_t& x = *rng_;
  if (x == 0) x = 0x9E3779B9u ^ (id().index * 2654435761u) ^ id().generation;
  if (x == 0) x = 1;
  // xorshift32
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  return static_cast<float>(x >> 8) * (1.0f / 16777215.0f);
}

namespace {
// The pool the graphics level allows: a share of maxParticles, at least one
// for an emitter that has any.
int PoolLimit(int maxParticles) {
  if (maxParticles <= 0) return 0;
  const float scale = std::clamp(GraphicsQuality::current().particleScale, 0.0f, 1.0f);
  return std::max(1, static_cast<int>(std::ceil(static_cast<float>(maxParticles) * scale)));
}
}  // namespace

void ParticleSystem::Spawn() {
  if (static_cast<int>(particles_->size()) >= PoolLimit(maxParticles)) return;
  const Transform* t = transform();
  const Vector3 forward = Vec3::Normalized(t->forward());
  // A random direction in the unit ball, mixed into forward by `spread`.
  Vector3 r;
  do {
    r = Vector3(NextRandom() * 2.0f - 1.0f, NextRandom() * 2.0f - 1.0f, NextRandom() * 2.0f - 1.0f);
  } while (Vec3::SqrMagnitude(r) > 1.0f);
  const float s = Mathf::Clamp01(spread);
  Vector3 dir = Vec3::Normalized(forward * (1.0f - s) + r * s * 2.0f);
  if (dir == Vec3::zero) dir = forward;
  Particle p;
  p.position = t->position();
  p.velocity = dir * startSpeed;
  p.age = 0.0f;
  // A little variety in lifetime keeps the trail from ending in a hard line.
  p.lifetime = std::max(0.01f, lifetime * (0.8f + 0.4f * NextRandom()));
  particles_->push_back(p);
}

void ParticleSystem::Emit(int count) {
  if (!Renderer::VisualsRun()) return;
  for (int i = 0; i < count; ++i) Spawn();
  if (!particles_->empty()) ResumeUpdate();
}

int ParticleSystem::particleCount() const { return static_cast<int>(particles_->size()); }

void ParticleSystem::Update() {
  const float dt = Time::deltaTime;
  if (dt <= 0.0f) return;
  auto& ps = *particles_;
  // Most systems (a car's smoke and sparks) sit idle most of the race.
  if (ps.empty() && !(emitting && rate > 0.0f)) {
    *emitDebt_ = 0.0f;
    // Nothing to do until woken (Play, Emit, OnEnable).
    if (!emitting) PauseUpdate();
    return;
  }
  if (!Renderer::VisualsRun()) {
    // Nothing draws them (the window closed, or a headless run).
    ps.clear();
    *emitDebt_ = 0.0f;
    return;
  }
  for (Particle& p : ps) {
    p.age += dt;
    p.velocity.y -= gravity * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(ps, [](const Particle& p) { return p.age >= p.lifetime; });
  if (emitting && rate > 0.0f) {
    *emitDebt_ += rate * std::clamp(GraphicsQuality::current().particleScale, 0.0f, 1.0f) * dt;
    // At most one frame's worth at once, so a long frame cannot flood the pool.
    const int n = static_cast<int>(std::floor(*emitDebt_));
    *emitDebt_ -= static_cast<float>(n);
    Emit(std::min(n, std::max(0, maxParticles)));
  } else {
    *emitDebt_ = 0.0f;
  }
}

void ParticleSystem::OnEnable() {
  RenderRegistry::ParticleSystems().Add(this);
  ResumeUpdate();
}
void ParticleSystem::OnDisable() { RenderRegistry::ParticleSystems().Remove(this); }

}  // namespace engine
