/*
 * Checks poses against values worked out by hand: children under moved, turned and scaled parents,
 * changes of parent, looking at a point, lookup by path and setting position and rotation
 * together. World values derive from local ones through the parent chain, so several tests change
 * a parent after placing the child and then read the child.
 */
#include "core_fixture.h"

using namespace engine;

namespace {
// Compares by component with a tolerance, since turning through sines and cosines leaves small
// rounding errors.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST_F(CoreTest, WorldPoseFollowsTheHierarchy) {
  Transform* car = scene().CreateGameObject("car")->transform();
  Transform* wheel = scene().CreateGameObject("wheel", car)->transform();
  wheel->SetLocalPosition({1, 0, 2});
  car->SetPosition({10, 0, 0});
  car->SetEulerAngles({0, 90, 0});  // heading right: local forward is world +X
  ExpectNear(car->forward(), {1, 0, 0});
  ExpectNear(car->right(), {0, 0, -1});
  // The local offset (1, 0, 2) is one step right, (0, 0, -1), plus two forward, (2, 0, 0). Added
  // to the car's (10, 0, 0), that gives (12, 0, -1).
  ExpectNear(wheel->position(), {12, 0, -1});
  ExpectNear(car->TransformPoint({1, 0, 2}), wheel->position());
  ExpectNear(car->InverseTransformPoint(wheel->position()), {1, 0, 2});
  ExpectNear(car->InverseTransformDirection({1, 0, 0}), {0, 0, 1});

  car->SetLocalScale({2, 2, 2});
  // Scale doubles the turned offset (2, 0, -1) to (4, 0, -2), while the car's own position stays.
  ExpectNear(wheel->position(), {14, 0, -2});
  ExpectNear(car->InverseTransformPoint(wheel->position()), {1, 0, 2});
}

TEST_F(CoreTest, ReparentingKeepsTheWorldPoseUnlessAskedNotTo) {
  Transform* a = scene().CreateGameObject("a")->transform();
  Transform* b = scene().CreateGameObject("b")->transform();
  a->SetPosition({5, 0, 0});
  b->SetPosition({1, 2, 3});
  b->SetParent(a);
  ExpectNear(b->position(), {1, 2, 3});
  // The world position is kept, so the local x becomes 1 - 5 = -4.
  ExpectNear(b->localPosition(), {-4, 2, 3});
  // With false the local numbers are kept instead, and without a parent they become the world
  // position.
  b->SetParent(nullptr, false);
  ExpectNear(b->position(), {-4, 2, 3});
  // No cycles.
  a->SetParent(b);
  // a is already a child of b, so this call is refused and b stays a root.
  b->SetParent(a);
  EXPECT_EQ(b->parent(), nullptr);
}

TEST_F(CoreTest, LookAtTurnsForwardToTheTarget) {
  Transform* cam = scene().CreateGameObject("cam")->transform();
  cam->SetPosition({0, 5, -10});
  cam->LookAt(Vector3(0, 0, 0));
  ExpectNear(cam->forward(), Vec3::Normalized(Vector3(0, -5, 10)));
  // Forward alone would also fit a camera rolled upside down.
  EXPECT_GT(cam->up().y, 0.0f);
  // Looking at itself leaves it as it was.
  const Quaternion before = cam->rotation();
  // The direction to its own position has zero length and so gives no heading.
  cam->LookAt(cam->position());
  EXPECT_FLOAT_EQ(Quat::Angle(before, cam->rotation()), 0.0f);
}

TEST_F(CoreTest, FindByPathAndSiblingOrder) {
  Transform* root = scene().CreateGameObject("Path")->transform();
  Transform* n0 = scene().CreateGameObject("Node0", root)->transform();
  scene().CreateGameObject("Node1", root);
  scene().CreateGameObject("Inner", n0);
  EXPECT_EQ(root->Find("Node0/Inner")->gameObject()->name(), "Inner");
  EXPECT_EQ(root->Find("Node2"), nullptr);
  n0->SetSiblingIndex(1);
  // Moving Node0 to index 1 shifts Node1 to the front.
  EXPECT_EQ(root->GetChild(0)->gameObject()->name(), "Node1");
}

// One call sets the world pose under any parent, as the two separate calls
// do, and every descendant sees the change.
TEST_F(CoreTest, SetPositionAndRotationPlacesTheWorldPoseAndFlagsDescendants) {
  struct Case {
    const char* name;
    bool parented;
    Vector3 parentPosition, parentEuler, parentScale;
  };
  const Case cases[] = {
      {"root", false, {}, {}, {1, 1, 1}},
      {"moved, turned and scaled parent", true, {3, 1, -2}, {10, 70, -20}, {2, 0.5f, 1.5f}},
  };
  const Vector3 at{4, 2, 7};
  const Quaternion turn = Quat::Euler({5, -40, 12});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Transform* parent = scene().CreateGameObject("body")->transform();
    parent->SetPosition(c.parentPosition);
    parent->SetEulerAngles(c.parentEuler);
    parent->SetLocalScale(c.parentScale);
    Transform* one = scene().CreateGameObject("one", c.parented ? parent : nullptr)->transform();
    Transform* two = scene().CreateGameObject("two", c.parented ? parent : nullptr)->transform();
    Transform* child = scene().CreateGameObject("child", one)->transform();
    child->SetLocalPosition({0, 0, 1});
    (void)child->position();
    // Cleared after the child's pose was read, so just the move of its parent below can raise it
    // again.
    child->hasChanged = false;

    one->SetPositionAndRotation(at, turn);
    two->SetPosition(at);
    two->SetRotation(turn);
    ExpectNear(one->position(), at);
    EXPECT_LT(Quat::Angle(one->rotation(), turn), 0.01f);
    // The pair of separate calls serves as the reference; local values are compared because they
    // are what the parent's pose has to be taken out of.
    ExpectNear(one->localPosition(), two->localPosition(), 1e-6f);
    EXPECT_LT(Quat::Angle(one->localRotation(), two->localRotation()), 1e-3f);
    EXPECT_TRUE(child->hasChanged);
    ExpectNear(child->position(), one->TransformPoint({0, 0, 1}));
  }
}
