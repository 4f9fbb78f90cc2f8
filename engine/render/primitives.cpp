/*
 * Builds meshes as plain vertex, normal, UV and index arrays. Box and Plane are put together from
 * quads by AddQuad, which appends to the mesh it is given; Sphere and Cylinder write their arrays
 * directly from angles. Index order decides the facing, so it must stay in step with the normals.
 * Bounds are computed last, once the vertices are in place.
 */
#include "engine/render/primitives.h"

#include <cmath>
#include <memory>

#include "engine/math/mathf.h"

namespace engine::Primitives {
namespace {

// A quad around `c` with half-axes u and v, facing n = cross(v, u) (the
// world is left-handed: clockwise seen from n).
void AddQuad(Mesh& m, const Vector3& c, const Vector3& u, const Vector3& v, Vector2 uv0 = {0, 0},
             Vector2 uv1 = {1, 1}) {
  // With u = +X and v = +Z, cross(v, u) is +Y, so the quad faces up. Swapping u and v turns both
  // the normal and the winding round.
  const Vector3 n = Vec3::Normalized(Vec3::Cross(v, u));
  const auto base = static_cast<uint32_t>(m.vertices.size());
  m.vertices.insert(m.vertices.end(), {c - u - v, c - u + v, c + u + v, c + u - v});
  m.normals.insert(m.normals.end(), {n, n, n, n});
  m.uvs.insert(m.uvs.end(), {{uv0.x, uv0.y}, {uv0.x, uv1.y}, {uv1.x, uv1.y}, {uv1.x, uv0.y}});
  m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

}  // namespace

MeshPtr Box(const Vector3& size) {
  auto m = std::make_shared<Mesh>();
  m->name = "Box";
  const Vector3 h = size * 0.5f;
  const Vector3 X(h.x, 0, 0), Y(0, h.y, 0), Z(0, 0, h.z);
  // The faces share no corners (24 vertices in all), since a shared corner could not hold three
  // flat normals.
  AddQuad(*m, Y, X, Z);   // top
  AddQuad(*m, -Y, Z, X);  // bottom
  AddQuad(*m, X, Z, Y);   // right
  AddQuad(*m, -X, Y, Z);  // left
  AddQuad(*m, Z, Y, X);   // front
  AddQuad(*m, -Z, X, Y);  // back
  m->RecalculateBounds();
  return m;
}

MeshPtr Plane(float width, float depth, int divisions, float uvRepeat) {
  auto m = std::make_shared<Mesh>();
  m->name = "Plane";
  const int n = std::max(1, divisions);
  const float dx = width / static_cast<float>(n), dz = depth / static_cast<float>(n);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      const Vector3 c(-width * 0.5f + (static_cast<float>(i) + 0.5f) * dx, 0.0f,
                      -depth * 0.5f + (static_cast<float>(j) + 0.5f) * dz);
      // Texture share of one tile: with uvRepeat 4 and 2 divisions s is 2, so the tiles run 0..2
      // and 2..4 and meet without a jump.
      const float s = uvRepeat / static_cast<float>(n);
      AddQuad(*m, c, Vector3(dx * 0.5f, 0, 0), Vector3(0, 0, dz * 0.5f),
              {static_cast<float>(i) * s, static_cast<float>(j) * s},
              {static_cast<float>(i + 1) * s, static_cast<float>(j + 1) * s});
    }
  m->RecalculateBounds();
  return m;
}

MeshPtr Sphere(float radius, int segments, int rings) {
  auto m = std::make_shared<Mesh>();
  m->name = "Sphere";
  // With a single ring both triangle tests below would fail and leave the mesh without indices,
  // hence at least 2.
  const int sg = std::max(3, segments), rg = std::max(2, rings);
  for (int r = 0; r <= rg; ++r) {
    const float phi = Mathf::PI * static_cast<float>(r) / static_cast<float>(rg);  // 0 top
    // One extra column repeats the first position with u = 1 instead of 0; sharing it would
    // squeeze the whole texture backwards into the last segment.
    for (int s = 0; s <= sg; ++s) {
      const float theta = 2.0f * Mathf::PI * static_cast<float>(s) / static_cast<float>(sg);
      const Vector3 n(std::sin(phi) * std::sin(theta), std::cos(phi),
                      std::sin(phi) * std::cos(theta));
      m->vertices.push_back(n * radius);
      m->normals.push_back(n);
      m->uvs.emplace_back(static_cast<float>(s) / static_cast<float>(sg),
                          static_cast<float>(r) / static_cast<float>(rg));
    }
  }
  const auto row = static_cast<uint32_t>(sg + 1);
  for (uint32_t r = 0; r < static_cast<uint32_t>(rg); ++r)
    for (uint32_t s = 0; s < static_cast<uint32_t>(sg); ++s) {
      // a and d lie on the upper ring, b and c on the lower. At the top a and d coincide, at the
      // bottom b and c do; 16 segments and 12 rings give 16 * 22 = 352 triangles.
      const uint32_t a = r * row + s, b = a + row, c = b + 1, d = a + 1;
      // The rows at the poles close in a point: one triangle per quad there.
      if (r > 0) m->indices.insert(m->indices.end(), {a, c, d});
      if (r + 1 < static_cast<uint32_t>(rg)) m->indices.insert(m->indices.end(), {a, b, c});
    }
  m->RecalculateBounds();
  return m;
}

MeshPtr Cylinder(float radius, float width, int segments) {
  auto m = std::make_shared<Mesh>();
  m->name = "Cylinder";
  const int sg = std::max(3, segments);
  const float hw = width * 0.5f;
  // Side: pairs of vertices at -x and +x.
  for (int s = 0; s <= sg; ++s) {
    const float a = 2.0f * Mathf::PI * static_cast<float>(s) / static_cast<float>(sg);
    const Vector3 n(0.0f, std::cos(a), std::sin(a));
    for (float x : {-hw, hw}) {
      m->vertices.push_back(Vector3(x, 0, 0) + n * radius);
      m->normals.push_back(n);
      m->uvs.emplace_back(static_cast<float>(s) / static_cast<float>(sg), x < 0 ? 0.0f : 1.0f);
    }
  }
  for (uint32_t s = 0; s < static_cast<uint32_t>(sg); ++s) {
    const uint32_t a = 2 * s, b = a + 1, c = a + 3, d = a + 2;
    m->indices.insert(m->indices.end(), {a, c, b, a, d, c});
  }
  // Caps.
  for (float side : {-1.0f, 1.0f}) {
    // The caps repeat the rim vertices because the side's normals point away from the axis while a
    // cap's point along it.
    const auto centre = static_cast<uint32_t>(m->vertices.size());
    const Vector3 n(side, 0, 0);
    m->vertices.push_back(Vector3(side * hw, 0, 0));
    m->normals.push_back(n);
    m->uvs.emplace_back(0.5f, 0.5f);
    for (int s = 0; s <= sg; ++s) {
      const float a = 2.0f * Mathf::PI * static_cast<float>(s) / static_cast<float>(sg);
      m->vertices.push_back(Vector3(side * hw, std::cos(a) * radius, std::sin(a) * radius));
      m->normals.push_back(n);
      m->uvs.emplace_back(0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a));
    }
    for (uint32_t s = 0; s < static_cast<uint32_t>(sg); ++s) {
      const uint32_t p = centre + 1 + s, q = p + 1;
      // The left cap is seen from the opposite direction, so its last two indices are swapped to
      // keep it facing outward.
      if (side > 0)
        m->indices.insert(m->indices.end(), {centre, p, q});
      else
        m->indices.insert(m->indices.end(), {centre, q, p});
    }
  }
  m->RecalculateBounds();
  return m;
}

}  // namespace engine::Primitives
