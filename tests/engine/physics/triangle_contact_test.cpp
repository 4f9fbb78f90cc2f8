// Boxes against track-like triangles: tilted boxes dropped on a banked,
// creased floor come to rest on it, and boxes thrown at a wall of facets
// meeting at angles stop at it. Box-triangle pairs further apart than
// contact distance skip Bullet's general test; a pair turned away wrongly
// would let a box sink into the floor or through the wall.
#include <cmath>

#include "engine/scene/game_object.h"
#include "tests/engine/physics/physics_fixture.h"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
namespace Quat = engine::Quat;

// Floor height at x: banked at 12° one side of a crease at x = 0, flat on
// the other, the way a road's halves meet.
float FloorY(float x) { return x > 0.0f ? x * std::tan(12.0f * 3.14159265f / 180.0f) : 0.0f; }

// A floor of 1.5 m strips across x in [-12, 12], z in [-30, 30], and a wall
// at x = -10 made of 3 m facets that zig-zag by 0.5 m.
std::shared_ptr<engine::Mesh> Track() {
  auto mesh = std::make_shared<engine::Mesh>();
  auto add = [&](Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
    const uint32_t i = static_cast<uint32_t>(mesh->vertices.size());
    mesh->vertices.insert(mesh->vertices.end(), {a, b, c, d});
    mesh->indices.insert(mesh->indices.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
  };
  for (int i = 0; i < 16; ++i) {
    const float x0 = -12.0f + 1.5f * static_cast<float>(i), x1 = x0 + 1.5f;
    for (int j = 0; j < 20; ++j) {
      const float z0 = -30.0f + 3.0f * static_cast<float>(j), z1 = z0 + 3.0f;
      add({x0, FloorY(x0), z0}, {x0, FloorY(x0), z1}, {x1, FloorY(x1), z1}, {x1, FloorY(x1), z0});
    }
  }
  for (int j = 0; j < 20; ++j) {
    const float z0 = -30.0f + 3.0f * static_cast<float>(j), z1 = z0 + 3.0f;
    const float x0 = -10.0f + (j % 2 ? 0.5f : 0.0f), x1 = -10.0f + (j % 2 ? 0.0f : 0.5f);
    add({x0, 0.0f, z0}, {x0, 3.0f, z0}, {x1, 3.0f, z1}, {x1, 0.0f, z1});
  }
  mesh->RecalculateBounds();
  return mesh;
}

// Counts the contacts that reach its object.
class Touches final : public engine::Behaviour {
  ENGINE_COMPONENT(Touches)
 public:
  int enter = 0;
  void OnCollisionEnter(const engine::Collision&) override { ++enter; }
};

class TriangleContactTest : public test::PhysicsTest {
 protected:
  void SetUp() override {
    test::PhysicsTest::SetUp();
    GameObject* track = GameObject::Create("Track");
    track->SetLayer(engine::Layers::Ground);
    track->AddComponent<engine::MeshCollider>()->mesh = Track();
  }
  GameObject* Dropped(const Vector3& at, const Vector3& euler, const Vector3& size) {
    GameObject* box = Box(at, size, 50.0f);
    box->transform()->SetRotation(Quat::Euler(euler));
    return box;
  }
  // A body of boxes shaped like a car (chassis, nose, tail, wings), each
  // part with a Touches counter; parts listed by name.
  struct Car {
    GameObject* root;
    std::vector<GameObject*> parts;
    GameObject* Part(const char* name) const {
      for (GameObject* p : parts)
        if (p->name() == name) return p;
      return nullptr;
    }
  };
  Car CarAt(const Vector3& at, const Vector3& euler) {
    Car car{GameObject::Create("Car"), {}};
    car.root->transform()->SetPosition(at);
    car.root->transform()->SetRotation(Quat::Euler(euler));
    car.root->AddComponent<engine::Rigidbody>()->mass = 600.0f;
    const struct {
      const char* name;
      Vector3 at, size;
    } parts[] = {
        {"Chassis", {0.0f, 0.0f, 0.0f}, {1.6f, 0.4f, 3.2f}},
        {"Nose", {0.0f, -0.05f, 2.1f}, {0.7f, 0.3f, 1.0f}},
        {"Tail", {0.0f, 0.1f, -1.9f}, {0.9f, 0.5f, 0.6f}},
        {"FrontWing", {0.0f, -0.15f, 2.75f}, {1.9f, 0.08f, 0.4f}},
        {"RearWing", {0.0f, 0.75f, -2.0f}, {1.7f, 0.1f, 0.5f}},
    };
    for (const auto& p : parts) {
      GameObject* part = GameObject::Create(p.name);
      part->transform()->SetParent(car.root->transform(), false);
      part->transform()->SetLocalPosition(p.at);
      part->AddComponent<engine::BoxCollider>()->size = p.size;
      part->AddComponent<Touches>();
      car.parts.push_back(part);
    }
    return car;
  }
  // How far the box's lowest corner is below the floor under it.
  static float Sink(GameObject* box) {
    const engine::Transform* t = box->transform();
    const Vector3 half = box->GetComponent<engine::BoxCollider>()->size * 0.5f;
    float worst = -1e9f;
    for (int k = 0; k < 8; ++k) {
      const Vector3 local((k & 1 ? 1.0f : -1.0f) * half.x, (k & 2 ? 1.0f : -1.0f) * half.y,
                          (k & 4 ? 1.0f : -1.0f) * half.z);
      const Vector3 p = t->TransformPoint(local);
      worst = std::max(worst, FloorY(p.x) - p.y);
    }
    return worst;
  }
};

TEST_F(TriangleContactTest, TiltedBoxesComeToRestOnTheFloor) {
  const struct {
    Vector3 at, euler, size;
  } cases[] = {
      {{-4.0f, 1.5f, -10.0f}, {0.0f, 0.0f, 0.0f}, {1.0f, 0.4f, 2.0f}},    // flat side
      {{-4.0f, 1.5f, -4.0f}, {25.0f, 40.0f, 10.0f}, {1.0f, 0.4f, 2.0f}},  // lands on a corner
      {{0.2f, 1.8f, 2.0f}, {0.0f, 90.0f, 30.0f}, {2.0f, 0.5f, 0.6f}},     // across the crease
      {{5.0f, 3.0f, 8.0f}, {5.0f, 15.0f, -12.0f}, {1.8f, 0.5f, 4.0f}},    // on the banking
      {{8.0f, 3.5f, 14.0f}, {60.0f, 0.0f, 45.0f}, {0.5f, 0.5f, 0.5f}},    // small, edge first
  };
  std::vector<GameObject*> boxes;
  for (const auto& c : cases) boxes.push_back(Dropped(c.at, c.euler, c.size));
  Step(150);
  for (size_t i = 0; i < boxes.size(); ++i) {
    EXPECT_LT(Sink(boxes[i]), 0.08f) << "case " << i;
    EXPECT_GT(boxes[i]->transform()->position().y,
              FloorY(boxes[i]->transform()->position().x) - 0.1f)
        << "case " << i;
  }
}

TEST_F(TriangleContactTest, BoxesThrownAtAFacetedWallStopAtIt) {
  const float angles[] = {0.0f, 20.0f, 45.0f, 70.0f};
  std::vector<GameObject*> boxes;
  for (size_t i = 0; i < std::size(angles); ++i) {
    GameObject* box = Dropped({-5.0f, 0.8f, -20.0f + 10.0f * static_cast<float>(i)},
                              {0.0f, angles[i], 0.0f}, {1.2f, 0.6f, 2.4f});
    box->GetComponent<engine::Rigidbody>()->SetVelocity({-14.0f, 0.0f, 2.0f});
    boxes.push_back(box);
  }
  Step(100);
  for (size_t i = 0; i < boxes.size(); ++i) {
    // The wall's face lies between x = -10 and -9.5.
    EXPECT_GT(boxes[i]->transform()->position().x, -9.9f) << "angle " << angles[i];
    EXPECT_LT(Sink(boxes[i]), 0.08f) << "angle " << angles[i];
  }
}

TEST_F(TriangleContactTest, BoxesSlideOverFloorJointsAndRestWithoutBumps) {
  // On the flat side, across the strips' joints and their diagonals: one
  // straight down the strips, one across them, one turned. A joint that
  // caught a box would throw it up or sideways.
  const struct {
    Vector3 at, velocity;
    float yaw;
  } cases[] = {
      {{-4.5f, 0.2f, -26.0f}, {0.0f, 0.0f, 14.0f}, 0.0f},
      {{-7.5f, 0.2f, 20.0f}, {7.0f, 0.0f, 0.0f}, 90.0f},
      {{-7.0f, 0.2f, 6.0f}, {4.0f, 0.0f, 9.0f}, 24.0f},
  };
  std::vector<GameObject*> boxes;
  for (const auto& c : cases) {
    GameObject* box = Dropped(c.at, {0.0f, c.yaw, 0.0f}, {1.6f, 0.4f, 3.6f});
    box->GetComponent<engine::Rigidbody>()->SetVelocity(c.velocity);
    boxes.push_back(box);
  }
  Step(10);  // settled on the floor
  std::vector<float> rise(boxes.size(), 0.0f), up(boxes.size(), 0.0f), sideways(boxes.size(), 0.0f);
  for (int step = 0; step < 150; ++step) {
    Step(1);
    for (size_t i = 0; i < boxes.size(); ++i) {
      const Vector3 v = boxes[i]->GetComponent<engine::Rigidbody>()->velocity();
      const Vector3 dir = glm::normalize(cases[i].velocity);
      rise[i] = std::max(rise[i], boxes[i]->transform()->position().y - 0.2f);
      up[i] = std::max(up[i], std::abs(v.y));
      sideways[i] = std::max(sideways[i], std::abs(glm::dot(v, glm::cross(dir, Vector3(0, 1, 0)))));
    }
  }
  for (size_t i = 0; i < boxes.size(); ++i) {
    EXPECT_LT(rise[i], 0.005f) << "case " << i;
    EXPECT_LT(up[i], 0.05f) << "case " << i;
    EXPECT_LT(sideways[i], 0.05f) << "case " << i;
    // Stopped by friction, and lying still.
    EXPECT_LT(glm::length(boxes[i]->GetComponent<engine::Rigidbody>()->velocity()), 0.01f)
        << "case " << i;
    EXPECT_LT(Sink(boxes[i]), 0.02f) << "case " << i;
    EXPECT_GT(Sink(boxes[i]), -0.01f) << "case " << i;
  }
}
}  // namespace

namespace {

TEST_F(TriangleContactTest, BodiesOfSeveralBoxesTouchWithEachOfTheirParts) {
  // Upside down on the flat side it lies on its rear wing and nose; on
  // its side across the crease and on the banking every part stays out of
  // the floor; thrown at the wall it stops there.
  const Car flat = CarAt({-4.0f, 1.2f, -18.0f}, {0.0f, 0.0f, 180.0f});
  const Car crease = CarAt({0.0f, 2.0f, -6.0f}, {0.0f, 90.0f, 85.0f});
  const Car banked = CarAt({6.0f, 3.5f, 6.0f}, {10.0f, 20.0f, 170.0f});
  const Car thrown = CarAt({-5.0f, 1.0f, 18.0f}, {0.0f, 30.0f, 0.0f});
  thrown.root->GetComponent<engine::Rigidbody>()->SetVelocity({-15.0f, 0.0f, 1.0f});
  Step(200);
  for (const Car* car : {&flat, &crease, &banked, &thrown}) {
    for (GameObject* part : car->parts) {
      EXPECT_LT(Sink(part), 0.08f)
          << part->name() << " of the car at " << car->root->transform()->position().z;
      // The wall's face lies between x = -10 and -9.5.
      EXPECT_GT(part->transform()->position().x, -9.9f) << part->name();
    }
  }
  // Each contact names the part that made it.
  EXPECT_GT(flat.Part("RearWing")->GetComponent<Touches>()->enter, 0);
  EXPECT_GT(flat.Part("Nose")->GetComponent<Touches>()->enter, 0);
  EXPECT_EQ(flat.Part("FrontWing")->GetComponent<Touches>()->enter, 0) << "held up by the others";
  EXPECT_NEAR(flat.Part("RearWing")->transform()->position().y, 0.05f, 0.05f);
}

TEST_F(TriangleContactTest, APartOnALayerThatIgnoresTheFloorSinksIntoIt) {
  constexpr int kGhost = 21;
  engine::Physics::IgnoreLayerCollision(kGhost, engine::Layers::Ground);
  const Car car = CarAt({-4.0f, 1.2f, -18.0f}, {0.0f, 0.0f, 180.0f});
  GameObject* wing = car.Part("RearWing");
  wing->SetLayer(kGhost);
  Step(200);
  EXPECT_EQ(wing->GetComponent<Touches>()->enter, 0);
  EXPECT_GT(Sink(wing), 0.2f) << "the wing passes into the floor";
  EXPECT_LT(Sink(car.Part("Tail")), 0.08f) << "the tail holds the car up instead";
  EXPECT_GT(car.Part("Tail")->GetComponent<Touches>()->enter, 0);
}

}  // namespace
