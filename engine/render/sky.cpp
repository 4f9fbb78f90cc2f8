/*
 * Builds the preset skies, each call returning a new object that can be changed without touching
 * other skies. A preset sets only what differs from the defaults in Sky, so editing a default also
 * changes each preset that leaves that field alone.
 */
#include "engine/render/sky.h"

namespace engine {

SkyPtr Sky::Day() {
  auto s = std::make_shared<Sky>();
  s->name = "Day";
  return s;
}

SkyPtr Sky::Night() {
  auto s = std::make_shared<Sky>();
  s->name = "Night";
  s->zenith = {0.01f, 0.02f, 0.06f, 1.0f};
  s->horizon = {0.06f, 0.09f, 0.18f, 1.0f};
  s->ground = {0.02f, 0.02f, 0.03f, 1.0f};
  s->sunColor = {0.85f, 0.88f, 1.0f, 1.0f};  // the moon
  s->sunSize = 0.02f;
  s->sunGlow = 0.15f;
  s->stars = 0.8f;
  return s;
}

SkyPtr Sky::Evening() {
  auto s = std::make_shared<Sky>();
  s->name = "Evening";
  s->zenith = {0.18f, 0.20f, 0.45f, 1.0f};
  s->horizon = {0.98f, 0.55f, 0.30f, 1.0f};
  s->ground = {0.25f, 0.18f, 0.16f, 1.0f};
  // Below the default of 2.5, so the band of horizon colour is wider.
  s->horizonSharpness = 1.6f;
  s->sunColor = {1.0f, 0.62f, 0.30f, 1.0f};
  s->sunSize = 0.05f;
  s->sunGlow = 0.7f;
  return s;
}

SkyPtr Sky::Mountains() {
  auto s = std::make_shared<Sky>();
  s->name = "Mountains";
  s->zenith = {0.20f, 0.42f, 0.80f, 1.0f};
  s->horizon = {0.78f, 0.86f, 0.94f, 1.0f};
  s->mountains = true;
  s->mountainColor = {0.33f, 0.39f, 0.47f, 1.0f};
  // In radians: 0.12 is about 6.9 degrees.
  s->mountainHeight = 0.12f;
  return s;
}

}  // namespace engine
