#pragma once
// Triangle meshes shared between rendering, mesh colliders and the
// navigation mesh builder. Positions in the owner's local space.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace engine {

struct Color {
  float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
  bool operator==(const Color&) const = default;
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

struct Mesh {
  std::string name;
  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;  // empty: computed flat by the renderer
  std::vector<Vector2> uvs;
  std::vector<Color> colors;      // optional per-vertex tint
  std::vector<uint32_t> indices;  // triangles, clockwise seen from the front
  // Bounds in local space, kept by RecalculateBounds().
  Vector3 boundsMin{0.0f}, boundsMax{0.0f};
  void RecalculateBounds();
  void RecalculateNormals();
  size_t triangleCount() const { return indices.size() / 3; }
};

using MeshPtr = std::shared_ptr<const Mesh>;

// Holds the mesh of an object, for its renderer and its mesh collider.
class MeshFilter final : public Component {
  ENGINE_COMPONENT(MeshFilter)
 public:
  MeshPtr mesh;
};

// Marks an object's mesh (MeshFilter) as drivable ground for the navigation
// mesh built when the scene starts.
class NavMeshSource final : public Component {
  ENGINE_COMPONENT(NavMeshSource)
 public:
  int area = 0;  // 0 = walkable road
};

}  // namespace engine
