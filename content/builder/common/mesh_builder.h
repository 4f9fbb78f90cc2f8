#pragma once
// Collects flat-shaded triangles with per-vertex colours into an
// engine::Mesh. Faces are given with an outward hint and wound so their
// normal agrees with it (the engine's clockwise-from-the-front order), so
// callers never reason about winding.
#include <string>

#include "engine/math/quaternion.h"
#include "engine/scene/mesh.h"

namespace content {

class MeshBuilder {
 public:
  // Quad a-b-c-d in order around its edge.
  void Quad(const engine::Vector3& a, const engine::Vector3& b, const engine::Vector3& c,
            const engine::Vector3& d, const engine::Vector3& outward, engine::Color color);
  void Triangle(const engine::Vector3& a, const engine::Vector3& b, const engine::Vector3& c,
                const engine::Vector3& outward, engine::Color color);
  // An oriented box, all six faces.
  void Box(const engine::Vector3& center, const engine::Quaternion& rotation,
           const engine::Vector3& size, engine::Color color);
  // A prism of `sides` faces between two rings (a cylinder, or a cone when a
  // radius is 0), along the axis from `base` to `top`; capped at both ends.
  void Prism(const engine::Vector3& base, const engine::Vector3& top, float baseRadius,
             float topRadius, int sides, engine::Color color, const engine::Vector3& sideAxis);
  // A box-like solid along +z whose back face (at backCentre) and front
  // face (at frontCentre) are rectangles of the given half width and half
  // height: noses, pods, covers.
  void Frustum(const engine::Vector3& backCentre, const engine::Vector2& backHalf,
               const engine::Vector3& frontCentre, const engine::Vector2& frontHalf,
               engine::Color color);
  // A thin square beam from a to b.
  void Beam(const engine::Vector3& a, const engine::Vector3& b, float thickness,
            engine::Color color);
  // A low-poly ball (an octahedron subdivided once), scaled per axis.
  void Ball(const engine::Vector3& center, const engine::Vector3& radii,
            const engine::Quaternion& rotation, engine::Color color);

  bool empty() const { return mesh_.indices.empty(); }
  size_t vertexCount() const { return mesh_.vertices.size(); }
  // The mesh with its bounds; the builder is left empty.
  engine::MeshPtr Finish(std::string name);

 private:
  engine::Mesh mesh_;
};

// Colour from 0..255 channel values.
engine::Color Rgb(int r, int g, int b);
// A colour lightened (amount > 0) or darkened (amount < 0), -1 .. 1.
engine::Color Shade(engine::Color c, float amount);

}  // namespace content
