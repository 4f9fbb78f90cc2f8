#pragma once
// A bounding-box tree over the triangles of one static mesh section, for
// ray casts (private to the physics module). The tree is walked nearest box
// first and stops looking past the nearest hit so far, so a ray that meets
// the road early costs a few boxes. Each triangle is tested as Bullet's own
// triangle ray test does it (both faces, the same edge tolerance, the
// normal flipped toward the ray's start), so the hits are Bullet's.
#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <vector>

namespace engine::physics_detail {

class RayTree {
 public:
  // `vertices`: x, y, z per vertex; `indices`: three per triangle. Both in
  // the mesh's own space, as given to its Bullet shape.
  RayTree(const std::vector<float>& vertices, const std::vector<int>& indices);

  // Receives each triangle hit nearer than the current limit: the
  // triangle's index in `indices` / 3, the fraction along the ray (0..1)
  // and the unit normal in mesh space. Returns the new limit.
  struct Hits {
    virtual float Hit(int triangle, float fraction, const btVector3& normal) = 0;

   protected:
    ~Hits() = default;
  };

  // The ray from `from` to `to` (mesh space); triangles hit at a fraction
  // below `limit` are reported. `flags` are btTriangleRaycastCallback's.
  void Cast(const btVector3& from, const btVector3& to, float limit, unsigned flags,
            Hits& hits) const;

  size_t triangleCount() const { return triangles_.size(); }

 private:
  struct Node {
    float lo[3];
    uint32_t first;  // leaf: first triangle; inner: the left child (right = left + 1)
    float hi[3];
    uint32_t count;  // triangles of a leaf; 0 for an inner node
  };
  struct Triangle {
    btVector3 a, b, c;
    int index;
  };
  struct Item;
  void BuildInto(uint32_t slot, std::vector<Item>& items, uint32_t begin, uint32_t end, int depth);

  std::vector<Node> nodes_;
  std::vector<Triangle> triangles_;
};

}  // namespace engine::physics_detail
