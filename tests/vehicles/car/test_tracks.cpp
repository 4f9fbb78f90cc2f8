/*
 * Builds the ground that test cars drive on: each public function fills a mesh with vertices and
 * triangles and hands it to one helper, which makes the scene object and its collider. The two
 * ribbon tracks share the code that joins edge points into quads, so both must add their vertices
 * as left, right pairs in driving order. The loop's shape comes from a function of distance, from
 * which its heading is also derived.
 */
#include "test_tracks.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/physics/collider.h"
#include "engine/scene/layers.h"
#include "engine/scene/mesh.h"

namespace vehicle_test {
namespace {

constexpr float kPi = 3.14159265358979f;

// The drawn mesh and the collider share one mesh object, so a later change to its vertices would
// reach both.
engine::GameObject* MeshObject(engine::Scene& scene, const char* name,
                               std::shared_ptr<engine::Mesh> mesh, const std::string& material) {
  mesh->RecalculateBounds();
  engine::GameObject* go = scene.CreateGameObject(name);
  go->SetLayer(engine::Layers::Ground);
  go->AddComponent<engine::MeshFilter>()->mesh = mesh;
  auto* collider = go->AddComponent<engine::MeshCollider>();
  collider->mesh = mesh;
  collider->material = engine::PhysicMaterial::Get(material);
  return go;
}

// Left and right edges at each centre-line point, then two triangles per
// quad, clockwise seen from above.
void AddRibbonQuads(engine::Mesh& mesh, size_t points, bool closed) {
  // An open ribbon needs at least one point, or the unsigned subtraction wraps round. A closed one
  // gets an extra quad: with 3 points the last quad joins vertices 4 and 5 to 0 and 1.
  const size_t quads = closed ? points : points - 1;
  for (size_t i = 0; i < quads; ++i) {
    const uint32_t l0 = static_cast<uint32_t>(2 * i), r0 = l0 + 1;
    const uint32_t l1 = static_cast<uint32_t>(2 * ((i + 1) % points)), r1 = l1 + 1;
    mesh.indices.insert(mesh.indices.end(), {l0, l1, r0, r0, l1, r1});
  }
}

}  // namespace

engine::GameObject* FlatGround(engine::Scene& scene, const std::string& material,
                               engine::Vector3 centre, engine::Vector3 size) {
  // A grid of 20 m cells: the wheels cast against triangles, as on a track.
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->name = "Flat Ground";
  // Rounded down, so cells stretch to fill the size: 50 m gives two cells of 25 m, and anything
  // under 40 m gives one. The default ground has 20 by 600 cells.
  const int nx = std::max(1, static_cast<int>(size.x / 20.0f));
  const int nz = std::max(1, static_cast<int>(size.z / 20.0f));
  for (int j = 0; j <= nz; ++j)
    for (int i = 0; i <= nx; ++i)
      mesh->vertices.push_back(
          {centre.x - size.x / 2.0f + size.x * static_cast<float>(i) / static_cast<float>(nx), 0.0f,
           centre.z - size.z / 2.0f + size.z * static_cast<float>(j) / static_cast<float>(nz)});
  const uint32_t row = static_cast<uint32_t>(nx + 1);
  for (uint32_t j = 0; j < static_cast<uint32_t>(nz); ++j)
    for (uint32_t i = 0; i < static_cast<uint32_t>(nx); ++i) {
      // a and b are the near corners, c and d the ones a row further along +Z. With 21 vertices in
      // a row the first cell uses 0, 1, 21 and 22.
      const uint32_t a = j * row + i, b = a + 1, c = a + row, d = c + 1;
      mesh->indices.insert(mesh->indices.end(), {a, c, b, b, c, d});
    }
  return MeshObject(scene, "Ground", mesh, material);
}

float Loop::Length() const { return 2.0f * straight + 2.0f * kPi * radius; }

engine::Vector3 Loop::PointAt(float s) const {
  s = std::fmod(s, Length());
  // fmod keeps the sign, so a distance just before the start needs one lap added.
  if (s < 0.0f) s += Length();
  const float arc = kPi * radius;
  // Straight up +Z on x = 0, left turn round to x = -2r, straight back, left turn home.
  if (s < straight) return {0.0f, 0.0f, s};
  s -= straight;
  if (s < arc) {
    const float a = s / radius;
    // Half way round with the default sizes this is x = -60, z = 360. Each subtraction of a
    // finished piece makes s count from the start of the next one.
    return {-radius + radius * std::cos(a), 0.0f, straight + radius * std::sin(a)};
  }
  s -= arc;
  if (s < straight) return {-2.0f * radius, 0.0f, straight - s};
  s -= straight;
  const float a = s / radius;
  return {-radius - radius * std::cos(a), 0.0f, -radius * std::sin(a)};
}

engine::Vector3 Loop::TangentAt(float s) const {
  // A central difference over 0.1 m. It also works at the start line, because PointAt wraps
  // distances outside the lap.
  const engine::Vector3 d = PointAt(s + 0.05f) - PointAt(s - 0.05f);
  return d / std::sqrt(d.x * d.x + d.z * d.z);
}

engine::GameObject* LoopTrack(engine::Scene& scene, const Loop& loop, const std::string& material) {
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->name = "Test Loop";
  const size_t n = static_cast<size_t>(loop.Length() / loop.step);
  for (size_t i = 0; i < n; ++i) {
    // Dividing the lap by n instead of adding up steps keeps the closing quad as long as the
    // others: the default loop has 488 points about 2.002 m apart.
    const float s = loop.Length() * static_cast<float>(i) / static_cast<float>(n);
    const engine::Vector3 p = loop.PointAt(s), t = loop.TangentAt(s);
    // The heading turned a quarter clockwise from above: +Z gives +X.
    const engine::Vector3 right{t.z, 0.0f, -t.x};
    mesh->vertices.push_back(p - right * (loop.width / 2.0f));
    mesh->vertices.push_back(p + right * (loop.width / 2.0f));
  }
  AddRibbonQuads(*mesh, n, true);
  return MeshObject(scene, "Loop Track", mesh, material);
}

engine::GameObject* StraightRibbon(engine::Scene& scene, float length, float width,
                                   const std::string& material, float step) {
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->name = "Straight Ribbon";
  // The end is cut to whole steps: 3000 m at 2 m gives 1501 points, from z = -10 to 2990.
  const size_t n = static_cast<size_t>(length / step) + 1;
  for (size_t i = 0; i < n; ++i) {
    const float z = -10.0f + step * static_cast<float>(i);
    // A gentle wave across the ribbon so it is not one flat plane.
    const float y = 0.05f * std::sin(z * 0.05f);
    mesh->vertices.push_back({-width / 2.0f, y, z});
    mesh->vertices.push_back({width / 2.0f, y, z});
  }
  AddRibbonQuads(*mesh, n, false);
  return MeshObject(scene, "Straight Ribbon", mesh, material);
}

}  // namespace vehicle_test
