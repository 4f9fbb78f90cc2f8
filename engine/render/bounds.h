#pragma once
// Axis-aligned bounding box in world or local space.
#include <algorithm>

#include "engine/math/vector.h"

namespace engine {

struct Bounds {
  Vector3 min{0.0f};
  Vector3 max{0.0f};

  Vector3 center() const { return (min + max) * 0.5f; }
  Vector3 size() const { return max - min; }
  Vector3 extents() const { return (max - min) * 0.5f; }
  void Encapsulate(const Vector3& p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
  void Encapsulate(const Bounds& b) {
    min = glm::min(min, b.min);
    max = glm::max(max, b.max);
  }
  bool Contains(const Vector3& p) const {
    return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y &&
           p.z <= max.z;
  }
  // The box around the eight corners of `local` moved by `m`.
  static Bounds Transformed(const Bounds& local, const Matrix4x4& m);
};

}  // namespace engine
