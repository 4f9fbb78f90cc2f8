#pragma once
// A 3 km closed circuit as one triangle mesh: a wavy loop 12 m wide with
// hills and some banking, six strips across, a row of quads every 2 m
// (about 18,000 triangles). The centre line comes back for the drivers.
#include <cmath>
#include <memory>
#include <vector>

#include "engine/scene/mesh.h"

namespace physicsbench {

using engine::Vector3;

inline Vector3 LoopCentre(float t, float scale) {
  const float a = t * 2.0f * 3.14159265f;
  const float r = scale * (1.0f + 0.25f * std::sin(3.0f * a));
  return Vector3(r * std::sin(a), 8.0f * std::sin(2.0f * a) + 3.0f * std::sin(5.0f * a),
                 r * std::cos(a));
}

// Length seen from above (the hills add a few metres).
inline float FlatLoopLength(float scale) {
  float total = 0.0f;
  for (int i = 0; i < 4096; ++i) {
    const Vector3 a = LoopCentre(i / 4096.0f, scale), b = LoopCentre((i + 1) / 4096.0f, scale);
    total += glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z));
  }
  return total;
}

struct LoopTrack {
  std::shared_ptr<engine::Mesh> mesh;
  std::vector<Vector3> centre;   // one point per row, 2 m apart
  std::vector<Vector3> heading;  // unit direction of travel per row
};

inline LoopTrack MakeLoopTrack(float length = 3000.0f, float width = 12.0f) {
  LoopTrack track;
  track.mesh = std::make_shared<engine::Mesh>();
  const float scale = length / FlatLoopLength(1.0f);
  const int rows = static_cast<int>(length / 2.0f);
  const int across = 7;
  for (int i = 0; i < rows; ++i) {
    const float t = static_cast<float>(i) / rows;
    const Vector3 c = LoopCentre(t, scale);
    const Vector3 ahead =
        glm::normalize(LoopCentre(t + 1e-4f, scale) - LoopCentre(t - 1e-4f, scale));
    const Vector3 side = glm::normalize(Vector3(ahead.z, 0.0f, -ahead.x));
    const float bank = 0.04f * std::sin(6.0f * t * 6.2831853f);
    for (int k = 0; k < across; ++k) {
      const float f = (static_cast<float>(k) / (across - 1) - 0.5f) * width;
      track.mesh->vertices.push_back(c + side * f + Vector3(0.0f, f * bank, 0.0f));
    }
    track.centre.push_back(c);
    track.heading.push_back(ahead);
  }
  for (int i = 0; i < rows; ++i) {
    const uint32_t r0 = static_cast<uint32_t>(i) * across;
    const uint32_t r1 = static_cast<uint32_t>((i + 1) % rows) * across;
    for (uint32_t k = 0; k + 1 < static_cast<uint32_t>(across); ++k)
      track.mesh->indices.insert(track.mesh->indices.end(),
                                 {r0 + k, r1 + k, r1 + k + 1, r0 + k, r1 + k + 1, r0 + k + 1});
  }
  track.mesh->RecalculateBounds();
  return track;
}

}  // namespace physicsbench
