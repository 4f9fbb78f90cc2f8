// The world's ray queries through the grid of static triangles give the
// hits Bullet's own ray test gives, over a generated track: a road that
// climbs, falls and banks, with kerbs (small steep steps) and barrier walls
// on "Default", coarse terrain on "Ground" whose big triangles cover many
// cells, and a ramp placed turned and lifted (a section with a pose of its
// own). World rays must match Bullet's nearest hit bit for bit: the same
// section, triangle, fraction and normal. Wheel rays keep their own
// triangle test, so they must name the triangle Bullet names at the same
// distance (within rounding). Both hold after a section moves (it leaves
// the grid) and after the barriers change layer (the grid is built again).
#include <cmath>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/physics/wheel_ground.h"
#include "engine/physics/world_impl.h"
#include "tests/engine/physics/physics_fixture.h"

namespace {

using engine::Layers;
using engine::Vector3;
using engine::physics_detail::InfoOf;
using engine::physics_detail::WorldImpl;

constexpr float kRoadLength = 400.0f;
constexpr float kStep = 2.0f;  // m between road rows

// The road's centre height and banking at distance s along it (x runs
// across, z along, with a gentle bend).
float RoadY(float s) { return 8.0f * std::sin(s / 60.0f) + 0.3f * std::sin(s / 7.0f); }
float Bank(float s) { return 0.08f * std::sin(s / 45.0f); }
float RoadX(float s) { return 30.0f * std::sin(s / 90.0f); }
// A point of the cross-section at lateral offset `u`, `lift` above the
// banked surface.
Vector3 At(float s, float u, float lift = 0.0f) {
  return {RoadX(s) + u, RoadY(s) + Bank(s) * u + lift, s - kRoadLength * 0.5f};
}

std::shared_ptr<engine::Mesh> Strip(const std::vector<std::pair<float, float>>& profile) {
  // `profile`: (lateral offset, lift) pairs across the strip.
  auto mesh = std::make_shared<engine::Mesh>();
  const int rows = static_cast<int>(kRoadLength / kStep) + 1;
  const uint32_t across = static_cast<uint32_t>(profile.size());
  for (int r = 0; r < rows; ++r)
    for (const auto& [u, lift] : profile) mesh->vertices.push_back(At(kStep * r, u, lift));
  for (uint32_t r = 0; r + 1 < static_cast<uint32_t>(rows); ++r)
    for (uint32_t k = 0; k + 1 < across; ++k) {
      const uint32_t a = r * across + k, b = a + 1, c = a + across, d = c + 1;
      if ((r + k) % 2 == 0) {
        mesh->indices.insert(mesh->indices.end(), {a, c, d, a, d, b});
      } else {
        mesh->indices.insert(mesh->indices.end(), {a, c, b, b, c, d});
      }
    }
  mesh->RecalculateBounds();
  return mesh;
}

// Road with kerbs: 0.15 m steps up at the edges.
std::shared_ptr<engine::Mesh> Road() {
  return Strip({{-7.5f, 0.15f},
                {-7.0f, 0.15f},
                {-6.0f, 0.0f},
                {-3.0f, 0.0f},
                {0.0f, 0.0f},
                {3.0f, 0.0f},
                {6.0f, 0.0f},
                {7.0f, 0.15f},
                {7.5f, 0.15f}});
}
// Walls 2 m tall just past the kerbs; the two sides in one mesh.
std::shared_ptr<engine::Mesh> Barriers() {
  auto left = Strip({{-8.0f, -0.5f}, {-8.0f, 1.5f}});
  auto right = Strip({{8.0f, 1.5f}, {8.0f, -0.5f}});
  const uint32_t base = static_cast<uint32_t>(left->vertices.size());
  left->vertices.insert(left->vertices.end(), right->vertices.begin(), right->vertices.end());
  for (uint32_t i : right->indices) left->indices.push_back(base + i);
  left->RecalculateBounds();
  return left;
}
// Coarse rolling terrain under and around the road, 40 m cells.
std::shared_ptr<engine::Mesh> Terrain() {
  auto mesh = std::make_shared<engine::Mesh>();
  const int n = 12;
  for (int i = 0; i <= n; ++i)
    for (int j = 0; j <= n; ++j) {
      const float x = -240.0f + 40.0f * static_cast<float>(i);
      const float z = -240.0f + 40.0f * static_cast<float>(j);
      mesh->vertices.push_back(
          {x, RoadY(z + kRoadLength * 0.5f) - 1.0f + 3.0f * std::sin(0.05f * x), z});
    }
  for (uint32_t i = 0; i < static_cast<uint32_t>(n); ++i)
    for (uint32_t j = 0; j < static_cast<uint32_t>(n); ++j) {
      const uint32_t a = i * (n + 1) + j, b = a + 1, c = a + n + 1, d = c + 1;
      mesh->indices.insert(mesh->indices.end(), {a, b, d, a, d, c});
    }
  mesh->RecalculateBounds();
  return mesh;
}
// A wedge 10 m long, to be placed turned.
std::shared_ptr<engine::Mesh> Ramp() {
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->vertices = {{-3, 0, 0}, {3, 0, 0}, {-3, 0, 10}, {3, 0, 10}, {-3, 2, 10}, {3, 2, 10}};
  mesh->indices = {0, 2, 4, 1, 5, 3, 0, 4, 5, 0, 5, 1, 2, 3, 5, 2, 5, 4, 0, 1, 3, 0, 3, 2};
  mesh->RecalculateBounds();
  return mesh;
}

struct Hit {
  const btCollisionObject* object = nullptr;
  int triangle = -1;
  float fraction = 1.0f;
  btVector3 normal{0, 0, 0};
};

// The nearest hit of a world ray on the layers of `mask` (triggers left
// out), and with `all` every triangle hit along the ray.
struct Recorder final : btCollisionWorld::RayResultCallback {
  uint32_t mask;
  bool all;
  Hit nearest;
  std::vector<Hit> hits;
  Recorder(uint32_t m, bool every) : mask(m), all(every) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* info = InfoOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return info && !info->trigger && (info->layers.layers & mask) != 0;
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool) override {
    const Hit h{r.m_collisionObject, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1,
                r.m_hitFraction, r.m_hitNormalLocal};
    if (all) {
      hits.push_back(h);
      return m_closestHitFraction;
    }
    nearest = h;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    return r.m_hitFraction;
  }
};

class StaticGridTest : public test::PhysicsTest {
 protected:
  void SetUp() override {
    test::PhysicsTest::SetUp();
    auto add = [](const char* name, std::shared_ptr<engine::Mesh> mesh, int layer) {
      engine::GameObject* go = engine::GameObject::Create(name);
      go->SetLayer(layer);
      auto* c = go->AddComponent<engine::MeshCollider>();
      c->mesh = std::move(mesh);
      c->sectionSize = 64.0f;  // several sections each
      return go;
    };
    add("Road", Road(), Layers::Ground);
    barriers_ = add("Barriers", Barriers(), Layers::Default);
    add("Terrain", Terrain(), Layers::Ground);
    ramp_ = add("Ramp", Ramp(), Layers::Default);
    ramp_->transform()->SetPositionAndRotation(At(120.0f, 0.0f, -0.4f),
                                               engine::Quat::Euler(4.0f, 35.0f, 3.0f));
    Step();
    impl().rayIndex.Prepare(impl().world);
  }

  WorldImpl& impl() { return world().impl(); }

  // Bullet's own answer: the broadphase and each object's ray test.
  Recorder Reference(const btVector3& from, const btVector3& to, uint32_t mask, bool all) {
    Recorder r(mask, all);
    impl().world.rayTest(from, to, r);
    return r;
  }

  // Whether `got` is one of Bullet's hits at the nearest fraction (a ray
  // through an edge meets two triangles at once), with `tolerance` on the
  // fraction.
  static bool AmongNearest(const Recorder& every, const Hit& nearest, const Hit& got,
                           float tolerance) {
    for (const Hit& h : every.hits)
      if (h.object == got.object && h.triangle == got.triangle &&
          std::abs(h.fraction - nearest.fraction) <= tolerance)
        return true;
    return false;
  }

  // `fringe`: the ray meets a mesh's outer edge, where the grid may also
  // count hits that Bullet's own tree (quantized boxes) leaves out.
  void CheckWorldRay(const btVector3& from, const btVector3& to, uint32_t mask, const char* kind,
                     bool fringe = false) {
    Recorder got(mask, false);
    impl().rayIndex.Cast(impl().world, from, to, mask, got);
    const Recorder want = Reference(from, to, mask, false);
    const std::string where = std::string(kind) + " from " + std::to_string(from.x()) + "," +
                              std::to_string(from.y()) + "," + std::to_string(from.z()) + " to " +
                              std::to_string(to.x()) + "," + std::to_string(to.y()) + "," +
                              std::to_string(to.z()) + " mask " + std::to_string(mask);
    if (fringe && !want.nearest.object) return;
    ASSERT_EQ(got.nearest.object != nullptr, want.nearest.object != nullptr) << where;
    if (!want.nearest.object) return;
    ++hits_[kind];
    EXPECT_EQ(got.nearest.fraction, want.nearest.fraction) << where;
    if (got.nearest.object == want.nearest.object &&
        got.nearest.triangle == want.nearest.triangle) {
      EXPECT_EQ(got.nearest.normal.x(), want.nearest.normal.x()) << where;
      EXPECT_EQ(got.nearest.normal.y(), want.nearest.normal.y()) << where;
      EXPECT_EQ(got.nearest.normal.z(), want.nearest.normal.z()) << where;
    } else {
      const Recorder every = Reference(from, to, mask, true);
      EXPECT_TRUE(AmongNearest(every, want.nearest, got.nearest, 0.0f)) << where;
    }
  }

  void CheckWheelRay(const btVector3& from, const btVector3& dir, float length, int layer) {
    engine::physics_detail::BodyRecord none;
    engine::physics_detail::WheelRay ray;
    ray.from = from;
    ray.to = from + dir * length;
    ray.length = length;
    ray.layer = layer;
    ray.touches = engine::layer_matrix::Row(layer);
    CastWheelRays(impl(), none, &ray, 1);
    uint32_t sees = ray.touches;
    if (layer == Layers::IgnoreCollision) sees |= Layers::Mask(Layers::Default);
    const Recorder want = Reference(ray.from, ray.to, sees, false);
    const std::string where = "wheel from " + std::to_string(from.x()) + "," +
                              std::to_string(from.y()) + "," + std::to_string(from.z());
    ASSERT_EQ(ray.hit, want.nearest.object != nullptr) << where;
    if (!ray.hit) return;
    ++hits_["wheel"];
    EXPECT_NEAR(ray.distance, want.nearest.fraction * length, 1e-4f) << where;
    const btVector3 point = ray.from + dir * (want.nearest.fraction * length);
    EXPECT_LT((ray.point - point).length(), 1e-4f) << where;
    if (ray.object == want.nearest.object) {
      EXPECT_GT(ray.normal.dot(want.nearest.normal), 1.0f - 1e-5f) << where;
    } else {
      // A tie between two objects: the wheel's must be hit as near.
      const Recorder every = Reference(ray.from, ray.to, sees, true);
      bool found = false;
      for (const Hit& h : every.hits)
        found |= h.object == ray.object && std::abs(h.fraction * length - ray.distance) <= 1e-4f;
      EXPECT_TRUE(found) << where;
    }
    EXPECT_EQ(ray.collider, InfoOf(ray.object)->collider) << where;
  }

  // Random rays of both kinds over the whole road.
  void CheckManyRays(uint32_t seed) {
    std::mt19937 rng(seed);
    auto uniform = [&](float lo, float hi) {
      return std::uniform_real_distribution<float>(lo, hi)(rng);
    };
    const uint32_t masks[] = {Layers::AllLayers, ~Layers::Mask(Layers::Ground),
                              Layers::Mask(Layers::Ground)};
    for (int i = 0; i < 1500; ++i) {
      const float s = uniform(0.0f, kRoadLength);
      // Wheels: near-vertical, from just above the road, kerbs and the
      // barriers' feet, down through the surface or short of it.
      const Vector3 top = At(s, uniform(-9.5f, 9.5f), uniform(0.2f, 1.0f));
      const btVector3 down =
          btVector3(uniform(-0.2f, 0.2f), -1.0f, uniform(-0.2f, 0.2f)).normalized();
      CheckWheelRay(btVector3(top.x, top.y, top.z), down, uniform(0.4f, 1.4f),
                    i % 3 == 0 ? Layers::IgnoreCollision : Layers::Default);
      // Obstacles: nearly level, 20 m or 3 m, any heading.
      const Vector3 o = At(s, uniform(-7.0f, 7.0f), uniform(0.3f, 1.2f));
      const float yaw = uniform(-3.2f, 3.2f), pitch = uniform(-0.06f, 0.06f);
      const btVector3 dir(std::sin(yaw) * std::cos(pitch), std::sin(pitch),
                          std::cos(yaw) * std::cos(pitch));
      const btVector3 from(o.x, o.y, o.z);
      const float length = i % 3 == 2 ? 3.0f : 20.0f;
      CheckWorldRay(from, from + dir * length, masks[i % 3], "obstacle");
      // Anything: long rays from high above or below, at any angle.
      const btVector3 far(uniform(-250.0f, 250.0f), uniform(-20.0f, 30.0f),
                          uniform(-250.0f, 250.0f));
      const btVector3 any = btVector3(uniform(-1, 1), uniform(-1, 1), uniform(-1, 1));
      if (any.length2() > 1e-4f)
        CheckWorldRay(far, far + any.normalized() * uniform(5.0f, 300.0f), masks[(i / 3) % 3],
                      "any");
    }
  }

  // Every static mesh triangle the ray hits, each tested in its section's
  // own space as the grid tests it, with nothing left out. `hit` returns the
  // fraction of the ray the triangles after it are tested within.
  template <typename OnHit>
  void EachTriangleHit(const btVector3& from, const btVector3& to, uint32_t mask, OnHit hit) {
    float reach = 1.0f;
    for (const auto& c : impl().colliders)
      for (const auto& section : c->sections) {
        if (!(section->info.layers.layers & mask)) continue;
        const btTransform toLocal = section->object->getWorldTransform().inverse();
        const btVector3 a = toLocal * from, b = toLocal * to;
        const auto& v = section->vertices;
        for (size_t t = 0; t < section->indices.size() / 3; ++t) {
          btVector3 p[3];
          for (int k = 0; k < 3; ++k) {
            const size_t i =
                static_cast<size_t>(section->indices[3 * t + static_cast<size_t>(k)]) * 3;
            p[k] = btVector3(v[i], v[i + 1], v[i + 2]);
          }
          float fraction;
          btVector3 normal;
          if (engine::physics_detail::BulletRayHitsTriangle(a, b, p[0], p[1], p[2], 0, reach,
                                                            fraction, normal))
            reach = hit(section->object.get(), static_cast<int>(t), fraction, normal);
        }
      }
  }

  // The nearest hit of every static mesh triangle.
  Hit Exhaustive(const btVector3& from, const btVector3& to, uint32_t mask) {
    Hit best;
    EachTriangleHit(from, to, mask,
                    [&](const btCollisionObject* object, int triangle, float fraction,
                        const btVector3& normal) {
                      best = {object, triangle, fraction, normal};
                      return fraction;  // only nearer hits from here on
                    });
    return best;
  }

  // Rays onto points a few millimetres past the terrain's outer edges,
  // which Bullet's edge tolerance (a ten-thousandth of a 40 m triangle)
  // still counts as hits of the outer triangles: the grid must list them in
  // the cells just outside too. Bullet's own tree drops some of them (its
  // boxes are not grown), so the reference here is every triangle.
  void CheckPastTheEdges() {
    int hits = 0;
    for (int k = 0; k < 40; ++k) {
      const float along = -231.3f + 11.5f * static_cast<float>(k);
      for (float out : {0.001f, 0.003f}) {
        const float edge = 240.0f + out;
        const Vector3 points[] = {
            {-edge, 0, along}, {edge, 0, along}, {along, 0, -edge}, {along, 0, edge}};
        for (const Vector3& p : points) {
          const btVector3 top(p.x, 40.0f, p.z);
          for (const btVector3& to :
               {top - btVector3(0, 80, 0), top + btVector3(p.x * 0.001f, -1.0f, 0.3f) * 80.0f}) {
            const uint32_t mask = Layers::Mask(Layers::Ground);
            Recorder got(mask, false);
            impl().rayIndex.Cast(impl().world, top, to, mask, got);
            const Hit want = Exhaustive(top, to, mask);
            ASSERT_EQ(got.nearest.object, want.object) << p.x << "," << p.z;
            if (!want.object) continue;
            ++hits;
            EXPECT_EQ(got.nearest.triangle, want.triangle) << p.x << "," << p.z;
            EXPECT_EQ(got.nearest.fraction, want.fraction) << p.x << "," << p.z;
          }
        }
      }
    }
    EXPECT_GT(hits, 200);
  }

  // A driver's fan from `from`: six nearly level rays about `yaw`, 20 m at
  // +-7 and +-25 degrees, 3 m at +-90; ray 0 may instead be aimed at
  // `target` (a vertex or a point of an edge), just past it.
  struct Fan {
    btVector3 from;
    btVector3 to[6];
  };
  static Fan MakeFan(const btVector3& from, float yaw, float pitch, const btVector3* target) {
    constexpr float kAngles[6] = {7.0f, -7.0f, 25.0f, -25.0f, 90.0f, -90.0f};
    constexpr float kLengths[6] = {20.0f, 20.0f, 20.0f, 20.0f, 3.0f, 3.0f};
    Fan fan{from, {}};
    for (int i = 0; i < 6; ++i) {
      const float a = yaw + kAngles[i] * 3.14159265f / 180.0f;
      const btVector3 dir(std::sin(a) * std::cos(pitch), std::sin(pitch),
                          std::cos(a) * std::cos(pitch));
      fan.to[i] = from + dir * kLengths[i];
    }
    if (target) fan.to[0] = from + (*target - from) * 1.25f;
    return fan;
  }

  // Every static mesh triangle the ray hits, with its fraction.
  std::map<std::pair<const btCollisionObject*, int>, float> EveryHit(const btVector3& from,
                                                                     const btVector3& to,
                                                                     uint32_t mask) {
    std::map<std::pair<const btCollisionObject*, int>, float> hits;
    EachTriangleHit(
        from, to, mask,
        [&](const btCollisionObject* object, int triangle, float fraction, const btVector3&) {
          hits[{object, triangle}] = fraction;
          return 1.0f;  // the whole ray, every triangle
        });
    return hits;
  }

  // Each ray of a driver's fan: the grid reports every triangle the ray
  // hits (none dropped by a box test, even at a corner or an edge). Returns
  // the rays whose nearest fraction two triangles share.
  int CheckFan(const Fan& fan, uint32_t mask) {
    int ties = 0;
    for (int i = 0; i < 6; ++i) {
      Recorder single(mask, false), every(mask, true);
      impl().rayIndex.Cast(impl().world, fan.from, fan.to[i], mask, single);
      const Hit& got = single.nearest;
      const std::string where = "ray " + std::to_string(i) + " of a fan from " +
                                std::to_string(fan.from.x()) + "," + std::to_string(fan.from.y()) +
                                "," + std::to_string(fan.from.z()) + " mask " +
                                std::to_string(mask);
      impl().rayIndex.grid().Cast(fan.from, fan.to[i], mask, every);
      std::map<std::pair<const btCollisionObject*, int>, float> seen;
      for (const Hit& h : every.hits) seen[{h.object, h.triangle}] = h.fraction;
      EXPECT_EQ(seen, EveryHit(fan.from, fan.to[i], mask)) << where;
      if (!got.object) continue;
      ++hits_["fan"];
      int atNearest = 0;
      for (const Hit& h : every.hits) atNearest += h.fraction == got.fraction;
      ties += atNearest > 1;
    }
    return ties;
  }

  // Points of the road's and the barriers' triangles: their corners and
  // points along their edges, in the world.
  std::vector<btVector3> EdgePoints(std::mt19937& rng) {
    std::vector<btVector3> points;
    for (const auto& c : impl().colliders) {
      const engine::GameObject* owner = c->owner;
      if (owner != barriers_ && owner->name() != "Road") continue;
      for (const auto& section : c->sections) {
        const btTransform& world = section->object->getWorldTransform();
        const auto& v = section->vertices;
        const auto& idx = section->indices;
        for (size_t t = 0; t < idx.size() / 3; t += 7) {
          btVector3 p[3];
          for (int k = 0; k < 3; ++k) {
            const size_t i = static_cast<size_t>(idx[3 * t + static_cast<size_t>(k)]) * 3;
            p[k] = world * btVector3(v[i], v[i + 1], v[i + 2]);
          }
          const float along = std::uniform_real_distribution<float>(0.0f, 1.0f)(rng);
          points.push_back(p[t % 3]);
          points.push_back(p[0].lerp(p[1], 0.5f));
          points.push_back(p[1].lerp(p[2], along));
        }
      }
    }
    return points;
  }

  engine::GameObject* barriers_ = nullptr;
  engine::GameObject* ramp_ = nullptr;
  std::map<std::string, int> hits_;  // rays of each kind that met something
};

TEST_F(StaticGridTest, RaysHitWhatBulletsRayTestHits) {
  ASSERT_FALSE(impl().rayIndex.grid().empty());
  CheckManyRays(3);
  CheckPastTheEdges();
  // Enough rays of each kind met something for the comparison to mean
  // something.
  EXPECT_GT(hits_["wheel"], 1000);
  EXPECT_GT(hits_["obstacle"], 150);
  EXPECT_GT(hits_["any"], 300);
}

TEST_F(StaticGridTest, AMovedSectionAndALayerChangeAreSeen) {
  // The ramp moves across the road: its old place is empty, the new one
  // is hit.
  const Vector3 moved = At(200.0f, 2.0f, -0.3f);
  ramp_->transform()->SetPositionAndRotation(moved, engine::Quat::Euler(0.0f, -20.0f, 0.0f));
  Step();
  const btVector3 over(moved.x, moved.y + 5.0f, moved.z + 6.0f);
  Recorder got(Layers::Mask(Layers::Default), false);
  impl().rayIndex.Cast(impl().world, over, over - btVector3(0, 10, 0), got.mask, got);
  ASSERT_NE(got.nearest.object, nullptr);
  EXPECT_EQ(InfoOf(got.nearest.object)->collider->owner, ramp_);
  CheckManyRays(5);
  // The barriers go to another layer: rays without "Default" pass them.
  barriers_->SetLayer(Layers::Water);
  Step();
  CheckManyRays(7);
}

}  // namespace

namespace {

// A driver's fan of obstacle rays: each ray hits what it hits alone, and
// the triangles' own box test drops no hit, down to rays aimed at the
// corners and edges of the road's and the barriers' triangles (where
// Bullet's edge tolerance counts hits just outside a triangle, and two
// triangles may be hit at once).
TEST_F(StaticGridTest, AFanOfRaysMissesNoTriangleAtCornersAndEdges) {
  std::mt19937 rng(11);
  auto uniform = [&](float lo, float hi) {
    return std::uniform_real_distribution<float>(lo, hi)(rng);
  };
  const uint32_t masks[] = {Layers::AllLayers, ~Layers::Mask(Layers::Ground),
                            Layers::Mask(Layers::Ground)};
  for (int i = 0; i < 1500; ++i) {
    const Vector3 o = At(uniform(0.0f, kRoadLength), uniform(-7.5f, 7.5f), uniform(0.2f, 1.2f));
    CheckFan(
        MakeFan(btVector3(o.x, o.y, o.z), uniform(-3.2f, 3.2f), uniform(-0.08f, 0.08f), nullptr),
        masks[i % 3]);
  }
  int ties = 0;
  const std::vector<btVector3> points = EdgePoints(rng);
  ASSERT_GT(points.size(), 500u);
  for (size_t k = 0; k < points.size(); k += 2) {
    const btVector3& target = points[k];
    const float yaw = uniform(-3.2f, 3.2f);
    const float reach = uniform(1.5f, 15.0f);
    const btVector3 from = target - btVector3(std::sin(yaw), 0.0f, std::cos(yaw)) * reach +
                           btVector3(0.0f, uniform(-0.3f, 1.0f), 0.0f);
    const btVector3 aim = target - from;
    ties += CheckFan(MakeFan(from, std::atan2(aim.x(), aim.z()), 0.0f, &target), masks[k % 2]);
  }
  EXPECT_GT(hits_["fan"], 3000);
  // Enough rays met two triangles at once for the corners and edges to
  // have been reached.
  EXPECT_GT(ties, 50);
}

// The grid is sized to its world: a small world keeps the fine cells, a
// large one (4 km of terrain under a short strip of road) grows its cells
// so their count stays bounded, and either way every triangle a ray meets
// is still found where it lies.
TEST(StaticGridSize, CellsGrowWithTheWorldAndRaysStillFindTheirTriangles) {
  using engine::physics_detail::ObjectInfo;
  using engine::physics_detail::StaticGrid;
  // A callback that takes every object and keeps the nearest hit.
  struct Nearest final : btCollisionWorld::RayResultCallback {
    int triangle = -1;
    bool needsCollision(btBroadphaseProxy*) const override { return true; }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool) override {
      if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
      triangle = r.m_localShapeInfo->m_triangleIndex;
      m_closestHitFraction = r.m_hitFraction;
      return m_closestHitFraction;
    }
  };
  struct Case {
    const char* name;
    float terrain;  // half size of the square terrain under the road (m)
    bool fineCells;
  };
  const Case cases[] = {{"small world", 20.0f, true}, {"large world", 2000.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Terrain: two triangles at y = 0. Road: a strip of 1 m squares at
    // y = 0.5, x from -2 to 2, z from -10 to 10.
    std::vector<float> v = {-c.terrain, 0, -c.terrain, c.terrain,  0, -c.terrain,
                            c.terrain,  0, c.terrain,  -c.terrain, 0, c.terrain};
    std::vector<int> idx = {0, 2, 1, 0, 3, 2};
    for (int z = -10; z < 10; ++z)
      for (int x = -2; x < 2; ++x) {
        const int base = static_cast<int>(v.size() / 3);
        for (const auto& [dx, dz] : {std::pair{0, 0}, {1, 0}, {1, 1}, {0, 1}}) {
          v.push_back(static_cast<float>(x + dx));
          v.push_back(0.5f);
          v.push_back(static_cast<float>(z + dz));
        }
        for (int k : {0, 2, 1, 0, 3, 2}) idx.push_back(base + k);
      }
    btCollisionObject object;
    ObjectInfo info;
    info.layers.layers = 1u;
    StaticGrid grid;
    grid.Add(&object, &info, v, idx);
    grid.Build();
    EXPECT_LE(grid.cellCount(), size_t{1} << 17);
    if (c.fineCells) {
      EXPECT_GE(grid.cellCount(), size_t{400});  // 2 m cells over 40 m
    }
    // Straight down onto the road, and onto the terrain beside it.
    struct Ray {
      btVector3 from, to;
      int triangle;  // expected; the road's squares are two triangles each from index 2
    };
    const int roadSquare = ((3 - -10) * 4 + (0 - -2)) * 2 + 2;  // x in [0, 1), z in [3, 4)
    const Ray rays[] = {{{0.25f, 5, 3.75f}, {0.25f, -5, 3.75f}, roadSquare},
                        {{0.75f, 5, 3.25f}, {0.75f, -5, 3.25f}, roadSquare + 1},
                        {{10.0f, 5, -15.0f}, {10.0f, -5, -15.0f}, 0}};
    for (const Ray& r : rays) {
      Nearest hit;
      grid.Cast(r.from, r.to, 1u, hit);
      EXPECT_NE(hit.triangle, -1);
      // Which of the square's two triangles depends on the winding; the
      // square (and the terrain) must be right.
      if (r.triangle == 0) {
        EXPECT_LE(hit.triangle, 1);
      } else {
        EXPECT_EQ(hit.triangle / 2, r.triangle / 2);
      }
    }
  }
}

}  // namespace
