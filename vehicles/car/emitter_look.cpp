/*
 * Carries a particle effect's look from JSON to a live emitter. ReadEmitterLook fills the record
 * through a nested reader and passes any error up to the parent, and ApplyTo later copies the
 * record onto a particle system.
 */
#include "vehicles/car/emitter_look.h"

// `burst` is not copied here, so whoever plays the effect has to take it from the look itself.
void EmitterLook::ApplyTo(engine::ParticleSystem& e) const {
  e.rate = rate;
  e.lifetime = lifetime;
  e.startSpeed = startSpeed;
  e.spread = spread;
  e.startSize = startSize;
  e.endSize = endSize;
  e.startColor = startColor;
  e.endColor = endColor;
  e.gravity = gravity;
  e.additive = additive;
  e.maxParticles = maxParticles;
  e.Stop();
}

namespace {
void ReadColor(JsonFieldReader& r, const nlohmann::json& object, std::string_view key,
               engine::Color& out) {
  // The lookup below bypasses the reader, so the key must be marked as known or Finish would
  // reject it.
  r.Accept(key);
  auto it = object.find(key);
  if (it == object.end()) return;
  if (!it->is_array() || it->size() != 4) return r.Fail(key, "expected [r, g, b, a]");
  float c[4];
  for (size_t i = 0; i < 4; ++i) {
    if (!(*it)[i].is_number()) return r.Fail(key, "expected [r, g, b, a]");
    c[i] = (*it)[i].get<float>();
  }
  out = engine::Color{c[0], c[1], c[2], c[3]};
}
}  // namespace

void ReadEmitterLook(JsonFieldReader& parent, std::string_view key, EmitterLook& out,
                     bool& present) {
  const nlohmann::json* object = parent.Object(key);
  // Tells only that the object exists; it stays true when a field inside is faulty.
  present = object != nullptr;
  if (!object) return;
  JsonFieldReader r(*object, parent.where() + ": " + std::string(key));
  r.Read("rate", out.rate);
  r.Read("lifetime", out.lifetime);
  r.Read("startSpeed", out.startSpeed);
  r.Read("spread", out.spread);
  r.Read("startSize", out.startSize);
  r.Read("endSize", out.endSize);
  ReadColor(r, *object, "startColor", out.startColor);
  ReadColor(r, *object, "endColor", out.endColor);
  r.Read("gravity", out.gravity);
  r.Read("additive", out.additive);
  r.Read("maxParticles", out.maxParticles);
  r.Read("burst", out.burst);
  // Without this merge, errors in the nested object would be lost.
  parent.Merge(r.Finish());
}
