// Ray casts, sphere casts and overlaps: nearest hits, layer masks and the
// choice about triggers.
#include <cmath>
#include <functional>
#include <random>

#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "tests/engine/physics/physics_fixture.h"

namespace {

using engine::GameObject;
using engine::Layers;
using engine::Physics;
using engine::QueryTriggerInteraction;
using engine::RaycastHit;
using engine::Vector3;

// Box colliders named "Part" under `car`, each {local position, size}.
template <size_t N>
void AddBoxParts(GameObject* car, const Vector3 (&parts)[N][2]) {
  // The part is parented before it gets its local position, so p[0] is measured in the car's
  // frame. With false, SetParent leaves the local pose alone, and an untouched part sits at the
  // car's own origin.
  for (const auto& p : parts) {
    GameObject* part = GameObject::Create("Part");
    part->transform()->SetParent(car->transform(), false);
    part->transform()->SetLocalPosition(p[0]);
    part->AddComponent<engine::BoxCollider>()->size = p[1];
  }
}

// A row of boxes along +Z at height 1, each 1 m deep, so a forward ray from the origin meets the
// trigger "Zone" at 4.5, the wall at 9.5 and the pond at 19.5. Mass 0 means none of them has a
// Rigidbody. The expected distances in the tests below are worked out from these faces, so moving
// a box here changes them.
class QueriesTest : public test::PhysicsTest {
 protected:
  // The base SetUp has to come first: it loads the scene in which the ground and boxes are then
  // created. The ground lies at y = 0, so level rays at height 1 run parallel to it and never
  // touch it.
  void SetUp() override {
    test::PhysicsTest::SetUp();
    ground_ = Ground();
    wall_ = Box({0.0f, 1.0f, 10.0f}, {4.0f, 2.0f, 1.0f}, 0.0f, "Wall");
    trigger_ = Box({0.0f, 1.0f, 5.0f}, {4.0f, 2.0f, 1.0f}, 0.0f, "Zone");
    trigger_->GetComponent<engine::BoxCollider>()->isTrigger = true;
    water_ = Box({0.0f, 1.0f, 20.0f}, {4.0f, 2.0f, 1.0f}, 0.0f, "Pond");
    water_->SetLayer(Layers::Water);
  }
  // Plain pointers to objects of the running scene, set anew for each test. One test destroys
  // water_ itself and must not use it afterwards.
  GameObject *ground_, *wall_, *trigger_, *water_;
};

TEST_F(QueriesTest, RaycastReturnsTheNearestHit) {
  RaycastHit hit;
  // The direction is 2 long, yet the distance checked below is 9.5 and not 4.75: distances come
  // back in metres along the ray, whatever the length of the direction. The zone at 4.5 is passed
  // over because a cast leaves triggers out unless told otherwise.
  ASSERT_TRUE(Physics::Raycast({0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 2.0f}, hit));
  EXPECT_EQ(hit.collider, wall_->GetComponent<engine::BoxCollider>());
  EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
  EXPECT_NEAR(hit.point.z, 9.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
  // With no Rigidbody on the wall, the hit's transform is that of the collider's own object. For a
  // collider on a body it is the body's transform, as the bumper test checks.
  EXPECT_EQ(hit.transform(), wall_->transform());
  EXPECT_EQ(hit.rigidbody(), nullptr);

  // Starts at x = 3, clear of the boxes, which reach only to x = 2, so the ground 5 m below is the
  // first thing met.
  ASSERT_TRUE(Physics::Raycast({3.0f, 5.0f, 3.0f}, engine::Vec3::down, hit));
  EXPECT_EQ(hit.collider->gameObject(), ground_);
  EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
  // The wall's face is at 9.5, so a ray of 9 m ends half a metre short of it.
  EXPECT_FALSE(Physics::Raycast({0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 9.0f)) << "too short";
  // A ray that starts inside a collider does not hit that collider.
  ASSERT_TRUE(Physics::Raycast({0.0f, 1.0f, 10.0f}, engine::Vec3::forward, hit));
  EXPECT_EQ(hit.collider->gameObject(), water_);
  EXPECT_FALSE(Physics::Raycast({0.0f, 1.0f, 0.0f}, engine::Vec3::zero, hit)) << "no direction";
}

// The same ray is cast for each row, and only the mask and the trigger choice differ. A collider
// counts when it passes both tests, and the nearest of those that remain is the hit.
TEST_F(QueriesTest, MasksAndTriggersDecideWhatCounts) {
  struct Case {
    const char* name;
    uint32_t mask;
    QueryTriggerInteraction triggers;
    const char* expected;  // nullptr: no hit
  };
  // "water only" asks for triggers too and still skips the zone, whose layer is not in the mask.
  // "ground only" finds nothing because the ray runs level 1 m above the ground. "by name" lets in
  // both wall and pond, and the wall wins by being nearer.
  const Case cases[] = {
      {"everything", Layers::AllLayers, QueryTriggerInteraction::Ignore, "Wall"},
      {"with triggers", Layers::AllLayers, QueryTriggerInteraction::Collide, "Zone"},
      {"water only", Layers::Mask(Layers::Water), QueryTriggerInteraction::Collide, "Pond"},
      {"ground only", Layers::Mask(Layers::Ground), QueryTriggerInteraction::Collide, nullptr},
      {"by name", Layers::GetMask({"Water", "Default"}), QueryTriggerInteraction::Ignore, "Wall"},
  };
  for (const Case& c : cases) {
    RaycastHit hit;
    const bool any = Physics::Raycast({0.0f, 1.0f, 0.0f}, engine::Vec3::forward, hit, 100.0f,
                                      c.mask, c.triggers);
    // A null expected name means a miss. It is dealt with first, since in that case there is no
    // collider whose name could be read.
    if (!c.expected) {
      EXPECT_FALSE(any) << c.name;
    } else {
      ASSERT_TRUE(any) << c.name;
      EXPECT_EQ(hit.collider->gameObject()->name(), c.expected) << c.name;
    }
  }
}

TEST_F(QueriesTest, RaycastAllListsEveryColliderNearestFirst) {
  const auto hits = Physics::RaycastAll({0.0f, 1.0f, 0.0f}, engine::Vec3::forward, 100.0f,
                                        Layers::AllLayers, QueryTriggerInteraction::Collide);
  // An ASSERT, because the lines below index three elements and must not run on a shorter list.
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].collider->gameObject(), trigger_);
  EXPECT_EQ(hits[1].collider->gameObject(), wall_);
  EXPECT_EQ(hits[2].collider->gameObject(), water_);
  EXPECT_NEAR(hits[2].distance, 19.5f, 1e-3f);
  // With the default arguments the trigger drops out, which leaves the wall and the pond.
  EXPECT_EQ(Physics::RaycastAll({0.0f, 1.0f, 0.0f}, engine::Vec3::forward).size(), 2u);
}

// The body sits on the root and the colliders on its children. A hit must name the child as its
// collider, but give the root's Rigidbody and the root's transform.
TEST_F(QueriesTest, RayNamesTheChildColliderAndItsBody) {
  GameObject* car = GameObject::Create("Car");
  car->transform()->SetPosition({20.0f, 5.0f, 0.0f});
  auto* rb = car->AddComponent<engine::Rigidbody>();
  // The Step further down would otherwise let the car start to fall.
  rb->useGravity = false;
  GameObject* bumper = GameObject::Create("Bumper");
  bumper->transform()->SetParent(car->transform(), false);
  bumper->transform()->SetLocalPosition({0.0f, 0.0f, 2.0f});
  bumper->AddComponent<engine::BoxCollider>()->size = {2.0f, 0.5f, 0.5f};
  GameObject* roof = GameObject::Create("Roof");
  roof->transform()->SetParent(car->transform(), false);
  roof->transform()->SetLocalPosition({0.0f, 1.0f, 0.0f});
  roof->AddComponent<engine::BoxCollider>()->size = {2.0f, 0.2f, 2.0f};
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({20.0f, 5.0f, 10.0f}, engine::Vec3::back, hit));
  EXPECT_EQ(hit.collider->gameObject(), bumper);
  // The bumper's centre is at z = 2 and it is 0.5 deep, so its front face is at 2.25. A ray coming
  // back from z = 10 travels 10 - 2.25 = 7.75.
  EXPECT_NEAR(hit.distance, 7.75f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, 1.0f, 1e-4f);
  EXPECT_EQ(hit.rigidbody(), rb);
  EXPECT_EQ(hit.transform(), car->transform());
  // The roof's top is at 5 + 1 + 0.1 = 6.1. The bumper spans z 1.75 to 2.25 and so is not in the
  // way of a ray at z = 0.
  ASSERT_TRUE(Physics::Raycast({20.0f, 10.0f, 0.0f}, engine::Vec3::down, hit));
  EXPECT_EQ(hit.collider->gameObject(), roof);
  // The roof on a layer outside the mask: the ray goes on to the ground.
  roof->SetLayer(Layers::Water);
  // Lets the physics world take in the new layer before the masked cast.
  Step();
  ASSERT_TRUE(Physics::Raycast({20.0f, 10.0f, 0.0f}, engine::Vec3::down, hit, 100.0f,
                               ~Layers::Mask(Layers::Water)));
  EXPECT_EQ(hit.collider->gameObject(), ground_);
}

TEST_F(QueriesTest, RaycastIgnoringABodyPassesAllItsCollidersInOneCast) {
  // A car of several boxes around the ray's start (chassis z -2..2, nose
  // 1.8..2.8, wing 2.7..3.3, tail -2.8..-1.8) with a trigger ahead of it
  // (3.5..4.5), in front of the scene's trigger (4.5) and wall (9.5).
  auto makeCar = [](const char* name, const Vector3& at) {
    // Builds one kinematic car and returns its Rigidbody, which is the handle that the ignore
    // argument of Raycast takes. The solid boxes are named "Part" in both cars, so a name alone
    // does not tell which car was hit.
    GameObject* car = GameObject::Create(name);
    car->transform()->SetPosition(at);
    auto* rb = car->AddComponent<engine::Rigidbody>();
    rb->useGravity = false;
    rb->isKinematic = true;
    const Vector3 parts[][2] = {{{0.0f, 0.0f, 0.0f}, {2.0f, 0.6f, 4.0f}},
                                {{0.0f, 0.0f, 2.3f}, {1.0f, 0.4f, 1.0f}},
                                {{0.0f, 0.0f, 3.0f}, {2.0f, 0.1f, 0.6f}},
                                {{0.0f, 0.0f, -2.3f}, {1.0f, 0.4f, 1.0f}}};
    AddBoxParts(car, parts);
    GameObject* zone = GameObject::Create("CarZone");
    zone->transform()->SetParent(car->transform(), false);
    zone->transform()->SetLocalPosition({0.0f, 0.0f, 4.0f});
    auto* trigger = zone->AddComponent<engine::BoxCollider>();
    trigger->size = {2.0f, 2.0f, 1.0f};
    trigger->isTrigger = true;
    return rb;
  };
  // Self surrounds the start of the rays. Other stands 20 m to the left, and its 2 m wide chassis
  // has its near side at x = -19.
  engine::Rigidbody* self = makeCar("Self", {0.0f, 1.0f, 0.0f});
  engine::Rigidbody* other = makeCar("Other", {-20.0f, 1.0f, 0.0f});
  Step();
  const Vector3 from{0.0f, 1.0f, 0.0f};

  struct Case {
    const char* name;
    Vector3 direction;
    QueryTriggerInteraction triggers;
    const engine::Rigidbody* ignore;
    const char* expected;  // nullptr: no hit
    float distance;
  };
  // The chassis contains the start and so never counts, which makes the own nose or tail, 1.8 m
  // away, the first hit when nothing is ignored. Ignoring Self must drop its boxes and its trigger
  // together: the forward ray then reaches the wall at 9.5, or with triggers the scene's zone at
  // 4.5, just where the car's own zone ends.
  const Case cases[] = {
      {"own nose first", engine::Vec3::forward, QueryTriggerInteraction::Ignore, nullptr, "Part",
       1.8f},
      {"own tail first", engine::Vec3::back, QueryTriggerInteraction::Ignore, nullptr, "Part",
       1.8f},
      {"past nose and wing to the wall", engine::Vec3::forward, QueryTriggerInteraction::Ignore,
       self, "Wall", 9.5f},
      {"past the own trigger to the scene's", engine::Vec3::forward,
       QueryTriggerInteraction::Collide, self, "Zone", 4.5f},
      {"past the tail to nothing", engine::Vec3::back, QueryTriggerInteraction::Ignore, self,
       nullptr, 0.0f},
      {"the other car still counts", engine::Vec3::left, QueryTriggerInteraction::Ignore, self,
       "Part", 19.0f},
      {"ignoring the other car instead", engine::Vec3::forward, QueryTriggerInteraction::Ignore,
       other, "Part", 1.8f},
  };
  for (const Case& c : cases) {
    RaycastHit hit;
    const bool any =
        Physics::Raycast(from, c.direction, hit, 100.0f, Layers::AllLayers, c.triggers, c.ignore);
    if (!c.expected) {
      EXPECT_FALSE(any) << c.name;
      continue;
    }
    ASSERT_TRUE(any) << c.name;
    EXPECT_EQ(hit.collider->gameObject()->name(), c.expected) << c.name;
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.name;
    // "Part" is the name of boxes on both cars, so the body is compared as well, to show that the
    // hit did not come from the ignored one.
    if (c.ignore) {
      EXPECT_NE(hit.rigidbody(), c.ignore) << c.name;
    }
  }
  // The other car, ignored, lets a ray through to nothing behind it.
  RaycastHit hit;
  // From x = -10 the other car's side is 9 m away and the ray ends at x = -40. The same ray is
  // cast twice, first to show that it hits the car and then that ignoring the car leaves nothing
  // to hit.
  EXPECT_TRUE(Physics::Raycast({-10.0f, 1.0f, 0.0f}, engine::Vec3::left, hit, 30.0f,
                               Layers::AllLayers, QueryTriggerInteraction::Ignore, nullptr));
  EXPECT_EQ(hit.rigidbody(), other);
  EXPECT_FALSE(Physics::Raycast({-10.0f, 1.0f, 0.0f}, engine::Vec3::left, hit, 30.0f,
                                Layers::AllLayers, QueryTriggerInteraction::Ignore, other));
}

TEST_F(QueriesTest, RaycastFanAnswersEachRayAsRaycastDoes) {
  // A driver's car among turned cars of several boxes (one with a trigger),
  // a sloped ramp and the scene's wall, trigger and pond; fans of rays from
  // the driver's nose, turned round, against single casts ray by ray.
  auto makeCar = [](const char* name, const Vector3& at, float yaw) {
    // Like the car of the test before, but turned by `yaw` degrees, with a cabin box on top and a
    // sphere trigger centred on the car. Being kinematic, it stays where it is put during the
    // Step.
    GameObject* car = GameObject::Create(name);
    car->transform()->SetPosition(at);
    car->transform()->SetRotation(engine::Quat::Euler(0.0f, yaw, 0.0f));
    auto* rb = car->AddComponent<engine::Rigidbody>();
    rb->isKinematic = true;
    const Vector3 parts[][2] = {{{0.0f, 0.0f, 0.0f}, {2.0f, 0.6f, 4.0f}},
                                {{0.0f, 0.5f, -0.3f}, {1.6f, 0.5f, 2.0f}},
                                {{0.0f, 0.0f, 2.3f}, {1.0f, 0.4f, 1.0f}},
                                {{0.0f, 0.0f, -2.3f}, {1.0f, 0.4f, 1.0f}}};
    AddBoxParts(car, parts);
    GameObject* zone = GameObject::Create("CarZone");
    zone->transform()->SetParent(car->transform(), false);
    zone->AddComponent<engine::SphereCollider>()->isTrigger = true;
    return rb;
  };
  engine::Rigidbody* self = makeCar("Self", {0.0f, 1.0f, 0.0f}, 0.0f);
  makeCar("Ahead", {1.5f, 1.0f, 7.0f}, 20.0f);
  makeCar("Beside", {-3.2f, 1.1f, 1.0f}, -5.0f);
  // More than 80 m from the fan's start, well past the longest ray of 20 m, so no ray can reach
  // it.
  makeCar("Far", {60.0f, 1.0f, 60.0f}, 90.0f);
  GameObject* ramp = Box({6.0f, 0.0f, -4.0f}, {4.0f, 1.0f, 8.0f}, 0.0f, "Ramp");
  ramp->transform()->SetRotation(engine::Quat::Euler(-15.0f, 30.0f, 0.0f));
  Step();

  // This point lies inside the driver's own nose box, which spans z 1.8 to 2.8. The row that
  // ignores nothing therefore also covers rays that start inside a collider.
  const Vector3 nose{0.0f, 1.0f, 2.0f};
  // Lengths as a driver's fan has them, with a ray of no length and one of
  // no direction; the ninth is past the fan's size.
  const float lengths[] = {20.0f, 20.0f, 20.0f, 20.0f, 3.0f, 3.0f, 0.0f, 12.0f, 20.0f};
  // Degrees added to the yaw of each case, index for index with `lengths`.
  const float angles[] = {25.0f, -25.0f, 7.0f, -7.0f, 90.0f, -90.0f, 0.0f, 180.0f, 0.0f};
  constexpr int kRays = 9;
  struct Case {
    const char* name;
    float yaw;
    QueryTriggerInteraction triggers;
    const engine::Rigidbody* ignore;
  };
  const Case cases[] = {
      {"ahead past itself", 0.0f, QueryTriggerInteraction::Ignore, self},
      {"turned to the ramp", 100.0f, QueryTriggerInteraction::Ignore, self},
      {"turned back", 180.0f, QueryTriggerInteraction::Ignore, self},
      {"with triggers", 10.0f, QueryTriggerInteraction::Collide, self},
      {"meeting its own parts", -30.0f, QueryTriggerInteraction::Ignore, nullptr},
  };
  // Counts the rays that really hit something, so that the test cannot pass by comparing misses
  // with misses.
  int hitsSeen = 0;
  for (const Case& c : cases) {
    Vector3 directions[kRays];
    for (int i = 0; i < kRays; ++i) {
      // Angle 0 is +Z and 90 is +X: yaw 100 with angle 25 gives 125 degrees, about (0.82, -0.02,
      // -0.57). The slight drop is 0.02 per metre, so a 20 m ray from height 1 ends near 0.6,
      // still above the ground.
      const float a = (c.yaw + angles[i]) * engine::Mathf::Deg2Rad;
      directions[i] = {std::sin(a), -0.02f, std::cos(a)};
    }
    // Replaces the computed direction of ray 6, whose length is 0 as well.
    directions[6] = engine::Vec3::zero;
    RaycastHit fan[kRays];
    // The result is a bit mask in which bit i is set when ray i hit. Nine rays are passed on
    // purpose, to see that the surplus one leaves no bit behind.
    const uint32_t hit = Physics::RaycastFan(nose, directions, lengths, kRays, fan,
                                             Layers::AllLayers, c.triggers, c.ignore);
    EXPECT_EQ(hit >> Physics::kMaxFanRays, 0u) << c.name << ": rays past the fan are not cast";
    // Compares just the rays a fan can hold. The arrays have kRays elements, so kMaxFanRays must
    // not grow beyond that without making them longer.
    for (int i = 0; i < Physics::kMaxFanRays; ++i) {
      RaycastHit one;
      const bool any = Physics::Raycast(nose, directions[i], one, lengths[i], Layers::AllLayers,
                                        c.triggers, c.ignore);
      ASSERT_EQ((hit >> i) & 1u, any ? 1u : 0u) << c.name << " ray " << i;
      if (!any) {
        // The fan's results start out empty, and a ray that misses must leave its entry untouched,
        // so callers have to read the bit and not the entry.
        EXPECT_EQ(fan[i].collider, nullptr) << c.name << " ray " << i << " left as it was";
        continue;
      }
      ++hitsSeen;
      EXPECT_EQ(fan[i].collider, one.collider) << c.name << " ray " << i;
      // Exact equality on floats, here and for point and normal: the fan has to arrive at the very
      // same numbers as the single cast, not merely close ones.
      EXPECT_EQ(fan[i].distance, one.distance) << c.name << " ray " << i;
      EXPECT_EQ(fan[i].point, one.point) << c.name << " ray " << i;
      EXPECT_EQ(fan[i].normal, one.normal) << c.name << " ray " << i;
    }
  }
  // The fans met cars, the ramp and the wall, not only empty space.
  EXPECT_GT(hitsSeen, 12);
}

// Where a ray (unit `dir`, `length` long) enters a box of half size `half`
// in the frame of `t`, worked out apart from the physics module; -1 when it
// misses or starts inside.
double EnterBox(const Vector3& from, const Vector3& dir, float length, const engine::Transform& t,
                const Vector3& half) {
  // Works in the box's own frame, where the box is centred on the origin and lined up with the
  // axes. The transforms used here are unscaled, so lengths along the ray stay in metres.
  const Vector3 p = t.InverseTransformPoint(from), d = t.InverseTransformDirection(dir);
  // The stretch of the ray still inside the box so far, cut down axis by axis. With a start 10 m
  // in front of a box of half depth 0.5, the z axis narrows it to 9.5..10.5.
  double enter = 0.0, leave = length;
  for (int k = 0; k < 3; ++k) {
    // The ray runs parallel to this pair of faces, and dividing by d[k] would blow up. It either
    // lies between them, and the axis sets no limit, or can never enter.
    if (std::abs(d[k]) < 1e-9f) {
      if (std::abs(p[k]) > half[k]) return -1.0;
      continue;
    }
    double t0 = (-static_cast<double>(half[k]) - p[k]) / d[k];
    double t1 = (static_cast<double>(half[k]) - p[k]) / d[k];
    // For a negative direction the far face comes out first, so the two are put in order.
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    if (enter > leave) return -1.0;
  }
  // `enter` is still 0 when no face was crossed on the way in, which means that the ray started
  // inside. That gives -1, matching Raycast, which does not report a collider around its start.
  return enter > 0.0 ? enter : -1.0;
}

TEST_F(QueriesTest, RaysAimedAtThePartsOfAFarTurnedBodyMeetThem) {
  // A body far from the origin, turned about every axis, whose box parts
  // sit apart and one turned within it; fans and single rays from around it
  // aimed just inside the parts' corners and at points of their edges. Each
  // ray must meet the part the box geometry says it meets first, where it
  // says, whichever boxes the cast tests first to pass parts over.
  GameObject* car = GameObject::Create("FarCar");
  // At coordinates near 900 neighbouring floats are about 0.00006 m apart, so rounding shows up
  // here that would not near the origin. The spot also lies beyond the ground, which ends at 500,
  // so a ray can meet only the car.
  car->transform()->SetPosition({900.0f, 40.0f, -700.0f});
  car->transform()->SetRotation(engine::Quat::Euler(4.0f, 37.0f, -3.0f));
  car->AddComponent<engine::Rigidbody>()->isKinematic = true;
  struct Part {
    Vector3 at, size;
    float yaw;
  };
  const Part parts[] = {{{0.0f, 0.0f, 0.0f}, {2.0f, 0.6f, 4.0f}, 0.0f},
                        {{0.0f, 0.0f, 2.4f}, {1.0f, 0.4f, 0.8f}, 0.0f},
                        {{0.0f, 0.6f, -2.4f}, {1.8f, 0.1f, 0.5f}, 15.0f},
                        {{1.3f, 0.1f, 0.0f}, {0.2f, 0.3f, 1.5f}, -20.0f}};
  std::vector<GameObject*> boxes;
  for (const Part& p : parts) {
    GameObject* part = GameObject::Create("Part");
    part->transform()->SetParent(car->transform(), false);
    part->transform()->SetLocalPosition(p.at);
    part->transform()->SetLocalRotation(engine::Quat::Euler(0.0f, p.yaw, 0.0f));
    part->AddComponent<engine::BoxCollider>()->size = p.size;
    boxes.push_back(part);
  }
  Step();

  // A fixed seed, so that a failing ray turns up again on the next run.
  std::mt19937 rng(5);
  auto uniform = [&](float lo, float hi) {
    return std::uniform_real_distribution<float>(lo, hi)(rng);
  };
  // Corners (1 mm inside) and points along edges of every part.
  std::vector<Vector3> targets;
  for (size_t j = 0; j < boxes.size(); ++j) {
    // Pulled in by 1 mm on each axis, so that a target lies just inside its part and a ray at it
    // cannot slip past through rounding.
    const Vector3 half = parts[j].size * 0.5f - Vector3(1e-3f, 1e-3f, 1e-3f);
    for (int corner = 0; corner < 8; ++corner) {
      // The three bits of `corner` choose the signs: corner 5 is binary 101 and gives (1, -1, 1).
      const Vector3 s{corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f,
                      corner & 4 ? 1.0f : -1.0f};
      targets.push_back(boxes[j]->transform()->TransformPoint(s * half));
      Vector3 edge = s * half;
      // Slides the corner along one axis to a random point of that edge. Corner 5 moves along axis
      // 5 % 3 = 2, which is z. Four parts with eight corners each make 64 targets in all.
      edge[corner % 3] *= uniform(-1.0f, 1.0f);
      targets.push_back(boxes[j]->transform()->TransformPoint(edge));
    }
  }
  // The part entered first, with the distance to it and to the next one entered. A part of -1 or a
  // negative distance means that there is none.
  struct Nearest {
    int part = -1;
    double distance = -1.0, runnerUp = -1.0;
  };
  auto nearest = [&](const Vector3& from, const Vector3& dir, float length) {
    Nearest n;
    for (size_t j = 0; j < boxes.size(); ++j) {
      const double d = EnterBox(from, dir, length, *boxes[j]->transform(), parts[j].size * 0.5f);
      if (d < 0.0) continue;
      if (n.part < 0 || d < n.distance) {
        // The former best becomes the runner-up. For the first part found this copies -1, which
        // still reads as no runner-up.
        n.runnerUp = n.distance;
        n.part = static_cast<int>(j);
        n.distance = d;
      } else if (n.runnerUp < 0.0 || d < n.runnerUp) {
        n.runnerUp = d;
      }
    }
    return n;
  };
  auto check = [&](const Nearest& want, bool got, const RaycastHit& hit, const char* kind) {
    // A failed ASSERT leaves just this lambda. That keeps the lines below from reading a collider
    // that is not there, while the test goes on with its next ray.
    ASSERT_TRUE(got) << kind;
    EXPECT_NEAR(hit.distance, want.distance, 2e-3) << kind;
    // Two parts entered at the same distance (within rounding) may share it.
    if (want.runnerUp < 0.0 || want.runnerUp - want.distance > 2e-3) {
      EXPECT_EQ(hit.collider->gameObject(), boxes[static_cast<size_t>(want.part)]) << kind;
    }
  };
  int rays = 0;
  for (int n = 0; n < 300; ++n) {
    const Vector3 around{uniform(-1.0f, 1.0f), uniform(-1.0f, 1.0f), uniform(-1.0f, 1.0f)};
    // A very short vector gives a poor direction once normalised, so such a draw is skipped.
    if (engine::Vec3::Magnitude(around) < 0.2f) continue;
    // The parts reach about 3.1 m from the car's centre at most, so a start at least 3.5 m away is
    // outside them.
    const Vector3 from =
        car->transform()->position() + engine::Vec3::Normalized(around) * uniform(3.5f, 9.0f);
    Vector3 directions[6];
    float lengths[6];
    Nearest want[6];
    bool inside = false;
    for (int i = 0; i < 6; ++i) {
      const Vector3 to = targets[std::uniform_int_distribution<size_t>(0, targets.size() - 1)(rng)];
      directions[i] = engine::Vec3::Normalized(to - from);
      // Half as long again as the way to the target, so the ray ends beyond it and not right at
      // the surface.
      lengths[i] = engine::Vec3::Magnitude(to - from) * 1.5f;
      want[i] = nearest(from, directions[i], lengths[i]);
      inside |= want[i].part < 0;  // the start is inside a part
    }
    if (inside) continue;
    RaycastHit fan[6];
    const uint32_t hit = Physics::RaycastFan(from, directions, lengths, 6, fan, Layers::AllLayers,
                                             QueryTriggerInteraction::Ignore, nullptr);
    for (int i = 0; i < 6; ++i) {
      check(want[i], (hit >> i) & 1u, fan[i], "fan");
      RaycastHit one;
      // `one` is passed by reference, so check reads it after the cast has filled it.
      check(want[i], Physics::Raycast(from, directions[i], one, lengths[i]), one, "single");
      ++rays;
    }
  }
  // At most 300 × 6 = 1800 rays are possible. The bound makes sure that skipped rounds have not
  // emptied the test, as at least 167 rounds must have run.
  EXPECT_GT(rays, 1000);
}

TEST_F(QueriesTest, SphereCastStopsAtTheSurfaceMinusItsRadius) {
  RaycastHit hit;
  ASSERT_TRUE(Physics::SphereCast({0.0f, 1.0f, 0.0f}, 0.5f, engine::Vec3::forward, hit));
  EXPECT_EQ(hit.collider->gameObject(), wall_);
  // The distance is how far the sphere's centre travels, 9.5 - 0.5 = 9, while the hit point lies
  // on the wall's face at 9.5.
  EXPECT_NEAR(hit.distance, 9.0f, 0.01f);
  EXPECT_NEAR(hit.point.z, 9.5f, 0.01f);
  // Passes beside the wall that a ray of the same line would miss... and
  // clips one a ray misses.
  EXPECT_FALSE(Physics::Raycast({2.3f, 1.0f, 0.0f}, engine::Vec3::forward, hit, 15.0f));
  // The wall ends at x = 2, so a ray at 2.3 passes 0.3 m beside it, but a sphere of radius 0.5
  // reaches in to 1.8. It touches the wall's edge with its centre near z = 9.5 - 0.4 = 9.1.
  EXPECT_TRUE(Physics::SphereCast({2.3f, 1.0f, 0.0f}, 0.5f, engine::Vec3::forward, hit, 15.0f));
}

TEST_F(QueriesTest, OverlapSphereFindsTheCollidersItTouches) {
  // Sorted by name, so the checks do not depend on the order in which the overlap lists its
  // colliders.
  auto names = [](const std::vector<engine::Collider*>& found) {
    std::vector<std::string> out;
    for (auto* c : found) out.push_back(c->gameObject()->name());
    std::sort(out.begin(), out.end());
    return out;
  };
  // Midway between zone and wall and a little above them: the nearest point of each is 0.5 m down
  // and 2 m along, about 2.06 m away and within 2.2. The ground, 2.5 m below, stays out of reach.
  EXPECT_EQ(names(Physics::OverlapSphere({0.0f, 2.5f, 7.5f}, 2.2f)),
            std::vector<std::string>{"Wall"});
  EXPECT_EQ(names(Physics::OverlapSphere({0.0f, 2.5f, 7.5f}, 2.2f, Layers::AllLayers,
                                         QueryTriggerInteraction::Collide)),
            (std::vector<std::string>{"Wall", "Zone"}));
  EXPECT_EQ(names(Physics::OverlapSphere({0.0f, 0.5f, 0.0f}, 1.0f)),
            std::vector<std::string>{"Ground"});
  EXPECT_TRUE(Physics::OverlapSphere({0.0f, 50.0f, 0.0f}, 1.0f).empty());
}

TEST_F(QueriesTest, CollidersAddedThisFrameAreQueryableAtOnce) {
  // There is no Step between making the post and casting, nor between destroying it and casting
  // again. The post's face at 2.5 hides the wall, and the wall is back as soon as the post is
  // gone.
  GameObject* post = Box({0.0f, 1.0f, 3.0f}, {1, 2, 1}, 0.0f, "Post");
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0.0f, 1.0f, 0.0f}, engine::Vec3::forward, hit));
  EXPECT_EQ(hit.collider->gameObject(), post);
  engine::DestroyImmediate(post);
  ASSERT_TRUE(Physics::Raycast({0.0f, 1.0f, 0.0f}, engine::Vec3::forward, hit));
  EXPECT_EQ(hit.collider->gameObject(), wall_);
}

TEST_F(QueriesTest, RaysFindStaticCollidersWhereTheyAreNowAndOnTheirLayerNow) {
  // Each change in turn, taken in by a step; rays along +Z at height 1.
  const uint32_t noWater = ~Layers::Mask(Layers::Water);
  struct Case {
    const char* name;
    std::function<void()> change;
    float x;  // where the ray runs
    uint32_t mask;
    const char* expected;  // nullptr: no hit
    float distance;
  };
  // The rows build on one another and must stay in this order. The wall moved in the second row is
  // why the third finds nothing at x = 0, with the pond still masked out. The pond turns up once
  // it is on Default, and is gone for good before the last row puts a post behind its place.
  const Case cases[] = {
      {"as built", [] {}, 0.0f, noWater, "Wall", 9.5f},
      {"wall moved aside",
       [&] {
         wall_->transform()->SetPosition({10.0f, 1.0f, 30.0f});
       },
       10.0f, noWater, "Wall", 29.5f},
      {"not where it was", [] {}, 0.0f, noWater, nullptr, 0.0f},
      {"pond now on Default", [&] { water_->SetLayer(Layers::Default); }, 0.0f, noWater, "Pond",
       19.5f},
      {"wall on Water", [&] { wall_->SetLayer(Layers::Water); }, 10.0f, Layers::Mask(Layers::Water),
       "Wall", 29.5f},
      {"pond gone", [&] { engine::DestroyImmediate(water_); }, 0.0f, noWater, nullptr, 0.0f},
      {"a new post",
       [&] {
         Box({0.0f, 1.0f, 40.0f}, {1, 2, 1}, 0.0f, "Post");
       },
       0.0f, noWater, "Post", 39.5f},
  };
  for (const Case& c : cases) {
    // The change comes first, then one Step to take it in, then the ray.
    c.change();
    Step();
    RaycastHit hit;
    const bool any =
        Physics::Raycast({c.x, 1.0f, 0.0f}, engine::Vec3::forward, hit, 100.0f, c.mask);
    if (!c.expected) {
      EXPECT_FALSE(any) << c.name << ": " << (any ? hit.collider->gameObject()->name() : "");
      continue;
    }
    ASSERT_TRUE(any) << c.name;
    EXPECT_EQ(hit.collider->gameObject()->name(), c.expected) << c.name;
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.name;
  }
}

TEST_F(QueriesTest, RaysFollowBodiesThatComeGoAndSwapTheirParts) {
  // A body at x = 20 with one box; rays down onto it from above.
  GameObject* car = GameObject::Create("Car");
  car->transform()->SetPosition({20.0f, 1.0f, 0.0f});
  auto* rb = car->AddComponent<engine::Rigidbody>();
  rb->isKinematic = true;
  GameObject* roof = GameObject::Create("Roof");
  roof->transform()->SetParent(car->transform(), false);
  roof->AddComponent<engine::BoxCollider>()->size = {2.0f, 1.0f, 2.0f};
  // Kept outside makeZone so that a later row can destroy the current trigger and have this point
  // to its replacement.
  GameObject* zone = nullptr;
  auto makeZone = [&](float x) {
    zone = GameObject::Create("CarZone");
    zone->transform()->SetParent(car->transform(), false);
    // Two metres above the car's origin: the trigger spans y 2.5 to 3.5 and the roof ends at 1.5,
    // so a ray from above meets the trigger first.
    zone->transform()->SetLocalPosition({x, 2.0f, 0.0f});
    auto* box = zone->AddComponent<engine::BoxCollider>();
    box->size = {1.0f, 1.0f, 1.0f};
    box->isTrigger = true;
  };
  makeZone(0.0f);
  struct Case {
    const char* name;
    std::function<void()> change;
    const char* expected;  // what a ray down through the roof meets first
    bool onBody;
  };
  // Again the rows build on one another. The switched-off body must leave its roof in place but
  // without a Rigidbody on the hit, and the last row destroys the car, after which rb, roof and
  // zone may not be used.
  const Case cases[] = {
      {"the body's trigger over its roof", [] {}, "CarZone", true},
      // One object gone and one made in the same frame: as many as before.
      {"trigger moved aside",
       [&] {
         // Since the number of colliders is the same before and after, a count alone cannot reveal
         // this change. The new trigger is 5 m to the side, at x 24.5 to 25.5, so the ray at x =
         // 20 now falls through to the roof.
         engine::DestroyImmediate(zone);
         makeZone(5.0f);
       },
       "Roof", true},
      {"body switched off: the roof stays as a static part", [&] { rb->SetEnabled(false); }, "Roof",
       false},
      {"body back", [&] { rb->SetEnabled(true); }, "Roof", true},
      {"car gone", [&] { engine::DestroyImmediate(car); }, "Ground", false},
  };
  for (const Case& c : cases) {
    c.change();
    Step();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({20.0f, 10.0f, 0.0f}, engine::Vec3::down, hit, 100.0f,
                                 Layers::AllLayers, QueryTriggerInteraction::Collide))
        << c.name;
    EXPECT_EQ(hit.collider->gameObject()->name(), c.expected) << c.name;
    EXPECT_EQ(hit.rigidbody() != nullptr, c.onBody) << c.name;
  }
}

TEST_F(QueriesTest, ColliderBoundsAndClosestPoint) {
  auto* wall = wall_->GetComponent<engine::BoxCollider>();
  Vector3 mn, mx;
  wall->GetBounds(mn, mx);
  // World-space bounds: centre (0, 1, 10) plus and minus half the size, (2, 1, 0.5). These values
  // are exact in binary, which is why plain equality will do.
  EXPECT_EQ(mn, Vector3(-2.0f, 0.0f, 9.5f));
  EXPECT_EQ(mx, Vector3(2.0f, 2.0f, 10.5f));
  EXPECT_EQ(wall->ClosestPoint({0.0f, 1.0f, 0.0f}), Vector3(0.0f, 1.0f, 9.5f));
  // A point inside the box is its own closest point and is not pushed out to a face.
  EXPECT_EQ(wall->ClosestPoint({0.5f, 1.0f, 10.0f}), Vector3(0.5f, 1.0f, 10.0f)) << "inside";
  auto* ground = ground_->GetComponent<engine::MeshCollider>();
  EXPECT_NEAR(ground->ClosestPoint({3.0f, 7.0f, -4.0f}).y, 0.0f, 1e-4f);
}

}  // namespace
