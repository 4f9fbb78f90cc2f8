#pragma once
// Ground for vehicle tests and benchmarks: a flat slab, and track ribbons of
// triangles (a closed stadium-shaped loop, a long straight ribbon) as static
// mesh colliders on the "Ground" layer.
#include <string>

#include "engine/math/vector.h"
#include "engine/scene/scene.h"

namespace vehicle_test {

// A flat static mesh at y = 0 of `size` (x, z) centred on `centre`.
engine::GameObject* FlatGround(engine::Scene& scene, const std::string& material,
                               engine::Vector3 centre = engine::Vec3::zero,
                               engine::Vector3 size = {400.0f, 1.0f, 12000.0f});

// A closed loop at y = 0: two straights of `straight` metres joined by two
// half circles of `radius`, `width` wide, laid anticlockwise seen from above
// starting at the origin heading +Z. Ribbon triangles every `step` metres.
struct Loop {
  float straight = 300.0f;
  float radius = 60.0f;
  float width = 14.0f;
  float step = 2.0f;
  float Length() const;
  // Centre-line point and heading at distance s along the loop.
  engine::Vector3 PointAt(float s) const;
  engine::Vector3 TangentAt(float s) const;
};
engine::GameObject* LoopTrack(engine::Scene& scene, const Loop& loop, const std::string& material);

// A straight ribbon along +Z from z = -10, `length` metres long.
engine::GameObject* StraightRibbon(engine::Scene& scene, float length, float width,
                                   const std::string& material, float step = 2.0f);

}  // namespace vehicle_test
