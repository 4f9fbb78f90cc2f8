#pragma once
// Small drivable worlds built from meshes, loaded as the active scene: a
// flat square with a hole or a box in the middle, a closed ring cut into
// separate sections (as the track builder makes them), an island.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "engine/math/quaternion.h"
#include "engine/nav/nav_mesh.h"
#include "engine/scene/mesh.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/frame_loop.h"
#include "tests/support/engine_test.h"

namespace navtest {

using engine::Mesh;
using engine::MeshPtr;
using engine::Vector3;

// Adds a quad a-b-c-d (in order round its edge) facing `outward`.
inline void AddQuad(Mesh& m, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 outward) {
  const auto base = static_cast<uint32_t>(m.vertices.size());
  m.vertices.insert(m.vertices.end(), {a, b, c, d});
  // The engine's front face: cross(b - a, c - a) points out.
  const bool front = glm::dot(glm::cross(b - a, c - a), outward) > 0.0f;
  if (front)
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  else
    m.indices.insert(m.indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
}

inline void AddFloor(Mesh& m, float x0, float z0, float x1, float z1, float y = 0.0f) {
  AddQuad(m, {x0, y, z0}, {x1, y, z0}, {x1, y, z1}, {x0, y, z1}, {0, 1, 0});
}

// A flat square of side `size` centred on the origin, as a grid of 1 m
// quads, leaving out the middle square of side `hole` when hole > 0.
inline MeshPtr SquareFloor(float size, float hole = 0.0f) {
  auto m = std::make_shared<Mesh>();
  m->name = "floor";
  const int n = static_cast<int>(size);
  const float half = size / 2.0f;
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      const float x0 = -half + static_cast<float>(i), z0 = -half + static_cast<float>(j);
      const float cx = x0 + 0.5f, cz = z0 + 0.5f;
      if (hole > 0.0f && std::abs(cx) < hole / 2.0f && std::abs(cz) < hole / 2.0f) continue;
      AddFloor(*m, x0, z0, x0 + 1.0f, z0 + 1.0f);
    }
  }
  m->RecalculateBounds();
  return m;
}

// A closed box with faces pointing out.
inline MeshPtr Box(Vector3 min, Vector3 max) {
  auto m = std::make_shared<Mesh>();
  m->name = "box";
  const float x0 = min.x, y0 = min.y, z0 = min.z, x1 = max.x, y1 = max.y, z1 = max.z;
  AddQuad(*m, {x0, y1, z0}, {x1, y1, z0}, {x1, y1, z1}, {x0, y1, z1}, {0, 1, 0});
  AddQuad(*m, {x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}, {0, -1, 0});
  AddQuad(*m, {x0, y0, z0}, {x0, y1, z0}, {x0, y1, z1}, {x0, y0, z1}, {-1, 0, 0});
  AddQuad(*m, {x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}, {1, 0, 0});
  AddQuad(*m, {x0, y0, z0}, {x1, y0, z0}, {x1, y1, z0}, {x0, y1, z0}, {0, 0, -1});
  AddQuad(*m, {x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}, {0, 0, 1});
  m->RecalculateBounds();
  return m;
}

// One arc of a ring road round the origin, from angle a0 to a1 (degrees,
// measured from +z towards +x), `segments` quads long.
inline MeshPtr RingArc(float radius, float width, float a0, float a1, int segments) {
  auto m = std::make_shared<Mesh>();
  m->name = "ring arc";
  const float inner = radius - width / 2.0f, outer = radius + width / 2.0f;
  const auto at = [](float r, float degrees) {
    const float a = degrees * 3.14159265f / 180.0f;
    return Vector3(r * std::sin(a), 0.0f, r * std::cos(a));
  };
  for (int i = 0; i < segments; ++i) {
    const float s0 = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(segments);
    const float s1 = a0 + (a1 - a0) * static_cast<float>(i + 1) / static_cast<float>(segments);
    AddQuad(*m, at(inner, s0), at(outer, s0), at(outer, s1), at(inner, s1), {0, 1, 0});
  }
  m->RecalculateBounds();
  return m;
}

inline Vector3 OnRing(float radius, float degrees, float y = 0.0f) {
  const float a = degrees * 3.14159265f / 180.0f;
  return Vector3(radius * std::sin(a), y, radius * std::cos(a));
}

inline engine::GameObject* AddSource(engine::Scene& scene, const std::string& name, MeshPtr mesh,
                                     Vector3 position = Vector3(0.0f)) {
  engine::GameObject* go = scene.CreateGameObject(name);
  go->transform()->SetPosition(position);
  go->AddComponent<engine::MeshFilter>()->mesh = std::move(mesh);
  go->AddComponent<engine::NavMeshSource>();
  return go;
}

// A fresh engine per test; Load() builds and starts a scene "NavTest".
class NavTest : public EngineTest {
 protected:
  void TearDown() override {}
  void Load(std::function<void(engine::Scene&)> build) {
    engine::SceneManager::RegisterScene("NavTest", std::move(build));
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("NavTest"));
  }
  engine::Scene& scene() { return *engine::SceneManager::GetActiveScene(); }
  engine::NavMesh& nav() { return engine::NavMesh::Of(scene()); }
  void Frames(int n, float dt = 0.02f) {
    for (int i = 0; i < n; ++i) engine::FrameLoop::Frame(dt);
  }
};

// Shortest distance in x/z from point p to the square |x|,|z| <= half.
inline float DistanceToSquare(Vector3 p, float half) {
  const float dx = std::max(std::abs(p.x) - half, 0.0f);
  const float dz = std::max(std::abs(p.z) - half, 0.0f);
  return std::sqrt(dx * dx + dz * dz);
}

// Whether the segment a-b passes within `margin` of the square |x|,|z| <= half.
inline bool SegmentNearSquare(Vector3 a, Vector3 b, float half, float margin) {
  const int steps = 200;
  for (int i = 0; i <= steps; ++i) {
    const float t = static_cast<float>(i) / steps;
    if (DistanceToSquare(a + (b - a) * t, half) < margin) return true;
  }
  return false;
}

inline float PathLength(const std::vector<Vector3>& corners) {
  float total = 0.0f;
  for (size_t i = 1; i < corners.size(); ++i) total += glm::distance(corners[i - 1], corners[i]);
  return total;
}

}  // namespace navtest
