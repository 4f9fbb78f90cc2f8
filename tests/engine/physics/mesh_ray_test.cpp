// Rays against static meshes (each section walks its own ray tree) give the
// hits an exhaustive test of every triangle gives: nearest distance and the
// face's normal turned toward the ray, over a rough terrain cut into many
// sections and a wall standing in it, for rays from above, grazing ones,
// rays from underneath and rays longer than a section.
#include <cmath>
#include <optional>
#include <random>

#include "tests/engine/physics/physics_fixture.h"

namespace {

using engine::Physics;
using engine::RaycastHit;
using engine::Vector3;
namespace Vec3 = engine::Vec3;

// Rolling ground with a ridge, `n` x `n` cells of 2 m; the diagonal of
// each cell alternates so neighbouring triangles meet at every angle.
std::shared_ptr<engine::Mesh> RoughGround(int n) {
  auto mesh = std::make_shared<engine::Mesh>();
  const float half = static_cast<float>(n);
  for (int i = 0; i <= n; ++i)
    for (int j = 0; j <= n; ++j) {
      const float x = -half + 2.0f * static_cast<float>(i),
                  z = -half + 2.0f * static_cast<float>(j);
      const float y = 1.5f * std::sin(0.11f * x) * std::cos(0.07f * z) +
                      0.3f * std::sin(1.3f * x + z) +
                      (std::abs(x - 10.0f) < 4.0f ? 3.0f - 0.75f * std::abs(x - 10.0f) : 0.0f);
      mesh->vertices.push_back({x, y, z});
    }
  const uint32_t row = static_cast<uint32_t>(n + 1);
  for (uint32_t i = 0; i < static_cast<uint32_t>(n); ++i)
    for (uint32_t j = 0; j < static_cast<uint32_t>(n); ++j) {
      const uint32_t a = i * row + j, b = a + 1, c = a + row, d = c + 1;
      if ((i + j) % 2 == 0) {
        mesh->indices.insert(mesh->indices.end(), {a, b, d, a, d, c});
      } else {
        mesh->indices.insert(mesh->indices.end(), {a, b, c, b, d, c});
      }
    }
  mesh->RecalculateBounds();
  return mesh;
}

// A vertical wall of triangles along z at x = -12, 6 m tall, wound the
// other way round from the ground.
std::shared_ptr<engine::Mesh> Wall() {
  auto mesh = std::make_shared<engine::Mesh>();
  for (int k = 0; k <= 40; ++k)
    for (float y : {-2.0f, 6.0f})
      mesh->vertices.push_back({-12.0f + 0.4f * std::sin(0.5f * static_cast<float>(k)), y,
                                -80.0f + 4.0f * static_cast<float>(k)});
  for (uint32_t k = 0; k < 40; ++k) {
    const uint32_t a = 2 * k, b = a + 1, c = a + 2, d = a + 3;
    mesh->indices.insert(mesh->indices.end(), {a, c, b, b, c, d});
  }
  mesh->RecalculateBounds();
  return mesh;
}

struct Reference {
  float distance;
  Vector3 normal;  // unit, facing the ray's start
};

// Every triangle of `mesh` (placed at `offset`), nearest hit first.
std::optional<Reference> Exhaustive(const engine::Mesh& mesh, const Vector3& offset,
                                    const Vector3& origin, const Vector3& dir, float length) {
  std::optional<Reference> best;
  for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const Vector3 a = mesh.vertices[mesh.indices[t]] + offset;
    const Vector3 b = mesh.vertices[mesh.indices[t + 1]] + offset;
    const Vector3 c = mesh.vertices[mesh.indices[t + 2]] + offset;
    const Vector3 e1 = b - a, e2 = c - a;
    const Vector3 p = Vec3::Cross(dir, e2);
    const float det = Vec3::Dot(e1, p);
    if (std::abs(det) < 1e-9f) continue;
    const Vector3 s = origin - a;
    const float u = Vec3::Dot(s, p) / det;
    const Vector3 q = Vec3::Cross(s, e1);
    const float v = Vec3::Dot(dir, q) / det;
    const float d = Vec3::Dot(e2, q) / det;
    if (u < 0.0f || v < 0.0f || u + v > 1.0f || d <= 0.0f || d > length) continue;
    if (best && best->distance <= d) continue;
    Vector3 n = Vec3::Normalized(Vec3::Cross(e1, e2));
    if (Vec3::Dot(n, dir) > 0.0f) n = -n;
    best = Reference{d, n};
  }
  return best;
}

class MeshRayTest : public test::PhysicsTest {
 protected:
  void SetUp() override {
    test::PhysicsTest::SetUp();
    ground_ = RoughGround(60);
    wall_ = Wall();
    engine::GameObject* g = engine::GameObject::Create("Ground");
    g->transform()->SetPosition(groundAt_);
    auto* gc = g->AddComponent<engine::MeshCollider>();
    gc->mesh = ground_;
    gc->sectionSize = 16.0f;  // dozens of sections
    engine::GameObject* w = engine::GameObject::Create("Wall");
    w->AddComponent<engine::MeshCollider>()->mesh = wall_;
    Step();
  }

  // The nearest of the two meshes by exhaustive test.
  std::optional<Reference> Expected(const Vector3& origin, const Vector3& dir, float length) const {
    std::optional<Reference> g = Exhaustive(*ground_, groundAt_, origin, dir, length);
    std::optional<Reference> w = Exhaustive(*wall_, Vector3(0.0f), origin, dir, length);
    if (g && w) return g->distance <= w->distance ? g : w;
    return g ? g : w;
  }

  void Check(const Vector3& origin, const Vector3& dir, float length, const char* kind) {
    RaycastHit hit;
    const bool got = Physics::Raycast(origin, dir, hit, length);
    const std::optional<Reference> want = Expected(origin, dir, length);
    ASSERT_EQ(got, want.has_value())
        << kind << " from " << origin.x << "," << origin.y << "," << origin.z << " dir " << dir.x
        << "," << dir.y << "," << dir.z;
    if (!got) return;
    EXPECT_NEAR(hit.distance, want->distance, 1e-3f) << kind;
    EXPECT_NEAR(Vec3::Dot(hit.normal, want->normal), 1.0f, 1e-4f) << kind;
    const std::vector<RaycastHit> all = Physics::RaycastAll(origin, dir, length);
    ASSERT_FALSE(all.empty()) << kind;
    EXPECT_NEAR(all.front().distance, want->distance, 1e-3f) << kind;
  }

  std::shared_ptr<engine::Mesh> ground_, wall_;
  const Vector3 groundAt_{0.0f, 0.5f, 0.0f};
};

TEST_F(MeshRayTest, RaysFindTheNearestTriangleAsAnExhaustiveTestDoes) {
  std::mt19937 rng(7);
  auto uniform = [&](float lo, float hi) {
    return std::uniform_real_distribution<float>(lo, hi)(rng);
  };
  struct Kind {
    const char* name;
    float heightLo, heightHi;  // above the mean ground
    float dipLo, dipHi;        // direction's y before normalising
    float length;
  };
  const Kind kinds[] = {
      {"from above", 3.0f, 12.0f, -1.0f, -0.2f, 40.0f},
      {"grazing", 0.3f, 2.5f, -0.08f, 0.08f, 30.0f},  // the driver's sensor rays
      {"from below", -6.0f, -3.0f, 0.2f, 1.0f, 40.0f},
      {"long", 1.0f, 4.0f, -0.05f, 0.0f, 120.0f},
  };
  for (const Kind& k : kinds) {
    for (int i = 0; i < 150; ++i) {
      const Vector3 origin(uniform(-50.0f, 50.0f), uniform(k.heightLo, k.heightHi),
                           uniform(-50.0f, 50.0f));
      const Vector3 dir = Vec3::Normalized(
          Vector3(uniform(-1.0f, 1.0f), uniform(k.dipLo, k.dipHi), uniform(-1.0f, 1.0f)));
      Check(origin, dir, k.length, k.name);
    }
  }
}

TEST_F(MeshRayTest, AxisAlignedRaysAndRaysAlongTheWall) {
  // Zero direction components and rays running along the wall's face (off
  // the grid's lines: a ray through an edge meets two triangles at once).
  const struct {
    Vector3 origin, dir;
    float length;
  } cases[] = {
      {{3.3f, 10.0f, 7.1f}, {0.0f, -1.0f, 0.0f}, 30.0f},
      {{-40.0f, 1.0f, 5.3f}, {1.0f, 0.0f, 0.0f}, 100.0f},
      {{20.3f, 0.8f, -50.0f}, {0.0f, 0.0f, 1.0f}, 100.0f},
      {{-11.0f, 1.0f, -70.0f}, {0.0f, 0.0f, 1.0f}, 150.0f},
      {{-30.0f, 2.0f, 0.3f}, {1.0f, 0.0f, 0.0f}, 15.0f},  // meets the wall's back face
      {{0.0f, 20.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 5.0f},   // too short
  };
  for (const auto& c : cases) Check(c.origin, c.dir, c.length, "axis");
}

}  // namespace
