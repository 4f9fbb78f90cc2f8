/*
 * Moves a box's corners by a matrix and refits an axis-aligned box around them.
 */
#include "engine/render/bounds.h"

namespace engine {

Bounds Bounds::Transformed(const Bounds& local, const Matrix4x4& m) {
  Bounds out;
  bool first = true;
  for (int i = 0; i < 8; ++i) {
    const Vector3 corner((i & 1) ? local.max.x : local.min.x, (i & 2) ? local.max.y : local.min.y,
                         (i & 4) ? local.max.z : local.min.z);
    const Vector3 w = Vector3(m * Vector4(corner, 1.0f));
    // The first corner replaces the default zero box, which would otherwise pull the origin into
    // the result.
    if (first) {
      out.min = out.max = w;
      first = false;
    } else {
      out.Encapsulate(w);
    }
  }
  return out;
}

}  // namespace engine
