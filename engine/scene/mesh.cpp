/*
 * Derives a mesh's bounds and smooth vertex normals from its vertex and index arrays, overwriting
 * the earlier results.
 */
#include "engine/scene/mesh.h"

#include <algorithm>

namespace engine {

void Mesh::RecalculateBounds() {
  if (vertices.empty()) {
    boundsMin = boundsMax = Vector3(0.0f);
    return;
  }
  boundsMin = boundsMax = vertices.front();
  for (const Vector3& v : vertices) {
    boundsMin = glm::min(boundsMin, v);
    boundsMax = glm::max(boundsMax, v);
  }
}

void Mesh::RecalculateNormals() {
  normals.assign(vertices.size(), Vector3(0.0f));
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const Vector3& a = vertices[indices[i]];
    const Vector3& b = vertices[indices[i + 1]];
    const Vector3& c = vertices[indices[i + 2]];
    // Clockwise winding seen from the front in the game's left-handed frame.
    const Vector3 n = glm::cross(b - a, c - a);
    // The cross product is added unnormalised, so larger triangles weigh more in a shared vertex's
    // normal.
    for (int k = 0; k < 3; ++k) normals[indices[i + k]] += n;
  }
  for (Vector3& n : normals) {
    const float len = glm::length(n);
    // A vertex with almost no sum, such as one no triangle uses, gets +Y instead of a division by
    // zero.
    n = len > 1e-8f ? n / len : Vector3(0.0f, 1.0f, 0.0f);
  }
}

}  // namespace engine
