// Colliders in the world: meshes split into sections, meshes from the
// object's MeshFilter, static colliders moved by the game, triggers riding
// on bodies, and copies of templates.
#include "engine/core/log.h"
#include "engine/scene/instantiate.h"
#include "tests/engine/physics/car_rig.h"
#include "tests/engine/physics/physics_fixture.h"

namespace {

using engine::GameObject;
using engine::MeshCollider;
using engine::Physics;
using engine::RaycastHit;
using engine::Vector3;

class ColliderTest : public test::PhysicsTest {};

// Counts trigger events on its object.
class TriggerCount final : public engine::Behaviour {
  ENGINE_COMPONENT(TriggerCount)
 public:
  int enter = 0, exit = 0;
  // The other collider is ignored, so a repeated enter from one pair and a first enter from
  // another raise the count alike.
  void OnTriggerEnter(engine::Collider*) override { ++enter; }
  void OnTriggerExit(engine::Collider*) override { ++exit; }
};

// A wavy strip 600 m long: long enough to be split into sections.
std::shared_ptr<engine::Mesh> WavyStrip() {
  auto mesh = std::make_shared<engine::Mesh>();
  // 301 rows, 2 m apart, each add a left vertex at an even index and a right one at the next odd
  // index. The right edge sits 0.3 m higher, so normals lean sideways as well as along the waves.
  for (int i = 0; i <= 300; ++i) {
    const float z = -300.0f + 2.0f * static_cast<float>(i);
    const float y = 2.0f * std::sin(z * 0.05f);
    mesh->vertices.push_back({-6.0f, y, z});
    mesh->vertices.push_back({6.0f, y + 0.3f, z});
  }
  for (uint32_t i = 0; i < 300; ++i) {
    // Row i holds a (left) and b (right), row i + 1 holds c and d; for i = 1 that is 2, 3, 4, 5.
    // The order a, c, d and a, d, b makes both cross products point up.
    const uint32_t a = 2 * i, b = a + 1, c = a + 2, d = a + 3;
    mesh->indices.insert(mesh->indices.end(), {a, c, d, a, d, b});
  }
  return mesh;
}

TEST_F(ColliderTest, SectionsOfALongMeshAnswerAsTheWholeMeshDoes) {
  auto mesh = WavyStrip();
  for (int i = 0; i < 2; ++i) {
    GameObject* road = GameObject::Create(i == 0 ? "Whole" : "Sections");
    // The strip is 12 m wide, so 100 m between the copies keeps a ray meant for one from hitting
    // the other.
    road->transform()->SetPosition({i * 100.0f, 0.0f, 0.0f});
    auto* c = road->AddComponent<MeshCollider>();
    c->mesh = mesh;
    // Size 0 keeps the mesh in one piece. At 32, a length of 600 m gives about 19 pieces, well
    // clear of the bound of 10 below.
    c->sectionSize = i == 0 ? 0.0f : 32.0f;
  }
  Step();
  EXPECT_GT(world().collisionObjectCount(), 10) << "the sectioned copy is in pieces";
  // A stride of 7.3 m does not line up with the 2 m rows, so the rays land at varying places
  // within the triangles. Both ranges stay inside the strip's edges.
  for (float z = -290.0f; z < 290.0f; z += 7.3f) {
    for (float x : {-5.5f, 0.0f, 3.3f}) {
      RaycastHit whole, parts;
      ASSERT_TRUE(Physics::Raycast({x, 20.0f, z}, engine::Vec3::down, whole));
      ASSERT_TRUE(Physics::Raycast({x + 100.0f, 20.0f, z}, engine::Vec3::down, parts));
      EXPECT_NEAR(whole.distance, parts.distance, 1e-4f) << z;
      EXPECT_NEAR(glm::dot(whole.normal, parts.normal), 1.0f, 1e-4f);
      // A piece has to report the object that owns the whole collider.
      EXPECT_EQ(parts.collider->gameObject()->name(), "Sections");
    }
  }
}

TEST_F(ColliderTest, MeshColliderTakesTheMeshFilterMeshAndItsScale) {
  GameObject* go = GameObject::Create("Floor");
  go->transform()->SetLocalScale({2.0f, 1.0f, 2.0f});
  go->AddComponent<engine::MeshFilter>()->mesh = test::FlatMesh(10.0f, 1.0f, 5.0f);
  // No mesh is assigned here, so the collider has to fall back on the filter's. At scale 2, x = 9
  // is 4.5 in the mesh and hits, while x = 11 is 5.5 and misses.
  go->AddComponent<MeshCollider>();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({9.0f, 5.0f, 9.0f}, engine::Vec3::down, hit)) << "scaled to 20 m";
  EXPECT_NEAR(hit.point.y, 1.0f, 1e-4f);
  EXPECT_FALSE(Physics::Raycast({11.0f, 5.0f, 0.0f}, engine::Vec3::down, hit));
}

TEST_F(ColliderTest, StaticColliderMovedByTheGameIsFoundWhereItWent) {
  GameObject* post = Box({0.0f, 1.0f, 5.0f}, {1, 2, 1}, 0.0f, "Post");
  Step();
  post->transform()->SetPosition({0.0f, 1.0f, 8.0f});
  post->GetComponent<engine::BoxCollider>()->size = {1.0f, 2.0f, 2.0f};
  Step();
  // The step took the move in: the flag is down, whether the shape was
  // remade (as here) or only moved (below).
  EXPECT_FALSE(post->transform()->hasChanged);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0.0f, 1.0f, 0.0f}, engine::Vec3::forward, hit));
  // The near face is at the centre less half the new depth: 8 - 2 / 2 = 7. The old size would give
  // 7.5.
  EXPECT_NEAR(hit.distance, 7.0f, 1e-3f);
  post->transform()->SetPosition({0.0f, 1.0f, 12.0f});
  Step();
  EXPECT_FALSE(post->transform()->hasChanged);
  ASSERT_TRUE(Physics::Raycast({0.0f, 1.0f, 0.0f}, engine::Vec3::forward, hit));
  EXPECT_NEAR(hit.distance, 11.0f, 1e-3f);
}

TEST_F(ColliderTest, TriggerOnABodyMovesWithItAndMeetsStaticColliders) {
  Box({0.0f, 1.0f, 10.0f}, {4, 2, 1}, 0.0f, "Wall");
  GameObject* car = Box({0.0f, 1.0f, 0.0f}, {1, 1, 1}, 1.0f, "Car");
  auto* rb = car->GetComponent<engine::Rigidbody>();
  rb->useGravity = false;
  GameObject* sensor = GameObject::Create("Sensor");
  sensor->transform()->SetParent(car->transform(), false);
  sensor->transform()->SetLocalPosition({0.0f, 0.0f, 2.0f});
  auto* zone = sensor->AddComponent<engine::BoxCollider>();
  zone->isTrigger = true;
  zone->size = {1.0f, 1.0f, 2.0f};
  // The counter sits on the body's object, not on the sensor, so it also shows that trigger events
  // reach the body.
  auto* count = car->AddComponent<TriggerCount>();
  rb->SetVelocity({0.0f, 0.0f, 2.0f});
  // At 0.02 s a step this is 3.5 s, or 7 m. The sensor's front is 3 m ahead of the car's centre,
  // so it ends at z = 10, past the wall's face at 9.5, while the car's own front is only at 7.5.
  Step(175);  // the sensor reaches the wall before the car does
  EXPECT_EQ(count->enter, 1);
  EXPECT_EQ(count->exit, 0);
  // The wall is static and the sensor belongs to the car, so neither adds a body.
  EXPECT_EQ(world().bodyCount(), 1);
  // The sensor is no part of the body: the body's own box has not hit yet.
  rb->SetVelocity({0.0f, 0.0f, -5.0f});
  // One second at 5 m/s takes the car back to about z = 2 and the sensor's front to 5, well clear
  // of the wall.
  Step(50);
  EXPECT_EQ(count->exit, 1);
}

TEST_F(ColliderTest, CopiesOfATemplateGetBodiesOfTheirOwn) {
  Ground();
  // Built outside any running scene, as the content builder makes templates.
  engine::Scene& templates = engine::SceneManager::TemplatesScene();
  GameObject* tmpl = templates.CreateGameObject("CarTemplate");
  tmpl->AddComponent<engine::Rigidbody>()->mass = 900.0f;
  GameObject* chassis = templates.CreateGameObject("Chassis", tmpl->transform());
  chassis->AddComponent<engine::BoxCollider>()->size = {1.8f, 0.6f, 4.2f};
  chassis->transform()->SetLocalPosition({0.0f, 0.2f, 0.0f});
  const Vector3 spots[4] = {{-0.8f, 0, 1.3f}, {0.8f, 0, 1.3f}, {-0.8f, 0, -1.3f}, {0.8f, 0, -1.3f}};
  for (const Vector3& p : spots) {
    GameObject* w = templates.CreateGameObject("Wheel", tmpl->transform());
    w->transform()->SetLocalPosition(p);
    // Only the radius is set. The rest height checked below therefore depends on the wheel's
    // default suspension matching the rig's: 0.35 + 0.3 * (1 - 0.5) = 0.5 m.
    w->AddComponent<engine::WheelCollider>()->radius = test::CarRig::kRadius;
  }
  GameObject* a = engine::Instantiate(tmpl, {0.0f, 1.0f, 0.0f}, engine::Quat::identity);
  GameObject* b = engine::Instantiate(tmpl, {10.0f, 1.0f, 0.0f}, engine::Quat::identity);
  Step(150);
  // Two copies give two bodies; a third would mean that the template's own Rigidbody had entered
  // the world.
  EXPECT_EQ(world().bodyCount(), 2);
  for (GameObject* car : {a, b}) {
    EXPECT_NEAR(car->transform()->position().y, test::CarRig::kRestHeight, 0.01f) << car->name();
    auto* wheel = car->GetComponentInChildren<engine::WheelCollider>();
    EXPECT_TRUE(wheel->isGrounded());
    // Each copy's wheel must find the body of its own car, not the template's or the other copy's.
    EXPECT_EQ(wheel->attachedRigidbody(), car->GetComponent<engine::Rigidbody>());
  }
  EXPECT_EQ(a->name(), "CarTemplate(Clone)");
  EXPECT_NEAR(tmpl->transform()->position().y, 0.0f, 1e-6f) << "the template stays put";
}

TEST_F(ColliderTest, WheelsPushDownOnABodyTheyStandOn) {
  Ground();
  // The platform is a free 500 kg body with its top at 0.25 + 0.5 / 2 = 0.5 m, which is why 0.5 is
  // added to the car's rest height below.
  GameObject* platform = Box({0.0f, 0.25f, 0.0f}, {6.0f, 0.5f, 8.0f}, 500.0f, "Platform");
  auto* deck = platform->GetComponent<engine::Rigidbody>();
  // The platform settles before the car is built on it.
  Step(20);
  test::CarRig rig = test::BuildCarRig({0.0f, 0.5f + test::CarRig::kRestHeight, 0.0f});
  Step(150);
  EXPECT_NEAR(rig.root->transform()->position().y, 0.5f + test::CarRig::kRestHeight, 0.02f);
  engine::WheelHit hit;
  ASSERT_TRUE(rig.frontLeft()->GetGroundHit(hit));
  // The wheels must report the platform they stand on, not the ground beneath it.
  EXPECT_EQ(hit.collider, platform->GetComponent<engine::BoxCollider>());
  // The platform carries the car's weight down onto the ground: it stays
  // put instead of being lifted or sinking.
  EXPECT_NEAR(platform->transform()->position().y, 0.25f, 0.02f);
  (void)deck;
}

}  // namespace

namespace {

// A world has room for a fixed number of Bullet objects (its broadphase is
// sized once). Past it, colliders are left out with one warning, the step
// and the queries go on, and what was in keeps colliding and being found.
TEST_F(ColliderTest, AWorldPastItsRoomLeavesTheRestOutAndSaysSoOnce) {
  engine::LogCapture log;
  Ground();
  for (int i = 0; i < 4200; ++i) {
    GameObject* post = GameObject::Create("Post");
    post->transform()->SetPosition(
        {static_cast<float>(i % 70) * 3.0f, 0.5f, 20.0f + static_cast<float>(i / 70) * 3.0f});
    post->AddComponent<engine::BoxCollider>();
  }
  Step(2);
  EXPECT_LE(world().collisionObjectCount(), 4095);
  EXPECT_EQ(log.Count("as many as it can"), 1);
  // The first posts are in: a ray down meets the first one's top.
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0.0f, 5.0f, 20.0f}, {0, -1, 0}, hit, 10.0f));
  EXPECT_NEAR(hit.point.y, 1.0f, 1e-3f);
}

}  // namespace
