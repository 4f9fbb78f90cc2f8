// Car bodies against the track through the module's compound-mesh pair,
// beside the same pair fed by Bullet's own mesh query: one run takes each
// step's triangles from the triangles the pair keeps near a body, the other
// from Bullet's walk of the section's tree, and every step both must list
// the same manifolds in the same order, point for point (normal, depth,
// positions, parts, triangle, age). The track has bumps, banking, kerb
// steps and walls, split into small sections, so the bodies cross section
// borders; some cars are driven and thrown about freely, others are placed
// each step along the road at speed (jumps and a turn back included),
// skimming the surface through contact distance. A triangle dropped or
// added, or kept in another order, shows as a difference.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/physics/compound_mesh_contacts.h"
#include "engine/physics/world_impl.h"
#include "engine/scene/game_object.h"
#include "tests/engine/physics/physics_fixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;
namespace Quat = engine::Quat;

constexpr float kLength = 240.0f;  // m of road along z, from z = 0
constexpr float kHalfWidth = 7.0f;
constexpr float kRow = 2.0f;  // m between rows of the road's grid

// The road surface at (x, z): a long climb and dip, short bumps, banking.
float RoadY(float x, float z) {
  return 3.0f * std::sin(z / 40.0f) + 0.12f * std::sin(z / 3.1f) * std::cos(x / 2.3f) +
         0.06f * x * std::sin(z / 55.0f);
}

std::shared_ptr<engine::Mesh> Track() {
  auto mesh = std::make_shared<engine::Mesh>();
  auto quad = [&](Vector3 a, Vector3 b, Vector3 c, Vector3 d, bool flip) {
    const uint32_t i = static_cast<uint32_t>(mesh->vertices.size());
    mesh->vertices.insert(mesh->vertices.end(), {a, b, c, d});
    if (flip)
      mesh->indices.insert(mesh->indices.end(), {i, i + 1, i + 3, i + 1, i + 2, i + 3});
    else
      mesh->indices.insert(mesh->indices.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
  };
  const int rows = static_cast<int>(kLength / kRow);
  // Across: the road in 2 m strips, a kerb step 12 cm up on either side.
  const float across[] = {-kHalfWidth, -5.0f, -3.0f, -1.0f, 1.0f, 3.0f, 5.0f, kHalfWidth};
  for (int r = 0; r < rows; ++r) {
    const float z0 = kRow * static_cast<float>(r), z1 = z0 + kRow;
    for (size_t k = 0; k + 1 < std::size(across); ++k) {
      const float x0 = across[k], x1 = across[k + 1];
      const float lift = (k == 0 || k + 2 == std::size(across)) ? 0.12f : 0.0f;
      quad({x0, RoadY(x0, z0) + lift, z0}, {x0, RoadY(x0, z1) + lift, z1},
           {x1, RoadY(x1, z1) + lift, z1}, {x1, RoadY(x1, z0) + lift, z0}, (r + k) % 2 == 0);
    }
    // Walls 1.5 m high at either edge, facing in.
    for (float x : {-kHalfWidth, kHalfWidth}) {
      const Vector3 a{x, RoadY(x, z0) - 0.2f, z0}, b{x, RoadY(x, z1) - 0.2f, z1};
      const Vector3 up{0.0f, 1.7f, 0.0f};
      if (x < 0)
        quad(a, b, b + up, a + up, false);
      else
        quad(a, a + up, b + up, b, false);
    }
  }
  mesh->RecalculateBounds();
  return mesh;
}

// What the world's manifolds held after a step, one line per point.
using StepRecord = std::vector<std::string>;

std::string Hex(float f) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%a", static_cast<double>(f));
  return buf;
}
std::string Hex(const btVector3& v) { return Hex(v.x()) + "," + Hex(v.y()) + "," + Hex(v.z()); }

class CompoundMeshContactsTest : public test::PhysicsTest {
 protected:
  void TearDown() override {
    engine::physics_detail::UseBulletMeshQuery(false);
    test::PhysicsTest::TearDown();
  }

  // A body of box parts shaped like a car; with `ball`, a sphere part too
  // (any part but a box meets the triangles through Bullet's convex test).
  GameObject* Car(const Vector3& at, const Vector3& euler, bool ball = false) {
    GameObject* root = GameObject::Create("Car");
    root->transform()->SetPosition(at);
    root->transform()->SetRotation(Quat::Euler(euler));
    root->AddComponent<engine::Rigidbody>()->mass = 700.0f;
    const struct {
      Vector3 at, size;
    } parts[] = {
        {{0.0f, 0.0f, 0.0f}, {1.6f, 0.4f, 3.2f}},     // chassis
        {{0.0f, -0.05f, 2.1f}, {0.7f, 0.3f, 1.0f}},   // nose
        {{0.0f, 0.1f, -1.9f}, {0.9f, 0.5f, 0.6f}},    // tail
        {{0.0f, -0.15f, 2.75f}, {1.9f, 0.08f, 0.4f}},  // front wing
        {{0.0f, 0.75f, -2.0f}, {1.7f, 0.1f, 0.5f}},   // rear wing
    };
    for (const auto& p : parts) {
      GameObject* part = GameObject::Create("Part");
      part->transform()->SetParent(root->transform(), false);
      part->transform()->SetLocalPosition(p.at);
      part->AddComponent<engine::BoxCollider>()->size = p.size;
    }
    if (ball) {
      GameObject* part = GameObject::Create("Ball");
      part->transform()->SetParent(root->transform(), false);
      part->transform()->SetLocalPosition({0.0f, -0.1f, -0.8f});
      part->AddComponent<engine::SphereCollider>()->radius = 0.35f;
    }
    return root;
  }

  // The placed bodies' poses at step `s`: along the road at about 60 m/s
  // (each its own line, height and roll), skimming the surface; one jumps
  // ahead every so often, one turns back halfway.
  static void Placed(int body, int s, Vector3& at, Vector3& euler) {
    const float t = static_cast<float>(s);
    float z = 10.0f + 1.2f * t + 7.0f * static_cast<float>(body);
    if (body == 1) z += 25.0f * static_cast<float>(s / 60);
    if (body == 2 && s > 150) z = 10.0f + 1.2f * 300.0f - 1.2f * t;
    z = std::fmod(z, kLength - 20.0f) + 10.0f;
    const float x = -4.5f + 3.0f * static_cast<float>(body) + 1.5f * std::sin(t / 17.0f);
    // The chassis' bottom from 25 cm above the road down to 5 cm into it.
    const float clear = 0.1f + 0.15f * std::sin(t / 9.0f + static_cast<float>(body));
    at = {x, RoadY(x, z) + 0.2f + clear, z};
    euler = {4.0f * std::sin(t / 13.0f), 90.0f * static_cast<float>(body == 2 && s > 150) * 2.0f +
                                             10.0f * std::sin(t / 31.0f),
             6.0f * std::sin(t / 7.0f + static_cast<float>(body))};
  }

  std::vector<StepRecord> Run(bool bulletQuery, int steps) {
    engine::physics_detail::UseBulletMeshQuery(bulletQuery);
    engine::FrameLoop::Reset();
    EXPECT_TRUE(engine::SceneManager::LoadSceneNow("PhysicsTest"));
    GameObject* track = GameObject::Create("Track");
    track->SetLayer(engine::Layers::Ground);
    auto* collider = track->AddComponent<engine::MeshCollider>();
    collider->sectionSize = 30.0f;
    collider->mesh = Track();

    // Driven: fast along the road, into the walls, tumbling.
    struct Driven {
      Vector3 at, euler, velocity, spin;
      bool ball;
    };
    const Driven driven[] = {
        {{-2.0f, RoadY(-2.0f, 15.0f) + 0.5f, 15.0f}, {0, 0, 0}, {0, 0, 45.0f}, {0, 0, 0}, false},
        {{2.0f, RoadY(2.0f, 30.0f) + 0.6f, 30.0f}, {0, 20.0f, 0}, {9.0f, 0, 30.0f}, {0, 0, 0}, true},
        {{0.0f, RoadY(0.0f, 60.0f) + 2.5f, 60.0f}, {30.0f, 40.0f, 70.0f}, {-3.0f, 2.0f, 25.0f},
         {2.0f, 1.0f, 4.0f}, false},
        {{-4.0f, RoadY(-4.0f, 90.0f) + 0.5f, 90.0f}, {0, -60.0f, 0}, {-12.0f, 0, 8.0f}, {0, 0, 0},
         false},
    };
    for (const Driven& d : driven) {
      GameObject* car = Car(d.at, d.euler, d.ball);
      auto* body = car->GetComponent<engine::Rigidbody>();
      body->SetVelocity(d.velocity);
      body->SetAngularVelocity(d.spin);
    }
    std::vector<engine::Rigidbody*> placed;
    for (int b = 0; b < 3; ++b) placed.push_back(Car({0, 0, 0}, {0, 0, 0}, b == 0)->GetComponent<engine::Rigidbody>());

    auto& impl = world().impl();
    std::vector<StepRecord> out;
    for (int s = 0; s < steps; ++s) {
      for (int b = 0; b < static_cast<int>(placed.size()); ++b) {
        Vector3 at, euler;
        Placed(b, s, at, euler);
        placed[static_cast<size_t>(b)]->SetPosition(at);
        placed[static_cast<size_t>(b)]->SetRotation(Quat::Euler(euler));
        placed[static_cast<size_t>(b)]->SetVelocity({0.0f, 0.0f, 60.0f});
        placed[static_cast<size_t>(b)]->SetAngularVelocity({0.0f, 0.0f, 0.0f});
      }
      Step();
      const btCollisionObjectArray& objects = impl.world.getCollisionObjectArray();
      StepRecord record;
      for (int m = 0; m < impl.dispatcher.getNumManifolds(); ++m) {
        const btPersistentManifold* manifold = impl.dispatcher.getManifoldByIndexInternal(m);
        const std::string pair = std::to_string(objects.findLinearSearch(
                                     const_cast<btCollisionObject*>(manifold->getBody0()))) +
                                 "-" +
                                 std::to_string(objects.findLinearSearch(
                                     const_cast<btCollisionObject*>(manifold->getBody1())));
        record.push_back("manifold " + pair + " threshold " +
                         Hex(manifold->getContactBreakingThreshold()));
        for (int k = 0; k < manifold->getNumContacts(); ++k) {
          const btManifoldPoint& p = manifold->getContactPoint(k);
          record.push_back(" n " + Hex(p.m_normalWorldOnB) + " d " + Hex(p.getDistance()) + " a " +
                           Hex(p.getPositionWorldOnA()) + " b " + Hex(p.getPositionWorldOnB()) +
                           " parts " + std::to_string(p.m_partId0) + "/" +
                           std::to_string(p.m_index0) + " " + std::to_string(p.m_partId1) + "/" +
                           std::to_string(p.m_index1) + " age " +
                           std::to_string(p.getLifeTime()));
        }
      }
      out.push_back(std::move(record));
    }
    return out;
  }
};

TEST_F(CompoundMeshContactsTest, KeptTrianglesGiveTheManifoldsOfBulletsMeshQuery) {
  constexpr int kSteps = 600;  // 7 bodies: 4,200 body poses
  const std::vector<StepRecord> want = Run(true, kSteps);
  const std::vector<StepRecord> got = Run(false, kSteps);
  ASSERT_EQ(got.size(), want.size());
  size_t points = 0;
  for (size_t s = 0; s < want.size(); ++s) {
    for (const std::string& line : want[s]) points += line[0] == ' ';
    if (got[s] == want[s]) continue;
    std::string diff;
    for (size_t i = 0; i < std::max(got[s].size(), want[s].size()); ++i) {
      const std::string g = i < got[s].size() ? got[s][i] : "(none)";
      const std::string w = i < want[s].size() ? want[s][i] : "(none)";
      if (g != w) diff += "\n  want " + w + "\n  got  " + g;
    }
    FAIL() << "step " << s << diff;
  }
  // The run must have touched the track a good deal to show anything.
  EXPECT_GT(points, 4000u);
}

}  // namespace
