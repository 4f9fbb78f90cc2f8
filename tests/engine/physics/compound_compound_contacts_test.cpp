// The car-against-car pair beside Bullet's own: two worlds hold the same
// two bodies of box parts, one with the module's pair installed, and every
// step both must list the same manifolds in the same order, point for
// point (normal, depth, position, parts, age). A pair that made or let go a
// manifold at another step, missed a refresh, put a point on the wrong
// part or turned away a touching part shows as a difference.
#include <gtest/gtest.h>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <btBulletCollisionCommon.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/physics/compound_compound_contacts.h"
#include "engine/physics/trigger_contacts.h"

namespace {

constexpr btScalar kPi = 3.14159265f;

struct Part {
  btVector3 half, at;
  btScalar turn = 0;  // about the body's x axis
};

// A car body as the game builds it: box parts in a compound without a tree.
const std::vector<Part> kCar = {
    {{0.9f, 0.3f, 2.0f}, {0, 0.5f, 0}},        // chassis
    {{0.8f, 0.25f, 0.4f}, {0, 0.6f, -2.2f}},   // tail
    {{0.7f, 0.2f, 0.4f}, {0, 0.45f, 2.2f}},    // nose
    {{0.2f, 0.1f, 0.8f}, {-1.0f, 0.4f, 0}},    // wings
    {{0.2f, 0.1f, 0.8f}, {1.0f, 0.4f, 0}},
    {{1.0f, 0.12f, 0.2f}, {0, 0.3f, 1.3f}, 0.2f},  // axle guards, tipped
    {{1.0f, 0.12f, 0.2f}, {0, 0.3f, -1.3f}, -0.2f},
};

std::unique_ptr<btCompoundShape> MakeBody(const std::vector<Part>& parts,
                                          std::vector<std::unique_ptr<btCollisionShape>>& owned,
                                          bool sphereLast = false) {
  auto compound = std::make_unique<btCompoundShape>(false);
  for (const Part& p : parts) {
    owned.push_back(std::make_unique<btBoxShape>(p.half));
    compound->addChildShape(btTransform(btQuaternion(btVector3(1, 0, 0), p.turn), p.at),
                            owned.back().get());
  }
  if (sphereLast) {
    owned.push_back(std::make_unique<btSphereShape>(0.5f));
    compound->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 1.2f, 0)),
                            owned.back().get());
  }
  return compound;
}

// A collision world of two bodies, with or without the module's pair. Both
// have the module's trigger pair, as the game's worlds do: Bullet's pair of
// a part against the other body comes through it (made when the part first
// gets near, not with the pair of bodies), and so its manifolds too.
struct TwoBodies {
  TwoBodies(btCollisionShape* a, btCollisionShape* b, bool ours)
      : dispatcher(&config), world(&dispatcher, &broadphase, &config) {
    engine::physics_detail::InstallTriggerContacts(dispatcher);
    if (ours) engine::physics_detail::InstallCompoundCompoundContacts(dispatcher);
    bodyA.setCollisionShape(a);
    bodyB.setCollisionShape(b);
    world.addCollisionObject(&bodyA);
    world.addCollisionObject(&bodyB);
  }
  void Step(const btTransform& a, const btTransform& b) {
    bodyA.setWorldTransform(a);
    bodyB.setWorldTransform(b);
    world.performDiscreteCollisionDetection();
  }

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher;
  btDbvtBroadphase broadphase;
  btCollisionWorld world;
  btCollisionObject bodyA, bodyB;
};

int Points(const btDispatcher& d) {
  int n = 0;
  for (int m = 0; m < d.getNumManifolds(); ++m)
    n += const_cast<btDispatcher&>(d).getManifoldByIndexInternal(m)->getNumContacts();
  return n;
}

// Both worlds' manifolds, one by one.
void ExpectSameManifolds(TwoBodies& bullet, TwoBodies& ours, const std::string& where) {
  SCOPED_TRACE(where);
  ASSERT_EQ(ours.dispatcher.getNumManifolds(), bullet.dispatcher.getNumManifolds());
  for (int m = 0; m < bullet.dispatcher.getNumManifolds(); ++m) {
    const btPersistentManifold* want = bullet.dispatcher.getManifoldByIndexInternal(m);
    const btPersistentManifold* got = ours.dispatcher.getManifoldByIndexInternal(m);
    SCOPED_TRACE("manifold " + std::to_string(m));
    EXPECT_EQ(got->getBody0() == &ours.bodyA, want->getBody0() == &bullet.bodyA);
    EXPECT_EQ(got->getContactBreakingThreshold(), want->getContactBreakingThreshold());
    ASSERT_EQ(got->getNumContacts(), want->getNumContacts());
    for (int k = 0; k < want->getNumContacts(); ++k) {
      const btManifoldPoint& w = want->getContactPoint(k);
      const btManifoldPoint& g = got->getContactPoint(k);
      SCOPED_TRACE("point " + std::to_string(k));
      EXPECT_EQ(g.m_normalWorldOnB, w.m_normalWorldOnB);
      EXPECT_EQ(g.getDistance(), w.getDistance());
      EXPECT_EQ(g.getPositionWorldOnA(), w.getPositionWorldOnA());
      EXPECT_EQ(g.getPositionWorldOnB(), w.getPositionWorldOnB());
      EXPECT_EQ(g.m_index0, w.m_index0);
      EXPECT_EQ(g.m_index1, w.m_index1);
      EXPECT_EQ(g.getLifeTime(), w.getLifeTime());
    }
  }
}

btTransform Pose(const btVector3& at, btScalar yaw = 0, btScalar roll = 0) {
  btQuaternion q(btVector3(0, 1, 0), yaw);
  q *= btQuaternion(btVector3(0, 0, 1), roll);
  return btTransform(q, at);
}

struct Case {
  std::string name;
  btTransform a, b;
  bool touching;
};

TEST(CompoundCompoundContactsTest, PosesGiveBulletsManifolds) {
  std::vector<std::unique_ptr<btCollisionShape>> owned;
  const auto car0 = MakeBody(kCar, owned);
  const auto car1 = MakeBody(kCar, owned);
  const Case cases[] = {
      // One car dropped 2 cm into the roof of the other.
      {"resting on top", Pose({0, 0, 0}), Pose({0.1f, 0.58f, 0.3f}), true},
      // Side by side, the wings pressed 3 cm into each other.
      {"side by side", Pose({0, 0, 0}), Pose({2.37f, 0, 0.5f}), true},
      // A nose into the other's flank at an angle, a little tilted.
      {"nose into the flank", Pose({0, 0, 0}), Pose({2.4f, 0.05f, 1.6f}, 0.5f * kPi + 0.3f, 0.05f),
       true},
      // Nose to tail, turned: the bodies' world boxes overlap, no part touches.
      {"close but apart", Pose({0, 0, 0}, 0.4f), Pose({1.6f, 0, 4.6f}, -0.4f), false},
      {"far apart", Pose({0, 0, 0}), Pose({10, 0, 0}), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TwoBodies bullet(car0.get(), car1.get(), false);
    TwoBodies ours(car0.get(), car1.get(), true);
    // Twice: the second step meets the manifolds of the first.
    for (int step = 0; step < 2; ++step) {
      bullet.Step(c.a, c.b);
      ours.Step(c.a, c.b);
      ExpectSameManifolds(bullet, ours, "step " + std::to_string(step));
    }
    EXPECT_EQ(Points(ours.dispatcher) > 0, c.touching);
  }
}

// Over a run of steps the parts meet and part (one car sliding along and
// over the other, turning): the manifolds must be made, kept, aged and let
// go exactly when Bullet's are.
TEST(CompoundCompoundContactsTest, ASlidingRunKeepsBulletsManifoldsStepByStep) {
  std::vector<std::unique_ptr<btCollisionShape>> owned;
  const auto car0 = MakeBody(kCar, owned);
  const auto car1 = MakeBody(kCar, owned);
  TwoBodies bullet(car0.get(), car1.get(), false);
  TwoBodies ours(car0.get(), car1.get(), true);
  int touched = 0;
  for (int step = 0; step < 240; ++step) {
    const btScalar t = static_cast<btScalar>(step) / 240;
    const btTransform a = Pose({0, 0, 0}, 0.1f * t);
    // From behind on the right, along the flank, then up and off the nose.
    const btTransform b = Pose({2.6f - 0.4f * std::sin(kPi * t), 0.5f * t * t, -6.0f + 12.0f * t},
                               0.3f * std::sin(2 * kPi * t), 0.1f * t);
    bullet.Step(a, b);
    ours.Step(a, b);
    ExpectSameManifolds(bullet, ours, "step " + std::to_string(step));
    if (HasFatalFailure()) return;
    touched += Points(ours.dispatcher) > 0;
  }
  EXPECT_GT(touched, 20);  // the run does touch
}

// A body that gains or loses a part while the cars touch (a new revision of
// either compound) remakes its part pairs as Bullet's pairs do.
TEST(CompoundCompoundContactsTest, APartAddedOrRemovedWhileTouchingRemakesThePairsAlike) {
  std::vector<std::unique_ptr<btCollisionShape>> owned;
  const auto car0 = MakeBody(kCar, owned);
  const auto car1 = MakeBody(kCar, owned);
  TwoBodies bullet(car0.get(), car1.get(), false);
  TwoBodies ours(car0.get(), car1.get(), true);
  btBoxShape roofBox(btVector3(0.6f, 0.1f, 0.8f));
  const btTransform a = Pose({0, 0, 0});
  for (int step = 0; step < 40; ++step) {
    // The second car side by side, pressing in and easing off.
    const btTransform b = Pose({2.36f + 0.02f * std::sin(0.3f * step), 0.002f * step, 0.5f});
    // Both worlds share the shapes, so a change reaches both.
    if (step == 10)
      car1->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(-0.8f, 0.5f, 0)),
                          &roofBox);
    if (step == 20) car0->removeChildShapeByIndex(3);
    if (step == 30) car1->removeChildShape(&roofBox);
    bullet.Step(a, b);
    ours.Step(a, b);
    ExpectSameManifolds(bullet, ours, "step " + std::to_string(step));
    if (HasFatalFailure()) return;
    EXPECT_GT(Points(ours.dispatcher), 0) << "step " << step;
  }
}

// A body with a part that is not a box goes to Bullet's pair (which meets
// the sphere too), in either order of the two bodies.
TEST(CompoundCompoundContactsTest, ABodyWithANonBoxPartFallsBack) {
  std::vector<std::unique_ptr<btCollisionShape>> owned;
  const auto car = MakeBody(kCar, owned);
  const auto mixed = MakeBody(kCar, owned, true);
  for (bool mixedFirst : {true, false}) {
    SCOPED_TRACE(mixedFirst ? "mixed first" : "mixed second");
    btCollisionShape* a = mixedFirst ? mixed.get() : car.get();
    btCollisionShape* b = mixedFirst ? car.get() : mixed.get();
    TwoBodies bullet(a, b, false);
    TwoBodies ours(a, b, true);
    // Side by side, and the sphere on the roof of the other car.
    // {mixed body, car}: side by side, then the car on the mixed body's sphere.
    const btTransform poses[][2] = {{Pose({0, 0, 0}), Pose({2.37f, 0, 0.5f})},
                                    {Pose({0, 0, 0}), Pose({0, 1.48f, 0})}};
    for (const auto& p : poses) {
      const btTransform& pa = mixedFirst ? p[0] : p[1];
      const btTransform& pb = mixedFirst ? p[1] : p[0];
      bullet.Step(pa, pb);
      ours.Step(pa, pb);
      ExpectSameManifolds(bullet, ours, "pose");
      EXPECT_GT(Points(ours.dispatcher), 0);
    }
  }
}

}  // namespace
