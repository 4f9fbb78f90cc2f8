// The built-in meshes face outwards with the world's winding, so back-face
// culling keeps their outsides.
#include "engine/render/primitives.h"

#include <gtest/gtest.h>

using namespace engine;

// The check needs the origin to lie inside each convex shape: the vector from the origin to a
// triangle's centroid then points outwards, and a front side facing the same way gives a positive
// dot product.
TEST(PrimitivesTest, EveryTriangleWindsClockwiseSeenFromOutside) {
  struct Case {
    const char* name;
    MeshPtr mesh;
  };
  const Case cases[] = {{"box", Primitives::Box({2, 1, 4})},
                        {"sphere", Primitives::Sphere(1.5f)},
                        {"cylinder", Primitives::Cylinder(0.4f, 0.3f)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Mesh& m = *c.mesh;
    // An empty mesh would skip the loop below and pass unchecked.
    ASSERT_GT(m.triangleCount(), 0u);
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
      const Vector3 a = m.vertices[m.indices[t]], b = m.vertices[m.indices[t + 1]],
                    d = m.vertices[m.indices[t + 2]];
      // A triangle without area has a zero cross product, so it fails the strict comparison too.
      const Vector3 n = Vec3::Cross(b - a, d - a);  // the front side, as the renderer culls
      const Vector3 centroid = (a + b + d) / 3.0f;
      ASSERT_GT(Vec3::Dot(n, centroid), 0.0f) << "triangle " << t / 3;
      // The stored normals agree with the winding.
      ASSERT_GT(Vec3::Dot(n, m.normals[m.indices[t]]), 0.0f) << "triangle " << t / 3;
    }
  }
}

TEST(PrimitivesTest, PlaneFacesUpAndCoversItsSize) {
  const MeshPtr plane = Primitives::Plane(10.0f, 4.0f, 3);
  // Three divisions a side make 3 × 3 cells of two triangles each, 18 in all.
  EXPECT_EQ(plane->triangleCount(), 18u);
  for (size_t t = 0; t + 2 < plane->indices.size(); t += 3) {
    const Vector3 a = plane->vertices[plane->indices[t]],
                  b = plane->vertices[plane->indices[t + 1]],
                  c = plane->vertices[plane->indices[t + 2]];
    ASSERT_GT(Vec3::Cross(b - a, c - a).y, 0.0f);
  }
  // The plane is centred on the origin and flat: 10 along x gives -5..5, and 4 along z gives
  // -2..2.
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(plane->boundsMin[k], Vector3(-5.0f, 0.0f, -2.0f)[k], 1e-5f);
    EXPECT_NEAR(plane->boundsMax[k], Vector3(5.0f, 0.0f, 2.0f)[k], 1e-5f);
  }
}
