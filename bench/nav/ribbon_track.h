#pragma once
// A closed race circuit as the track builder makes it: a wavy loop of road
// `length` m long and `width` m wide with gentle hills, bent into
// `sections` separate meshes (one object each) of quads every ~2 m across
// four strips (kerb, two lanes, kerb).
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/mesh.h"
#include "engine/scene/scene.h"

namespace navbench {

using engine::Vector3;

inline Vector3 Centre(float t, float scale) {
  // A rounded loop with three bulges; t in 0..1.
  const float a = t * 2.0f * 3.14159265f;
  const float r = scale * (1.0f + 0.3f * std::sin(3.0f * a));
  return Vector3(r * std::sin(a), 6.0f * std::sin(2.0f * a), r * std::cos(a));
}

// Length of the loop seen from above (the hills add a few metres).
inline float FlatLoopLength(float scale, int samples) {
  float total = 0.0f;
  for (int i = 0; i < samples; ++i) {
    const Vector3 a = Centre(static_cast<float>(i) / samples, scale);
    const Vector3 b = Centre(static_cast<float>(i + 1) / samples, scale);
    total += glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z));
  }
  return total;
}

// Adds the loop to the scene; returns points on the centre line (one per
// segment) for agents and path queries.
inline std::vector<Vector3> AddRibbonTrack(engine::Scene& scene, float length, float width,
                                           int sections) {
  const float scale = length / FlatLoopLength(1.0f, 4096);
  const int segments = static_cast<int>(length / 2.0f);
  const float strips[] = {-0.5f, -0.4f, 0.0f, 0.4f, 0.5f};  // across, fraction of width
  std::vector<Vector3> centre;
  for (int k = 0; k < sections; ++k) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = "road " + std::to_string(k);
    const int first = segments * k / sections, last = segments * (k + 1) / sections;
    for (int i = first; i <= last; ++i) {
      const float t = static_cast<float>(i) / segments;
      const Vector3 c = Centre(t, scale);
      const Vector3 ahead = Centre(t + 1e-3f, scale) - Centre(t - 1e-3f, scale);
      const Vector3 side = glm::normalize(Vector3(ahead.z, 0.0f, -ahead.x));
      for (float f : strips) mesh->vertices.push_back(c + side * (f * width));
      if (i < last) centre.push_back(c);
    }
    const uint32_t row = 5;
    for (int i = 0; i < last - first; ++i) {
      for (uint32_t s = 0; s + 1 < row; ++s) {
        const uint32_t a = static_cast<uint32_t>(i) * row + s, b = a + 1, c = a + row, d = c + 1;
        // Face up: cross(b - a, c - a) must point to +y.
        const Vector3 n = glm::cross(mesh->vertices[b] - mesh->vertices[a],
                                     mesh->vertices[d] - mesh->vertices[a]);
        if (n.y > 0.0f)
          mesh->indices.insert(mesh->indices.end(), {a, b, d, a, d, c});
        else
          mesh->indices.insert(mesh->indices.end(), {a, d, b, a, c, d});
      }
    }
    mesh->RecalculateBounds();
    engine::GameObject* go = scene.CreateGameObject(mesh->name);
    go->AddComponent<engine::MeshFilter>()->mesh = mesh;
    go->AddComponent<engine::NavMeshSource>();
  }
  return centre;
}

}  // namespace navbench
