/*
 * Builds solids out of flat faces. Box, Prism, Frustum and Ball work out corner points and an
 * outward hint, Beam goes through Box, and everything ends in Triangle or Quad, which append to
 * the shared mesh_. Faces never share vertices, so each keeps its own normal and colour and edges
 * stay sharp. Finish hands the collected mesh over and starts an empty one.
 */
#include "content/builder/common/mesh_builder.h"

#include <algorithm>
#include <cmath>

#include "engine/math/mathf.h"

namespace content {
namespace {
using engine::Color;
using engine::Vector3;
namespace Vec3 = engine::Vec3;
namespace Quat = engine::Quat;
}  // namespace

Color Rgb(int r, int g, int b) { return Color{r / 255.0f, g / 255.0f, b / 255.0f, 1.0f}; }

Color Shade(Color c, float amount) {
  auto f = [&](float v) { return amount >= 0.0f ? v + (1.0f - v) * amount : v * (1.0f + amount); };
  return Color{f(c.r), f(c.g), f(c.b), c.a};
}

void MeshBuilder::Triangle(const Vector3& a, const Vector3& b, const Vector3& c,
                           const Vector3& outward, Color color) {
  Vector3 n = Vec3::Cross(b - a, c - a);
  const float len = Vec3::Magnitude(n);
  // The cross product's length is twice the area, so slivers are dropped before the division and
  // add no vertices.
  if (len < 1e-9f) return;  // degenerate
  n /= len;
  // Only the side the hint points to matters, so it need not be unit length or exactly
  // perpendicular.
  const bool flip = Vec3::Dot(n, outward) < 0.0f;
  const uint32_t base = static_cast<uint32_t>(mesh_.vertices.size());
  mesh_.vertices.push_back(a);
  // Swapping b and c reverses the winding while the indices stay in plain order.
  mesh_.vertices.push_back(flip ? c : b);
  mesh_.vertices.push_back(flip ? b : c);
  for (int k = 0; k < 3; ++k) {
    mesh_.normals.push_back(flip ? -n : n);
    mesh_.colors.push_back(color);
  }
  mesh_.uvs.push_back({0.0f, 0.0f});
  mesh_.uvs.push_back({1.0f, 0.0f});
  mesh_.uvs.push_back({0.0f, 1.0f});
  mesh_.indices.insert(mesh_.indices.end(), {base, base + 1, base + 2});
}

void MeshBuilder::Quad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                       const Vector3& outward, Color color) {
  // Summing the normals of both halves gives a slightly bent quad an averaged normal, and still
  // works when one half has no area because two corners coincide.
  Vector3 n = Vec3::Cross(b - a, c - a) + Vec3::Cross(c - a, d - a);
  const float len = Vec3::Magnitude(n);
  if (len < 1e-9f) return;
  n /= len;
  const bool flip = Vec3::Dot(n, outward) < 0.0f;
  if (flip) n = -n;
  const uint32_t base = static_cast<uint32_t>(mesh_.vertices.size());
  mesh_.vertices.insert(mesh_.vertices.end(), {a, b, c, d});
  for (int k = 0; k < 4; ++k) {
    mesh_.normals.push_back(n);
    mesh_.colors.push_back(color);
  }
  mesh_.uvs.insert(mesh_.uvs.end(), {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}});
  // Vertices stay in a-b-c-d order so each corner keeps its uv; a flip reverses only the indices,
  // from 0 1 2, 0 2 3 to 0 2 1, 0 3 2.
  if (flip)
    mesh_.indices.insert(mesh_.indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
  else
    mesh_.indices.insert(mesh_.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void MeshBuilder::Box(const Vector3& center, const engine::Quaternion& rotation,
                      const Vector3& size, Color color) {
  // Half-extents along the rotated axes, so center plus or minus x, y and z reaches the faces.
  const Vector3 x = Quat::Rotate(rotation, Vec3::right) * (size.x * 0.5f);
  const Vector3 y = Quat::Rotate(rotation, Vec3::up) * (size.y * 0.5f);
  const Vector3 z = Quat::Rotate(rotation, Vec3::forward) * (size.z * 0.5f);
  const Vector3 axes[3] = {x, y, z};
  for (int axis = 0; axis < 3; ++axis) {
    const Vector3 n = axes[axis];
    // The other two axes, taken in a cycle: for axis 1 (y), u is z and v is x.
    const Vector3 u = axes[(axis + 1) % 3];
    const Vector3 v = axes[(axis + 2) % 3];
    for (float sign : {1.0f, -1.0f}) {
      const Vector3 c = center + n * sign;
      // The same corner order serves both opposite faces, because Quad turns the winding to match
      // the hint.
      Quad(c - u - v, c + u - v, c + u + v, c - u + v, n * sign, color);
    }
  }
}

void MeshBuilder::Prism(const Vector3& base, const Vector3& top, float baseRadius, float topRadius,
                        int sides, Color color, const Vector3& sideAxis) {
  const Vector3 axis = Vec3::Normalized(top - base);
  // The part of sideAxis perpendicular to the axis sets where corner 0 of each ring lies.
  Vector3 u = Vec3::Normalized(Vec3::ProjectOnPlane(sideAxis, axis));
  // A sideAxis parallel to the axis leaves nothing after projection, so another perpendicular is
  // taken; the next line covers an axis that itself runs along right.
  if (Vec3::SqrMagnitude(u) < 1e-6f) u = Vec3::Normalized(Vec3::Cross(axis, Vec3::right));
  if (Vec3::SqrMagnitude(u) < 1e-6f) u = Vec3::Normalized(Vec3::Cross(axis, Vec3::forward));
  const Vector3 v = Vec3::Cross(axis, u);
  sides = std::max(3, sides);
  // With 4 sides, k = 1 is a quarter turn from u and lands on v. k = sides completes the circle
  // and closes the last face.
  auto ring = [&](const Vector3& c, float r, int k) {
    const float a = 2.0f * engine::Mathf::PI * static_cast<float>(k) / static_cast<float>(sides);
    return c + (u * std::cos(a) + v * std::sin(a)) * r;
  };
  for (int k = 0; k < sides; ++k) {
    const Vector3 b0 = ring(base, baseRadius, k), b1 = ring(base, baseRadius, k + 1);
    const Vector3 t0 = ring(top, topRadius, k), t1 = ring(top, topRadius, k + 1);
    const Vector3 mid = (b0 + b1 + t0 + t1) * 0.25f;
    // Points from the middle of the axis to the middle of this side.
    const Vector3 outward = mid - (base + top) * 0.5f;
    // A ring of radius 0 is a single point, so the side becomes a triangle and that end gets no
    // cap.
    if (topRadius <= 0.0f)
      Triangle(b0, b1, top, outward, color);
    else if (baseRadius <= 0.0f)
      Triangle(base, t1, t0, outward, color);
    else
      Quad(b0, b1, t1, t0, outward, color);
    // Each side adds one wedge of the cap, fanned from the ring's centre.
    if (baseRadius > 0.0f) Triangle(base, b1, b0, -axis, Shade(color, -0.2f));
    if (topRadius > 0.0f) Triangle(top, t0, t1, axis, Shade(color, 0.1f));
  }
}

void MeshBuilder::Frustum(const Vector3& bc, const engine::Vector2& bh, const Vector3& fc,
                          const engine::Vector2& fh, Color color) {
  auto corner = [](const Vector3& c, const engine::Vector2& h, float sx, float sy) {
    return Vector3(c.x + sx * h.x, c.y + sy * h.y, c.z);
  };
  // The digits give the x side, then the y side: b01 is the back corner at minus x, plus y.
  const Vector3 b00 = corner(bc, bh, -1, -1), b10 = corner(bc, bh, 1, -1),
                b11 = corner(bc, bh, 1, 1), b01 = corner(bc, bh, -1, 1);
  const Vector3 f00 = corner(fc, fh, -1, -1), f10 = corner(fc, fh, 1, -1),
                f11 = corner(fc, fh, 1, 1), f01 = corner(fc, fh, -1, 1);
  // This point lies inside the solid, so a face's centre minus it points outward.
  const Vector3 mid = (bc + fc) * 0.5f;
  auto face = [&](const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                  Color col) { Quad(a, b, c, d, (a + b + c + d) * 0.25f - mid, col); };
  face(b01, b11, f11, f01, Shade(color, 0.08f));   // top
  face(b00, f00, f10, b10, Shade(color, -0.3f));   // bottom
  face(b00, b01, f01, f00, color);                 // left
  face(b10, f10, f11, b11, color);                 // right
  face(f00, f01, f11, f10, Shade(color, -0.05f));  // front
  face(b00, b10, b11, b01, Shade(color, -0.1f));   // back
}

void MeshBuilder::Beam(const Vector3& a, const Vector3& b, float thickness, Color color) {
  const Vector3 d = b - a;
  const float len = Vec3::Magnitude(d);
  if (len < 1e-4f) return;
  // The box's z size carries the length, and LookRotation turns z onto the beam. Within about 18
  // degrees of vertical (0.95 is the cosine) forward replaces up, since an up hint parallel to the
  // view direction leaves the roll undefined.
  Box((a + b) * 0.5f,
      Quat::LookRotation(d / len, std::fabs(d.y / len) > 0.95f ? Vec3::forward : Vec3::up),
      Vector3(thickness, thickness, len), color);
}

void MeshBuilder::Ball(const Vector3& center, const Vector3& radii,
                       const engine::Quaternion& rotation, Color color) {
  // Octahedron faces, each split into four, pushed out onto the ellipsoid.
  const Vector3 corners[6] = {Vec3::right, -Vec3::right,  Vec3::up,
                              -Vec3::up,   Vec3::forward, -Vec3::forward};
  // Opposite corners are numbered in pairs (0 and 1, 2 and 3, 4 and 5); each face takes one from
  // each pair. Splitting gives 8 * 4 = 32 triangles.
  const int faces[8][3] = {{0, 2, 4}, {4, 2, 1}, {1, 2, 5}, {5, 2, 0},
                           {4, 3, 0}, {1, 3, 4}, {5, 3, 1}, {0, 3, 5}};
  auto place = [&](Vector3 p) {
    // Normalizing first lifts edge midpoints onto the unit sphere, (0.5, 0.5, 0) to about (0.71,
    // 0.71, 0). Scaling comes before rotation, so radii follow the ball's own axes.
    p = Vec3::Normalized(p);
    return center + Quat::Rotate(rotation, Vector3(p.x * radii.x, p.y * radii.y, p.z * radii.z));
  };
  for (const auto& f : faces) {
    const Vector3 a = corners[f[0]], b = corners[f[1]], c = corners[f[2]];
    const Vector3 ab = (a + b) * 0.5f, bc = (b + c) * 0.5f, ca = (c + a) * 0.5f;
    const Vector3 tris[4][3] = {{a, ab, ca}, {ab, b, bc}, {ca, bc, c}, {ab, bc, ca}};
    for (const auto& t : tris) {
      const Vector3 p0 = place(t[0]), p1 = place(t[1]), p2 = place(t[2]);
      Triangle(p0, p1, p2, (p0 + p1 + p2) * (1.0f / 3.0f) - center, color);
    }
  }
}

engine::MeshPtr MeshBuilder::Finish(std::string name) {
  auto mesh = std::make_shared<engine::Mesh>(std::move(mesh_));
  // A moved-from mesh has unspecified contents; the fresh one lets the builder start again at
  // index 0.
  mesh_ = engine::Mesh{};
  mesh->name = std::move(name);
  mesh->RecalculateBounds();
  return mesh;
}

}  // namespace content
