/*
 * Carries a particle look from JSON to a live emitter: ReadEmitterLook fills the record under
 * range limits, and ApplyTo later copies it to the particle system. Reading writes straight into
 * the caller's record, so after an error it may hold a mix of old and new values.
 */
#include "vehicles/car/emitter_look.h"

// `burst` is the one field not copied, so code that wants a burst must take it from the look
// itself.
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
void ReadColor(content::JsonFields& f, const content::Json& object, std::string_view key,
               engine::Color& out) {
  // The key is looked up by hand below, so it has to be marked as known or Finish would reject it.
  f.Accept(key);
  if (!f.ok()) return;
  auto it = object.find(key);
  if (it == object.end()) return;
  if (!it->is_array() || it->size() != 4) return f.Fail(key, "expected [r, g, b, a]");
  // Gathered here first, so `out` changes only when all four channels are valid; 255 for full red
  // is refused.
  float c[4];
  for (size_t i = 0; i < 4; ++i) {
    if (!(*it)[i].is_number()) return f.Fail(key, "expected [r, g, b, a]");
    const double v = (*it)[i].get<double>();
    if (!(v >= 0.0 && v <= 1.0)) return f.Fail(key, "each of r, g, b, a must lie in 0 .. 1");
    c[i] = static_cast<float>(v);
  }
  out = engine::Color{c[0], c[1], c[2], c[3]};
}
}  // namespace

void ReadEmitterLook(content::JsonFields& parent, std::string_view key, EmitterLook& out,
                     bool& present) {
  const content::Json* object = parent.Object(key);
  // Set before the members are read, so it stays true even when one of them fails.
  present = object != nullptr;
  if (!object) return;
  content::JsonFields f(parent.reader(), *object, parent.Path(key));
  f.Read("rate", out.rate, 0.0f, 10000.0f);
  f.Read("lifetime", out.lifetime, 0.0f, 60.0f);
  f.Read("startSpeed", out.startSpeed, 0.0f, 200.0f);
  f.Read("spread", out.spread, 0.0f, 1.0f);
  f.Read("startSize", out.startSize, 0.0f, 50.0f);
  f.Read("endSize", out.endSize, 0.0f, 50.0f);
  ReadColor(f, *object, "startColor", out.startColor);
  ReadColor(f, *object, "endColor", out.endColor);
  f.Read("gravity", out.gravity, -100.0f, 100.0f);
  f.Read("additive", out.additive);
  f.Read("maxParticles", out.maxParticles, 0, 10000);
  f.Read("burst", out.burst, 0, 10000);
  f.Finish();
}
