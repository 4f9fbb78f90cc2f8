// The wheel rays' triangle test in four-lane arithmetic (WheelRayHit) gives
// what its plain btVector3 form gives, bit for bit: the nearest distance and
// the normal, or no change. Cases at the edges of what it decides (edges,
// corners, ties with the best so far, rays along the plane, degenerate and
// far-off triangles, signed zeros, values that are not numbers), then many
// random near-vertical rays over random triangles of every size.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "engine/physics/triangle_rays.h"

namespace {

using engine::physics_detail::WheelLocalRay;

uint32_t Bits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

WheelLocalRay Ray(const btVector3& from, const btVector3& dir, float length, float best) {
  WheelLocalRay r;
  r.from = from;
  r.dir = dir;
  r.length = length;
  r.best = best;
  r.normal = btVector3(0.25f, 0.5f, 0.75f);  // marks "not touched"
  return r;
}

// Runs both forms from the same ray and demands the same bits.
void ExpectSame(const WheelLocalRay& ray, const btVector3& a, const btVector3& b,
                const btVector3& c, const std::string& where) {
  WheelLocalRay plain = ray, lanes = ray;
  engine::physics_detail::WheelRayHitPlain(plain, a, b, c);
  engine::physics_detail::WheelRayHit(lanes, a, b, c);
  EXPECT_EQ(Bits(lanes.best), Bits(plain.best)) << where;
  for (int k = 0; k < 3; ++k) EXPECT_EQ(Bits(lanes.normal[k]), Bits(plain.normal[k])) << where;
}

TEST(WheelRayHitTest, MatchesThePlainFormAtTheEdgesOfItsDecisions) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const btVector3 down(0, -1, 0);
  struct Case {
    const char* name;
    btVector3 from, dir;
    float length, best;
    btVector3 a, b, c;
    bool hits;  // whether the plain form takes the hit (checks the case is what it says)
  };
  const Case cases[] = {
      {"middle", {0.3f, 1, 0.3f}, down, 2, 1e30f, {0, 0, 0}, {0, 0, 1}, {1, 0, 0}, true},
      {"back face", {0.3f, -1, 0.3f}, {0, 1, 0}, 2, 1e30f, {0, 0, 0}, {0, 0, 1}, {1, 0, 0}, true},
      {"on an edge", {0.5f, 1, 0}, down, 2, 1e30f, {0, 0, 0}, {0, 0, 1}, {1, 0, 0}, true},
      {"on the long edge", {0.5f, 1, 0.5f}, down, 2, 1e30f, {0, 0, 0}, {0, 0, 1}, {1, 0, 0}, true},
      {"on a corner", {1, 1, 0}, down, 2, 1e30f, {0, 0, 0}, {0, 0, 1}, {1, 0, 0}, true},
      {"just outside", {0.5f, 1, -1e-5f}, down, 2, 1e30f, {0, 0, 0}, {0, 0, 1}, {1, 0, 0}, false},
      {"short of the plane",
       {0.3f, 1, 0.3f},
       down,
       0.5f,
       1e30f,
       {0, 0, 0},
       {0, 0, 1},
       {1, 0, 0},
       false},
      {"reaches the plane", {0.3f, 1, 0.3f}, down, 1, 1e30f, {0, 0, 0}, {0, 0, 1}, {1, 0, 0}, true},
      {"starts past it",
       {0.3f, -0.5f, 0.3f},
       down,
       2,
       1e30f,
       {0, 0, 0},
       {0, 0, 1},
       {1, 0, 0},
       false},
      {"as near as the best", {0.3f, 1, 0.3f}, down, 2, 1, {0, 0, 0}, {0, 0, 1}, {1, 0, 0}, false},
      {"just nearer than the best",
       {0.3f, 1, 0.3f},
       down,
       2,
       std::nextafter(1.0f, 2.0f),
       {0, 0, 0},
       {0, 0, 1},
       {1, 0, 0},
       true},
      {"along the plane",
       {-1, 0, 0.3f},
       {1, 0, 0},
       3,
       1e30f,
       {0, 0, 0},
       {0, 0, 1},
       {1, 0, 0},
       false},
      {"no area", {0.5f, 1, 0}, down, 2, 1e30f, {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, false},
      {"steep wall",
       {0.2f, 0.5f, -0.3f},
       btVector3(0, -1, 1).normalized(),
       2,
       1e30f,
       {0, -1, 0},
       {0, 1, 0},
       {1, 0, 0},
       true},
      {"far off the origin",
       {3000.3f, 101, -2500.7f},
       down,
       2,
       1e30f,
       {3000, 100.2f, -2501},
       {3000.1f, 100.25f, -2499.9f},
       {3001.2f, 100.1f, -2501.05f},
       true},
      {"signed zeros",
       {-0.0f, 1, -0.0f},
       {-0.0f, -1, -0.0f},
       2,
       1e30f,
       {-0.0f, 0, -1},
       {-1, -0.0f, 1},
       {1, 0, 1},
       true},
      {"corner not a number",
       {0.3f, 1, 0.3f},
       down,
       2,
       1e30f,
       {0, nan, 0},
       {0, 0, 1},
       {1, 0, 0},
       true},
      {"ray not a number", {nan, 1, 0.3f}, down, 2, 1e30f, {0, 0, 0}, {0, 0, 1}, {1, 0, 0}, true},
      {"best not a number", {0.3f, 1, 0.3f}, down, 2, nan, {0, 0, 0}, {0, 0, 1}, {1, 0, 0}, true},
      {"infinite corner", {0.3f, 1, 0.3f}, down, 2, 1e30f, {0, 0, 0}, {0, inf, 1}, {1, 0, 0}, true},
  };
  for (const Case& k : cases) {
    const WheelLocalRay ray = Ray(k.from, k.dir, k.length, k.best);
    WheelLocalRay plain = ray;
    engine::physics_detail::WheelRayHitPlain(plain, k.a, k.b, k.c);
    EXPECT_EQ(Bits(plain.best) != Bits(ray.best), k.hits) << k.name;
    ExpectSame(ray, k.a, k.b, k.c, k.name);
  }
}

TEST(WheelRayHitTest, MatchesThePlainFormOnRandomRaysAndTriangles) {
  std::mt19937 rng(11);
  auto uniform = [&](float lo, float hi) {
    return std::uniform_real_distribution<float>(lo, hi)(rng);
  };
  int hits = 0;
  for (int i = 0; i < 20000; ++i) {
    // A wheel-like ray somewhere on a big track, tilted a little.
    const btVector3 from(uniform(-3000, 3000), uniform(-200, 400), uniform(-3000, 3000));
    const btVector3 dir = btVector3(uniform(-0.3f, 0.3f), -1.0f, uniform(-0.3f, 0.3f)).normalized();
    const float length = uniform(0.3f, 1.5f);
    // A triangle about where it ends, from centimetres to a hundred metres
    // across, mostly flat, sometimes steep.
    const float size = std::pow(10.0f, uniform(-2.0f, 2.0f));
    const float steep = i % 4 == 0 ? 1.0f : 0.1f;
    const btVector3 centre = from + dir * uniform(0.0f, length * 1.2f);
    btVector3 corner[3];
    for (btVector3& p : corner)
      p = centre +
          btVector3(uniform(-size, size), uniform(-size, size) * steep, uniform(-size, size));
    const float best = i % 3 == 0 ? uniform(0.0f, length) : 1e30f;
    const WheelLocalRay ray = Ray(from, dir, length, best);
    WheelLocalRay plain = ray;
    engine::physics_detail::WheelRayHitPlain(plain, corner[0], corner[1], corner[2]);
    hits += plain.best != ray.best;
    ExpectSame(ray, corner[0], corner[1], corner[2], "random case " + std::to_string(i));
  }
  // Enough of them are hits for the distances and normals to be compared.
  EXPECT_GT(hits, 2000);
}

}  // namespace
