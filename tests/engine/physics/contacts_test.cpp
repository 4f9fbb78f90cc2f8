// Contact and trigger callbacks: once per enter and exit, on the collider's
// object and the body's object, after the step, safe to destroy from.
#include <span>
#include <vector>

#include "engine/scene/game_object.h"
#include "tests/engine/physics/physics_fixture.h"

namespace {

using engine::Collider;
using engine::Collision;
using engine::GameObject;
using engine::Rigidbody;
using engine::Vector3;

// Counts what reaches its object.
class Recorder final : public engine::Behaviour {
  ENGINE_COMPONENT(Recorder)
 public:
  int triggerEnter = 0, triggerExit = 0;
  int collisionEnter = 0, collisionStay = 0, collisionExit = 0;
  Collider* lastOther = nullptr;
  Collision firstCollision;
  bool destroyOtherOnEnter = false;
  bool deactivateSelfOnEnter = false;
  void OnTriggerEnter(Collider* other) override {
    ++triggerEnter;
    lastOther = other;
    if (destroyOtherOnEnter)
      engine::DestroyImmediate(other->attachedRigidbody() ? other->attachedRigidbody()->gameObject()
                                                          : other->gameObject());
    if (deactivateSelfOnEnter) gameObject()->SetActive(false);
  }
  void OnTriggerExit(Collider* other) override {
    ++triggerExit;
    lastOther = other;
  }
  void OnCollisionEnter(const Collision& c) override {
    if (collisionEnter++ == 0) firstCollision = c;
  }
  void OnCollisionStay(const Collision&) override { ++collisionStay; }
  void OnCollisionExit(const Collision&) override { ++collisionExit; }
};

class ContactsTest : public test::PhysicsTest {
 protected:
  // A ball (collider on a child object) flying along +Z without gravity.
  GameObject* Ball(const Vector3& at, float speed, GameObject** child = nullptr) {
    GameObject* root = GameObject::Create("Ball");
    root->transform()->SetPosition(at);
    auto* rb = root->AddComponent<Rigidbody>();
    rb->useGravity = false;
    GameObject* shell = GameObject::Create("Shell");
    shell->transform()->SetParent(root->transform(), false);
    shell->AddComponent<engine::SphereCollider>()->radius = 0.5f;
    rb->SetVelocity({0.0f, 0.0f, speed});
    if (child) *child = shell;
    return root;
  }
  GameObject* Gate(const Vector3& at) {
    GameObject* gate = Box(at, {4.0f, 4.0f, 1.0f}, 0.0f, "Gate");
    gate->GetComponent<engine::BoxCollider>()->isTrigger = true;
    return gate;
  }

  // A layer that does not touch "Default" (set up by DriveSled).
  static constexpr int kGhost = 22;
  struct SledPart {
    const char* name;
    Vector3 at;
    int layer;
    bool enters;  // whether the trigger of the test should see it
  };
  struct Sled {
    GameObject* root;
    std::vector<Recorder*> parts;
  };
  // A body without gravity made of 0.4 m boxes, one per part, each with a
  // recorder, driving along +Z at `speed`.
  Sled DriveSled(const Vector3& at, float speed, std::span<const SledPart> parts) {
    engine::Physics::IgnoreLayerCollision(kGhost, engine::Layers::Default);
    Sled sled{GameObject::Create("Sled"), {}};
    sled.root->transform()->SetPosition(at);
    auto* rb = sled.root->AddComponent<Rigidbody>();
    rb->useGravity = false;
    for (const SledPart& p : parts) {
      GameObject* part = GameObject::Create(p.name);
      part->transform()->SetParent(sled.root->transform(), false);
      part->transform()->SetLocalPosition(p.at);
      part->AddComponent<engine::BoxCollider>()->size = {0.4f, 0.4f, 0.4f};
      part->SetLayer(p.layer);
      sled.parts.push_back(part->AddComponent<Recorder>());
    }
    rb->SetVelocity({0.0f, 0.0f, speed});
    return sled;
  }
  // Each part that enters has had `enters` enters and `exits` exits, the
  // others none; no part ever collided.
  static void ExpectPartEvents(const Sled& sled, std::span<const SledPart> parts, int enters,
                               int exits) {
    for (size_t i = 0; i < parts.size(); ++i) {
      EXPECT_EQ(sled.parts[i]->triggerEnter, parts[i].enters ? enters : 0) << parts[i].name;
      EXPECT_EQ(sled.parts[i]->triggerExit, parts[i].enters ? exits : 0) << parts[i].name;
      EXPECT_EQ(sled.parts[i]->collisionEnter, 0) << parts[i].name;
    }
  }
};

TEST_F(ContactsTest, TriggerFiresOncePerEnterAndExitOnEveryObjectInvolved) {
  GameObject* gate = Gate({0.0f, 0.0f, 0.0f});
  GameObject* shell = nullptr;
  GameObject* ball = Ball({0.0f, 0.0f, -5.0f}, 5.0f, &shell);
  auto* atGate = gate->AddComponent<Recorder>();
  auto* atBall = ball->AddComponent<Recorder>();
  auto* atShell = shell->AddComponent<Recorder>();
  Step(50);  // 5 m/s for 1 s: enters around 0.7 s, still inside
  EXPECT_EQ(atGate->triggerEnter, 1);
  EXPECT_EQ(atGate->triggerExit, 0);
  EXPECT_EQ(atGate->lastOther, shell->GetComponent<engine::SphereCollider>());
  EXPECT_EQ(atBall->triggerEnter, 1);
  EXPECT_EQ(atShell->triggerEnter, 1);
  EXPECT_EQ(atBall->lastOther, gate->GetComponent<engine::BoxCollider>());
  Step(50);
  for (Recorder* r : {atGate, atBall, atShell}) {
    EXPECT_EQ(r->triggerEnter, 1);
    EXPECT_EQ(r->triggerExit, 1);
    EXPECT_EQ(r->collisionEnter, 0) << "a trigger never collides";
  }
  EXPECT_NEAR(ball->transform()->position().z, 5.0f, 0.01f) << "passed straight through";
}

TEST_F(ContactsTest, EachPartOfABodyEntersAndLeavesABoxTriggerOnItsOwn) {
  // A gate turned 45° about the travel axis (a diamond, |x| + |y| < 1.98)
  // and a sled of small boxes driving through it along +Z.
  GameObject* gate = Box({0.0f, 0.0f, 0.0f}, {2.8f, 2.8f, 1.0f}, 0.0f, "Gate");
  gate->transform()->SetRotation(engine::Quat::Euler({0.0f, 0.0f, 45.0f}));
  gate->GetComponent<engine::BoxCollider>()->isTrigger = true;
  const SledPart parts[] = {
      {"Centre", {0.0f, 0.0f, 0.0f}, engine::Layers::Default, true},
      {"Side", {1.5f, 0.0f, 0.0f}, engine::Layers::Default, true},
      // Inside the gate's bounding box, outside the gate.
      {"Corner", {-1.5f, 1.2f, 0.0f}, engine::Layers::Default, false},
      {"Ghost", {0.0f, 0.8f, 0.0f}, kGhost, false},
  };
  auto* atGate = gate->AddComponent<Recorder>();
  const Sled sled = DriveSled({0.0f, 0.0f, -4.0f}, 5.0f, parts);
  Step(40);  // 0.8 s: the parts' centres at z = 0, inside the gate
  ExpectPartEvents(sled, parts, 1, 0);
  EXPECT_EQ(atGate->triggerEnter, 2);
  Step(40);
  ExpectPartEvents(sled, parts, 1, 1);
  EXPECT_EQ(atGate->triggerExit, 2);
  EXPECT_NEAR(sled.root->transform()->position().z, 4.0f, 0.01f) << "passed straight through";
}

TEST_F(ContactsTest, EachPartOfABodyEntersAndLeavesASphereTriggerOnItsOwn) {
  // A sphere trigger of radius 2: a part counts once its nearest point is
  // inside the sphere, not when it is only inside the sphere's box.
  GameObject* zone = GameObject::Create("Zone");
  auto* sphere = zone->AddComponent<engine::SphereCollider>();
  sphere->radius = 2.0f;
  sphere->isTrigger = true;
  const SledPart parts[] = {
      {"Centre", {0.0f, 0.0f, 0.0f}, engine::Layers::Default, true},
      // Centre outside the sphere, its nearest face inside (1.75 + 0.2 - 2 < 0).
      {"Edge", {1.95f, 0.0f, 0.0f}, engine::Layers::Default, true},
      // Inside the sphere's bounding box, nearest point 2.12 m from its centre.
      {"Corner", {1.7f, 1.7f, 0.0f}, engine::Layers::Default, false},
      {"Ghost", {0.0f, 0.8f, 0.0f}, kGhost, false},
  };
  auto* atZone = zone->AddComponent<Recorder>();
  const Sled sled = DriveSled({0.0f, 0.0f, -5.0f}, 5.0f, parts);
  Step(50);  // 1 s: the parts' centres at z = 0
  ExpectPartEvents(sled, parts, 1, 0);
  EXPECT_EQ(atZone->triggerEnter, 2);
  Step(50);
  ExpectPartEvents(sled, parts, 1, 1);
  EXPECT_EQ(atZone->triggerExit, 2);
  EXPECT_NEAR(sled.root->transform()->position().z, 5.0f, 0.01f) << "passed straight through";
}

TEST_F(ContactsTest, ABodyWhollyInsideATriggerStaysInUntilItLeaves) {
  // A long zone the whole sled fits in: its parts enter once, stay for many
  // steps (a layer that does not touch the zone never counts), and each
  // leaves once when the sled drives out.
  GameObject* zone = Box({0.0f, 0.0f, 0.0f}, {8.0f, 4.0f, 12.0f}, 0.0f, "Zone");
  zone->GetComponent<engine::BoxCollider>()->isTrigger = true;
  const SledPart parts[] = {
      {"Front", {0.0f, 0.0f, 1.0f}, engine::Layers::Default, true},
      {"Back", {0.0f, 0.0f, -1.0f}, engine::Layers::Default, true},
      {"Ghost", {1.0f, 0.0f, 0.0f}, kGhost, false},
  };
  const Sled sled = DriveSled({0.0f, 0.0f, -8.0f}, 4.0f, parts);
  Step(100);  // 2 s: from z = -8 to z = 0, wholly inside for most of it
  ExpectPartEvents(sled, parts, 1, 0);
  Step(150);  // 3 s more: to z = 12, out beyond the zone's end at 6
  ExpectPartEvents(sled, parts, 1, 1);
}

TEST_F(ContactsTest, CollisionEnterStayAndExitCarryTheContact) {
  Ground();
  GameObject* box = Box({0.0f, 3.0f, 0.0f}, {1, 1, 1}, 2.0f);
  auto* rec = box->AddComponent<Recorder>();
  int steps = 0;
  while (rec->collisionEnter == 0 && steps < 200) Step(), ++steps;
  ASSERT_EQ(rec->collisionEnter, 1);
  const Collision& c = rec->firstCollision;
  EXPECT_EQ(c.gameObject->name(), "Ground");
  EXPECT_EQ(c.rigidbody, nullptr);
  EXPECT_GT(c.relativeVelocity.y, 6.0f) << "the ground comes up at the falling box";
  ASSERT_FALSE(c.contacts.empty());
  for (const auto& p : c.contacts) {
    EXPECT_NEAR(p.normal.y, 1.0f, 1e-3f) << "from the ground towards the box";
    EXPECT_NEAR(p.point.y, 0.0f, 0.1f);
  }
  EXPECT_GT(c.impulse.y, 0.0f);
  Step(10);
  EXPECT_EQ(rec->collisionEnter, 1);
  EXPECT_GE(rec->collisionStay, 9);
  EXPECT_EQ(rec->collisionExit, 0);
  box->GetComponent<Rigidbody>()->SetVelocity({0.0f, 10.0f, 0.0f});
  Step(5);
  EXPECT_EQ(rec->collisionExit, 1);
}

TEST_F(ContactsTest, BothSidesOfACollisionHearOfIt) {
  GameObject* a = Box({0.0f, 0.0f, -3.0f}, {1, 1, 1}, 1.0f, "A");
  GameObject* b = Box({0.0f, 0.0f, 0.0f}, {1, 1, 1}, 1.0f, "B");
  for (GameObject* go : {a, b}) go->GetComponent<Rigidbody>()->useGravity = false;
  a->GetComponent<Rigidbody>()->SetVelocity({0.0f, 0.0f, 10.0f});
  auto* ra = a->AddComponent<Recorder>();
  auto* rb = b->AddComponent<Recorder>();
  Step(30);
  ASSERT_EQ(ra->collisionEnter, 1);
  ASSERT_EQ(rb->collisionEnter, 1);
  EXPECT_EQ(ra->firstCollision.gameObject, b);
  EXPECT_EQ(rb->firstCollision.gameObject, a);
  EXPECT_NEAR(ra->firstCollision.relativeVelocity.z, -10.0f, 0.5f);
  EXPECT_NEAR(rb->firstCollision.relativeVelocity.z, 10.0f, 0.5f);
  ASSERT_FALSE(ra->firstCollision.contacts.empty());
  EXPECT_LT(ra->firstCollision.contacts[0].normal.z, -0.9f) << "points from B towards A";
  EXPECT_GT(rb->firstCollision.contacts[0].normal.z, 0.9f);
}

TEST_F(ContactsTest, CallbacksMayDestroyAndDisableWhatTheyTouch) {
  GameObject* gate = Gate({0.0f, 0.0f, 0.0f});
  auto* killer = gate->AddComponent<Recorder>();
  killer->destroyOtherOnEnter = true;
  // Two balls enter in the same step: the first callback destroys the
  // first; the second still arrives.
  GameObject* b1 = Ball({-1.0f, 0.0f, -3.0f}, 10.0f);
  GameObject* b2 = Ball({1.0f, 0.0f, -3.0f}, 10.0f);
  auto* r1 = b1->AddComponent<Recorder>();
  (void)r1;
  const engine::Ref<GameObject> ref1(b1), ref2(b2);
  Step(30);
  EXPECT_EQ(killer->triggerEnter, 2);
  EXPECT_FALSE(ref1) << "destroyed from the callback";
  EXPECT_FALSE(ref2);
  EXPECT_EQ(killer->triggerExit, 0) << "nothing left to leave";

  // A trigger that switches its own object off hears nothing more.
  GameObject* shy = Gate({20.0f, 0.0f, 0.0f});
  auto* shyRec = shy->AddComponent<Recorder>();
  shyRec->deactivateSelfOnEnter = true;
  GameObject* b3 = Ball({20.0f, 0.0f, -3.0f}, 10.0f);
  auto* r3 = b3->AddComponent<Recorder>();
  Step(60);
  EXPECT_EQ(shyRec->triggerEnter, 1);
  EXPECT_EQ(shyRec->triggerExit, 0);
  EXPECT_EQ(r3->triggerEnter, 1);
  EXPECT_EQ(r3->triggerExit, 1) << "the ball hears that the gate went away";
}

TEST_F(ContactsTest, LayerChangeTakesEffectInTheNextStep) {
  Ground();
  GameObject* low = Box({0.0f, 0.5f, 0.0f}, {2, 1, 2}, 5.0f, "Low");
  GameObject* high = Box({0.0f, 1.5f, 0.0f}, {1, 1, 1}, 1.0f, "High");
  Step(50);
  EXPECT_NEAR(high->transform()->position().y, 1.5f, 0.02f) << "resting on the low box";
  high->SetLayer(engine::Layers::IgnoreCollision);
  Step(60);
  EXPECT_NEAR(high->transform()->position().y, 0.5f, 0.02f) << "fell through onto the ground";
  EXPECT_NEAR(low->transform()->position().y, 0.5f, 0.02f);
  high->SetLayer(engine::Layers::Default);
  Step(30);
  EXPECT_GT(engine::Vec3::Distance(high->transform()->position(), low->transform()->position()),
            0.5f)
      << "back on Default they push apart";
}

TEST_F(ContactsTest, LayersCountPerColliderInsideABody) {
  // One body, two parts: the left on Default, the right on IgnoreCollision,
  // driving at two free boxes, one in front of each part.
  GameObject* root = GameObject::Create("Sled");
  auto* rb = root->AddComponent<Rigidbody>();
  rb->useGravity = false;
  rb->mass = 100.0f;
  for (float x : {-2.0f, 2.0f}) {
    GameObject* part = GameObject::Create(x < 0.0f ? "Solid" : "Ghost");
    part->transform()->SetParent(root->transform(), false);
    part->transform()->SetLocalPosition({x, 0.0f, 0.0f});
    part->AddComponent<engine::BoxCollider>();
    if (x > 0.0f) part->SetLayer(engine::Layers::IgnoreCollision);
  }
  GameObject* leftBox = Box({-2.0f, 0.0f, 4.0f}, {1, 1, 1}, 1.0f, "LeftBox");
  GameObject* rightBox = Box({2.0f, 0.0f, 4.0f}, {1, 1, 1}, 1.0f, "RightBox");
  for (GameObject* go : {leftBox, rightBox}) go->GetComponent<Rigidbody>()->useGravity = false;
  rb->SetVelocity({0.0f, 0.0f, 5.0f});
  Step(100);
  EXPECT_GT(leftBox->transform()->position().z, 8.0f) << "pushed ahead by the solid part";
  EXPECT_NEAR(rightBox->transform()->position().z, 4.0f, 1e-3f) << "the ghost part went through";
  EXPECT_NEAR(rightBox->transform()->position().x, 2.0f, 1e-3f);
}

TEST_F(ContactsTest, IgnoreCollisionRestsOnStaticDefaultWorld) {
  GameObject* floor = Box({0.0f, -0.5f, 0.0f}, {10, 1, 10}, 0.0f, "Barrier");  // Default, static
  GameObject* part = Box({0.0f, 2.0f, 0.0f}, {1, 1, 1}, 1.0f);
  part->SetLayer(engine::Layers::IgnoreCollision);
  Step(100);
  EXPECT_NEAR(part->transform()->position().y, 0.5f, 0.02f);
  (void)floor;
}

TEST_F(ContactsTest, CollisionMatrixEditsApplyInTheNextStep) {
  engine::Layers::SetName(20, "Ghosts");
  Ground();
  GameObject* box = Box({0.0f, 2.0f, 0.0f}, {1, 1, 1}, 1.0f);
  box->SetLayer(20);
  Step(60);
  EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.02f);
  engine::Physics::IgnoreLayerCollision(20, engine::Layers::Ground);
  EXPECT_TRUE(engine::Physics::GetIgnoreLayerCollision(engine::Layers::Ground, 20));
  Step(30);
  EXPECT_LT(box->transform()->position().y, -1.0f);
  engine::Physics::ResetLayerCollisionMatrix();
  EXPECT_FALSE(engine::Physics::GetIgnoreLayerCollision(engine::Layers::Ground, 20));
  EXPECT_TRUE(engine::Physics::GetIgnoreLayerCollision(engine::Layers::IgnoreCollision,
                                                       engine::Layers::Default));
  EXPECT_FALSE(engine::Physics::GetIgnoreLayerCollision(engine::Layers::IgnoreCollision,
                                                        engine::Layers::Ground));
  engine::Layers::SetName(20, "");
}

TEST_F(ContactsTest, MaterialsByNameChangeHowFarABoxSlides) {
  auto asphalt = engine::PhysicMaterial::Get("Asphalt");
  asphalt->dynamicFriction = 0.5f;
  auto ice = engine::PhysicMaterial::Get("Ice");
  ice->dynamicFriction = 0.02f;
  auto rubber = engine::PhysicMaterial::Get("Rubber");
  rubber->dynamicFriction = 1.0f;
  EXPECT_EQ(engine::PhysicMaterial::Get("Ice"), ice) << "one shared material per name";
  Ground()->GetComponent<engine::MeshCollider>()->material = asphalt;
  struct Case {
    engine::PhysicMaterialPtr material;
    float friction;  // the two sides averaged
  };
  const Case cases[] = {{ice, 0.26f}, {rubber, 0.75f}};
  float x = 0.0f;
  for (const Case& c : cases) {
    GameObject* box = Box({x, 0.15f, 0.0f}, {1.0f, 0.3f, 1.0f}, 1.0f);  // too flat to tip
    x += 10.0f;
    box->GetComponent<engine::BoxCollider>()->material = c.material;
    Step(5);
    box->GetComponent<Rigidbody>()->SetVelocity({0.0f, 0.0f, 5.0f});
    Step(150);
    const float expected = 25.0f / (2.0f * 9.81f * c.friction);
    EXPECT_NEAR(box->transform()->position().z, expected, 0.25f * expected) << c.material->name;
  }
}

}  // namespace
