// The ray-cast wheel on a 1,200 kg four-wheel rig: rest height, drive,
// brakes, cornering slip, the "IgnoreCollision" layer, and random abuse.
#include <cmath>
#include <random>

#include "engine/math/mathf.h"
#include "tests/engine/physics/car_rig.h"
#include "tests/engine/physics/physics_fixture.h"

namespace {

using engine::Vector3;
using test::BuildCarRig;
using test::CarRig;

// Every test here starts on bare ground, because SetUp lays it after the base fixture has made the
// world. The parameterised suites below inherit this and add only their case type.
class WheelTest : public test::PhysicsTest {
 protected:
  void SetUp() override {
    test::PhysicsTest::SetUp();
    Ground();
  }
  // Lets the rig drop onto its wheels and come to rest.
  void Settle(CarRig& rig, float seconds = 3.0f) {
    (void)rig;
    // This steps the whole world, not just the given rig, so a second rig settles too and any
    // motor or brake already set keeps acting. The cast drops a fraction of a step.
    Step(static_cast<int>(seconds / engine::Time::fixedDeltaTime));
  }
};

// Pushes its body down with a constant force every physics step.
class Press final : public engine::Behaviour {
  ENGINE_COMPONENT(Press)
 public:
  float force = 0.0f;
  void FixedUpdate() override {
    // The body is looked up on each step, and without a Rigidbody nothing is pushed.
    if (auto* rb = GetComponent<engine::Rigidbody>()) rb->AddForce({0.0f, -force, 0.0f});
  }
};

// Only extraLoad and spring enter the expected height. A change of mass or centre of mass must
// leave the rig at its rest height.
struct RestCase {
  const char* name;
  float mass;
  float spring;
  float extraLoad;  // N, pressed down at the centre of mass
  float comShiftZ;  // m, centre of mass moved forward
};

class WheelRestTest : public WheelTest, public ::testing::WithParamInterface<RestCase> {};

TEST_P(WheelRestTest, SettlesAtTheHeightSpringAndMassGive) {
  const RestCase& c = GetParam();
  // Starting 0.2 m too high makes the rig fall onto its springs, so the test shows that it finds
  // the height rather than merely keeping it.
  CarRig rig = BuildCarRig({0.0f, CarRig::kRestHeight + 0.2f, 0.0f});
  rig.body->mass = c.mass;
  if (c.comShiftZ != 0.0f) rig.body->SetCenterOfMass({0.0f, 0.0f, c.comShiftZ});
  for (auto* w : rig.wheels) w->suspensionSpring.spring = c.spring;
  rig.root->AddComponent<Press>()->force = c.extraLoad;
  Settle(rig, 5.0f);

  // The suspension carries the sprung weight at its target; the spring takes
  // any load beyond that (here shared by four wheels).
  const float expected = CarRig::kRestHeight - c.extraLoad / (4.0f * c.spring);
  // LightLoaded sinks 6000 / (4 * 60000) = 0.025 m and HeavyLoaded 8000 / (4 * 40000) = 0.05 m.
  // The two cases without a load must stay at kRestHeight whatever their spring.
  EXPECT_NEAR(rig.root->transform()->position().y, expected, 0.01f);
  for (auto* w : rig.wheels) {
    engine::WheelHit hit;
    ASSERT_TRUE(w->GetGroundHit(hit)) << w->name();
    // Each wheel bears its own share of the weight plus a quarter of the load. For LightLoaded,
    // with 200 kg on a wheel, that is 1962 + 1500 = 3462 N. Using sprungMass() keeps the check
    // valid when the centre of mass is off centre.
    EXPECT_NEAR(hit.force, w->sprungMass() * 9.81f + c.extraLoad / 4.0f, 0.02f * hit.force)
        << w->name();
  }
  const Vector3 up = rig.root->transform()->up();
  // up.y is the cosine of the tilt from vertical, so this allows half a degree. It matters most
  // for SoftNoseHeavy, where equal spring forces front and rear would let the nose drop.
  EXPECT_GT(up.y, std::cos(0.5f * engine::Mathf::Deg2Rad)) << "the body settles level";
  EXPECT_LT(rig.speed(), 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Rigs, WheelRestTest,
                         ::testing::Values(RestCase{"Default", 1200.0f, 35000.0f, 0.0f, 0.0f},
                                           RestCase{"SoftNoseHeavy", 1200.0f, 20000.0f, 0.0f, 0.6f},
                                           RestCase{"LightLoaded", 800.0f, 60000.0f, 6000.0f, 0.0f},
                                           RestCase{"HeavyLoaded", 1600.0f, 40000.0f, 8000.0f,
                                                    0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WheelTest, SprungMassFollowsTheCentreOfMass) {
  CarRig rig = BuildCarRig({0.0f, CarRig::kRestHeight, 0.0f});
  rig.body->SetCenterOfMass({0.0f, 0.0f, 0.65f});  // a quarter of the base ahead
  Step(2);
  // Lever rule: front axle carries (1.3 + 0.65) / 2.6 of the weight.
  const float front = CarRig::kMass * 0.75f / 2.0f, rear = CarRig::kMass * 0.25f / 2.0f;
  // Wheels 0 and 1 are the front pair, 2 and 3 the rear pair. With 1,200 kg the front wheels carry
  // 450 kg each and the rear ones 150 kg each, which adds up to the full mass.
  EXPECT_NEAR(rig.wheels[0]->sprungMass(), front, 1.0f);
  EXPECT_NEAR(rig.wheels[1]->sprungMass(), front, 1.0f);
  EXPECT_NEAR(rig.wheels[2]->sprungMass(), rear, 1.0f);
  EXPECT_NEAR(rig.wheels[3]->sprungMass(), rear, 1.0f);
}

TEST_F(WheelTest, AcceleratesAsTorqueRadiusAndMassPredict) {
  CarRig rig = BuildCarRig({0.0f, CarRig::kRestHeight, 0.0f});
  Settle(rig, 2.0f);
  const float torque = 400.0f;
  // The first argument drives the front wheels and the second the rear ones, as torque per wheel.
  // The front pair therefore rolls free here.
  rig.SetMotor(0.0f, torque);
  const float seconds = 2.0f;
  Step(static_cast<int>(seconds / engine::Time::fixedDeltaTime));
  // The leading 2 counts the driven wheels. Their 800 N m over the radius gives the force, over
  // the mass the acceleration, and times the seconds the speed. The 15% margin leaves room for
  // tyre slip and other small losses.
  const float predicted = 2.0f * torque / CarRig::kRadius / CarRig::kMass * seconds;
  EXPECT_NEAR(rig.forwardSpeed(), predicted, 0.15f * predicted);
  engine::WheelHit hit;
  ASSERT_TRUE(rig.wheels[2]->GetGroundHit(hit));
  EXPECT_GT(hit.forwardSlip, 0.0f) << "driving slip is positive";
  // Below the extremum the tyre is still on the rising part of its friction curve, so more slip
  // gives more grip.
  EXPECT_LT(hit.forwardSlip, rig.wheels[2]->forwardFriction.extremumSlip) << "no wheel spin";
  EXPECT_GT(rig.wheels[2]->rpm(), 0.0f);
  // Turns per minute times 2 pi / 60 gives radians per second, and times the radius gives the
  // speed of the tread. 60 rpm, for example, is 6.28 rad/s.
  EXPECT_NEAR(rig.wheels[0]->rpm() * 2.0f * engine::Mathf::PI / 60.0f * CarRig::kRadius,
              rig.forwardSpeed(), 0.05f * rig.forwardSpeed())
      << "the free front wheel rolls with the ground";
}

TEST_F(WheelTest, ReverseTorqueDrivesBackwards) {
  CarRig rig = BuildCarRig({0.0f, CarRig::kRestHeight, 0.0f});
  Settle(rig, 1.0f);
  rig.SetMotor(-300.0f, -300.0f);
  Step(50);
  EXPECT_LT(rig.forwardSpeed(), -1.0f);
  EXPECT_LT(rig.wheels[0]->rpm(), 0.0f);
}

TEST_F(WheelTest, StopsUnderBrakeTorqueAndHolds) {
  CarRig rig = BuildCarRig({0.0f, CarRig::kRestHeight, 0.0f});
  Settle(rig, 1.0f);
  rig.SetMotor(0.0f, 900.0f);
  while (rig.forwardSpeed() < 15.0f) Step();
  // The motor must be off before braking, or its torque would work against the brakes and the
  // stopping distance below would not apply.
  rig.SetMotor(0.0f, 0.0f);
  // Speed and position are read at the moment the brakes go on. The loop above may end slightly
  // over 15 m/s, so the prediction uses the real speed.
  const float v0 = rig.forwardSpeed();
  const float z0 = rig.root->transform()->position().z;
  const float brake = 400.0f;  // below what locks the wheels
  rig.SetBrake(brake);
  // The count ends the loop if the brakes fail to stop the car, so the test fails instead of
  // running forever.
  int steps = 0;
  while (rig.forwardSpeed() > 0.05f && steps < 500) Step(), ++steps;
  ASSERT_LT(steps, 500) << "the car stops";
  // All four wheels brake, each with a force of torque over radius. This holds only while the
  // tyres grip, because a locked wheel is limited by friction instead.
  const float decel = 4.0f * brake / CarRig::kRadius / CarRig::kMass;
  const float distance = rig.root->transform()->position().z - z0;
  // The distance follows from v squared / (2 * a). From 15 m/s that is 112.5 divided by the
  // deceleration, with 20% allowed either way.
  EXPECT_NEAR(distance, v0 * v0 / (2.0f * decel), 0.2f * v0 * v0 / (2.0f * decel));
  Step(100);
  EXPECT_LT(rig.speed(), 0.05f) << "the brakes hold it";
  EXPECT_NEAR(rig.wheels[0]->rpm(), 0.0f, 1.0f);
}

TEST_F(WheelTest, LockedWheelsSlideWithNegativeSlip) {
  CarRig rig = BuildCarRig({0.0f, CarRig::kRestHeight, 0.0f});
  Settle(rig, 1.0f);
  rig.SetMotor(0.0f, 900.0f);
  while (rig.forwardSpeed() < 15.0f) Step();
  rig.SetMotor(0.0f, 0.0f);
  rig.SetBrake(20000.0f);
  // A few steps are enough to lock the wheels while the car still moves fast. Once it had stopped
  // there would be no slip left to measure.
  Step(5);
  engine::WheelHit hit;
  ASSERT_TRUE(rig.wheels[0]->GetGroundHit(hit));
  EXPECT_LT(hit.forwardSlip, -rig.wheels[0]->forwardFriction.asymptoteSlip);
  // The comparison is exact: a locked wheel must stand still, not jitter around zero.
  EXPECT_EQ(rig.wheels[0]->rpm(), 0.0f);
}

TEST_F(WheelTest, SidewaysSlipGrowsWithSpeedUntilItSlides) {
  CarRig rig = BuildCarRig({0.0f, CarRig::kRestHeight, 0.0f});
  Settle(rig, 1.0f);
  rig.SetSteer(15.0f);
  const float marks[] = {3.0f, 5.0f, 7.0f};
  float slips[3] = {};
  // This is both the index of the next speed mark and the number of marks already recorded.
  int next = 0;
  float maxSlip = 0.0f;
  // Throttle rising slowly in a constant turn.
  for (int i = 0; i < 2500; ++i) {
    // The torque climbs from 250 by 0.5 a step and reaches its limit of 1200 at step 1900, leaving
    // 600 steps at full throttle.
    rig.SetMotor(0.0f, std::min(250.0f + 0.5f * static_cast<float>(i), 1200.0f));
    Step();
    engine::WheelHit hit;
    // A lifted wheel has no contact to read, so such a step neither records a mark nor counts
    // towards the maximum.
    if (!rig.frontLeft()->GetGroundHit(hit)) continue;
    maxSlip = std::max(maxSlip, std::abs(hit.sidewaysSlip));
    // Each slip is taken at the first grounded step at or above its mark, with at most one mark a
    // step.
    if (next < 3 && rig.speed() >= marks[next]) slips[next++] = std::abs(hit.sidewaysSlip);
  }
  // Marks never reached would leave zeros in slips and make the comparisons below meaningless, so
  // the test stops here.
  ASSERT_EQ(next, 3) << "the car gains speed in the turn";
  // On a fixed radius the side force grows with the square of the speed: 25 / 9 = 2.8 times from 3
  // to 5 m/s and 49 / 25 = 1.96 times from 5 to 7. Slip that follows the force therefore clears
  // the factor 1.5 both times.
  for (int i = 1; i < 3; ++i)
    EXPECT_GT(slips[i], 1.5f * slips[i - 1]) << "at " << marks[i] << " m/s";
  EXPECT_LT(slips[2], rig.frontLeft()->sidewaysFriction.extremumSlip) << "still gripping at 7 m/s";
  // The front tyres pass their extremum and the car slides wide.
  EXPECT_GT(maxSlip, rig.frontLeft()->sidewaysFriction.extremumSlip);
  // Steering right turns the car right (clockwise seen from above).
  EXPECT_GT(rig.body->angularVelocity().y, 0.0f);
}

// Counts collisions with other bodies.
class CrashCounter final : public engine::Behaviour {
  ENGINE_COMPONENT(CrashCounter)
 public:
  int crashes = 0;
  void OnCollisionEnter(const engine::Collision& c) override {
    // Contacts without a Rigidbody are skipped, and so are those reported against the rig's own
    // body.
    if (c.rigidbody && c.rigidbody != GetComponent<engine::Rigidbody>()) ++crashes;
  }
};

struct PassCase {
  const char* name;
  int partsLayer;
  bool passes;
};

class WheelLayerTest : public WheelTest, public ::testing::WithParamInterface<PassCase> {};

TEST_P(WheelLayerTest, IgnoreCollisionRigPassesThroughAnotherAndStandsOnTheGround) {
  const PassCase& c = GetParam();
  CarRig mover = BuildCarRig({0.0f, CarRig::kRestHeight, -12.0f}, "Mover");
  CarRig parked = BuildCarRig({0.0f, CarRig::kRestHeight, 0.0f}, "Parked");
  // The brakes keep the parked rig in place, so any shift in its position comes from being hit.
  parked.SetBrake(5000.0f);
  auto* counter = mover.root->AddComponent<CrashCounter>();
  // Only the mover changes layer; the parked rig keeps the layers it was built with.
  test::SetPartsLayer(mover, c.partsLayer);
  Settle(mover, 1.0f);
  mover.SetMotor(0.0f, 600.0f);
  float lowest = 1e9f, highest = -1e9f;
  for (int i = 0; i < 250; ++i) {
    Step();
    const float y = mover.root->transform()->position().y;
    // The first eleven steps are left out, so a jolt as the motor cuts in does not widen the
    // range.
    if (i > 10) lowest = std::min(lowest, y), highest = std::max(highest, y);
  }
  const float moverZ = mover.root->transform()->position().z;
  const Vector3 parkedPos = parked.root->transform()->position();
  if (c.passes) {
    // The mover started at -12 m, so it has covered more than 18 m and left the parked rig at the
    // origin behind it.
    EXPECT_GT(moverZ, 6.0f) << "drove through the parked rig";
    EXPECT_EQ(counter->crashes, 0);
    EXPECT_NEAR(parkedPos.z, 0.0f, 0.01f);
    EXPECT_NEAR(lowest, CarRig::kRestHeight, 0.05f) << "still on its wheels";
    EXPECT_NEAR(highest, CarRig::kRestHeight, 0.05f) << "never climbed the other rig";
  } else {
    // The limit is relative to the parked rig because the impact may push that rig forward.
    EXPECT_LT(moverZ, parkedPos.z - 3.0f) << "stays behind the parked rig";
    EXPECT_GT(counter->crashes, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Layers, WheelLayerTest,
                         ::testing::Values(PassCase{"IgnoreCollision",
                                                    engine::Layers::IgnoreCollision, true},
                                           PassCase{"Default", engine::Layers::Default, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WheelTest, WheelsStandOnTheFloorsTheirLayerSees) {
  // Raised floors beside each other, 1 m above the ground: static on
  // Default, static on Water, and Default again but a trigger.
  const float top = 1.0f;
  struct Case {
    const char* name;
    float x;
    int floorLayer;
    bool trigger;
    int partsLayer;
    bool standsOnFloor;
  };
  const Case cases[] = {
      {"Default floor", -30.0f, engine::Layers::Default, false, engine::Layers::Default, true},
      {"IgnoreCollision on static Default", -10.0f, engine::Layers::Default, false,
       engine::Layers::IgnoreCollision, true},
      {"IgnoreCollision over Water", 10.0f, engine::Layers::Water, false,
       engine::Layers::IgnoreCollision, false},
      {"a trigger floor", 30.0f, engine::Layers::Default, true, engine::Layers::Default, false},
  };
  std::vector<CarRig> rigs;
  for (const Case& c : cases) {
    // The box is centred half its height below top, so it fills 0 to 1 m. Floors 8 m wide and 20 m
    // apart leave each rig alone on its own.
    engine::GameObject* floor = Box({c.x, top - 0.5f, 0.0f}, {8.0f, 1.0f, 12.0f}, 0.0f, c.name);
    floor->SetLayer(c.floorLayer);
    floor->GetComponent<engine::BoxCollider>()->isTrigger = c.trigger;
    // Each rig starts at rest height above its raised floor. One whose wheels do not see that
    // floor drops 1 m to the ground.
    rigs.push_back(BuildCarRig({c.x, top + CarRig::kRestHeight, 0.0f}, c.name));
    test::SetPartsLayer(rigs.back(), c.partsLayer);
  }
  Step(150);
  for (size_t i = 0; i < rigs.size(); ++i) {
    const float y = rigs[i].root->transform()->position().y;
    // The two outcomes lie a full metre apart, so the 0.05 m tolerance cannot confuse them.
    const float expected = (cases[i].standsOnFloor ? top : 0.0f) + CarRig::kRestHeight;
    EXPECT_NEAR(y, expected, 0.05f) << cases[i].name;
  }
}

bool Finite(const Vector3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

TEST_F(WheelTest, RandomTorquesBrakesAndSteeringNeverBreakTheRig) {
  CarRig rig = BuildCarRig({0.0f, CarRig::kRestHeight, 0.0f});
  // The fixed seed repeats the same inputs, so a failure at a reported step can be reached again.
  std::mt19937 rng(1234);
  std::uniform_real_distribution<float> torque(-4000.0f, 4000.0f), brake(0.0f, 6000.0f),
      steer(-45.0f, 45.0f), coin(0.0f, 1.0f);
  float topSpeed = 0.0f;
  for (int i = 0; i < 10000; ++i) {
    for (auto* w : rig.wheels) {
      w->motorTorque = torque(rng);
      // About three draws in ten brake, and the motor torque stays on, so both can act on one
      // wheel at once.
      w->brakeTorque = coin(rng) < 0.3f ? brake(rng) : 0.0f;
    }
    rig.SetSteer(steer(rng));
    Step();
    const Vector3 p = rig.root->transform()->position();
    // Stopping at the first bad value matters, because NaN spreads through later steps and would
    // hide where it began.
    ASSERT_TRUE(Finite(p) && Finite(rig.body->velocity()) && Finite(rig.body->angularVelocity()))
        << "step " << i;
    for (auto* w : rig.wheels) {
      ASSERT_TRUE(std::isfinite(w->rpm())) << "step " << i;
      engine::WheelHit hit;
      if (w->GetGroundHit(hit)) {
        ASSERT_TRUE(std::isfinite(hit.forwardSlip) && std::isfinite(hit.sidewaysSlip) &&
                    std::isfinite(hit.force))
            << "step " << i;
      }
      Vector3 wp;
      engine::Quaternion wr;
      // The pose is checked for lifted wheels too, unlike the contact values above.
      w->GetWorldPose(wp, wr);
      ASSERT_TRUE(Finite(wp)) << "step " << i;
    }
    topSpeed = std::max(topSpeed, rig.speed());
  }
  // A solver that added energy under these inputs would show up as runaway speed, even with all
  // values finite.
  EXPECT_LT(topSpeed, 60.0f);
  EXPECT_GT(rig.root->transform()->position().y, -1.0f) << "never fell through the ground";
}

// The same inputs give the same run, step for step.
TEST_F(WheelTest, RunsAreRepeatable) {
  // Each run tears down the current world, restarts the engine and builds a new world, in that
  // order, so nothing carries over. The calls name the base fixture, which bypasses
  // WheelTest::SetUp, so the ground has to be laid by hand.
  auto run = [&] {
    test::PhysicsTest::TearDown();
    RestartEngine();
    test::PhysicsTest::SetUp();
    Ground();
    CarRig a = BuildCarRig({0.0f, CarRig::kRestHeight, 0.0f}, "A");
    CarRig b = BuildCarRig({1.0f, CarRig::kRestHeight, 8.0f}, "B");
    // The generator is created inside the run, so both runs draw the same sequence from its start.
    std::mt19937 rng(99);
    std::uniform_real_distribution<float> torque(-1500.0f, 2500.0f), steer(-30.0f, 30.0f);
    for (int i = 0; i < 600; ++i) {
      for (CarRig* r : {&a, &b}) {
        r->SetMotor(torque(rng), torque(rng));
        r->SetSteer(steer(rng));
      }
      Step();
    }
    std::vector<float> state;
    for (CarRig* r : {&a, &b}) {
      const Vector3 p = r->root->transform()->position(), v = r->body->velocity();
      state.insert(state.end(), {p.x, p.y, p.z, v.x, v.y, v.z, r->wheels[3]->rpm()});
    }
    return state;
  };
  const std::vector<float> first = run();
  // The comparison covers seven values for each rig and has no tolerance. A NaN would fail it too,
  // since NaN never equals itself.
  EXPECT_EQ(run(), first);
}

struct SlopeCase {
  const char* name;
  float brake;
  bool holds;
};

class WheelSlopeTest : public WheelTest, public ::testing::WithParamInterface<SlopeCase> {};

TEST_P(WheelSlopeTest, BrakesHoldTheCarOnAHill) {
  const SlopeCase& c = GetParam();
  // A 10 degree ramp rising towards +Z.
  engine::GameObject* ramp = engine::GameObject::Create("Ramp");
  ramp->SetLayer(engine::Layers::Ground);
  // A negative pitch lifts the +Z end, so rolling downhill means a falling z.
  ramp->transform()->SetRotation(engine::Quat::Euler(-10.0f, 0.0f, 0.0f));
  ramp->transform()->SetPosition({30.0f, 0.0f, 0.0f});
  ramp->AddComponent<engine::MeshCollider>()->mesh = test::FlatMesh(60.0f, 0.0f, 5.0f);
  const engine::Quaternion tilt = ramp->transform()->rotation();
  // The rest height is measured along the ramp's normal, not straight up. A height h becomes 0.985
  // h up and 0.174 h back towards -Z, which puts all four wheels at the same distance from the
  // slope.
  CarRig rig = BuildCarRig(ramp->transform()->TransformPoint({0.0f, CarRig::kRestHeight, 0.0f}));
  rig.root->transform()->SetRotation(tilt);
  rig.SetBrake(c.brake);
  Step(100);
  // The start is taken after 100 steps, so the suspension settling does not count as movement.
  const Vector3 start = rig.root->transform()->position();
  Step(200);
  const float moved = engine::Vec3::Distance(rig.root->transform()->position(), start);
  if (c.holds) {
    EXPECT_LT(moved, 0.02f);
  } else {
    // Gravity along a 10 degree slope is about 1.7 m/s², which covers 2 m from rest in roughly 1.5
    // s.
    EXPECT_GT(moved, 2.0f);
    EXPECT_LT(rig.root->transform()->position().z, start.z) << "rolls downhill";
  }
}

INSTANTIATE_TEST_SUITE_P(Brakes, WheelSlopeTest,
                         ::testing::Values(SlopeCase{"Held", 2000.0f, true},
                                           SlopeCase{"Free", 0.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WheelTest, LandsFromAJumpOnItsWheelsAndSettles) {
  CarRig rig = BuildCarRig({0.0f, 3.0f, 0.0f});
  float lowest = 1e9f;
  for (int i = 0; i < 200; ++i) {
    Step();
    // The deepest point comes during the landing, so the height is followed at every step and not
    // only at the end.
    lowest = std::min(lowest, rig.root->transform()->position().y);
  }
  // The bump stop holds the wheel tops above the tyres' radius.
  EXPECT_GT(lowest, CarRig::kRadius - 0.03f);
  EXPECT_NEAR(rig.root->transform()->position().y, CarRig::kRestHeight, 0.01f);
  EXPECT_LT(rig.speed(), 0.05f);
}

TEST_F(WheelTest, WheelInTheAirReportsNoGroundAndHangsAtFullTravel) {
  CarRig rig = BuildCarRig({0.0f, 5.0f, 0.0f});
  // Without gravity the rig stays at 5 m, so the wheel's position depends on the suspension travel
  // alone.
  rig.body->useGravity = false;
  Step(2);
  engine::WheelHit hit;
  EXPECT_FALSE(rig.frontLeft()->isGrounded());
  EXPECT_FALSE(rig.frontLeft()->GetGroundHit(hit));
  Vector3 p;
  engine::Quaternion q;
  rig.frontLeft()->GetWorldPose(p, q);
  EXPECT_NEAR(p.y, 5.0f - CarRig::kTravel, 1e-3f);
}

TEST_F(WheelTest, GroundHitNamesTheColliderAndItsMaterial) {
  auto ice = engine::PhysicMaterial::Get("Ice");
  engine::GameObject* pad = Box({0.0f, 0.05f, 0.0f}, {20.0f, 0.1f, 20.0f}, 0.0f, "Pad");
  pad->GetComponent<engine::BoxCollider>()->material = ice;
  CarRig rig = BuildCarRig({0.0f, CarRig::kRestHeight + 0.1f, 0.0f});
  Settle(rig, 1.0f);
  engine::WheelHit hit;
  ASSERT_TRUE(rig.frontLeft()->GetGroundHit(hit));
  // The pad lies on the ground, so the hit must name the upper surface, whose top is at 0.1 m.
  EXPECT_EQ(hit.collider, pad->GetComponent<engine::BoxCollider>());
  EXPECT_EQ(hit.material, ice);
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
  EXPECT_NEAR(hit.point.y, 0.1f, 1e-3f);
  EXPECT_NEAR(hit.forwardDir.z, 1.0f, 1e-3f);
  EXPECT_NEAR(hit.sidewaysDir.x, 1.0f, 1e-3f);
}

TEST_F(WheelTest, SteerAngleTurnsTheWheelPoseRight) {
  CarRig rig = BuildCarRig({0.0f, CarRig::kRestHeight, 0.0f});
  rig.SetSteer(30.0f);
  Step(2);
  Vector3 p;
  engine::Quaternion q;
  rig.frontLeft()->GetWorldPose(p, q);
  const Vector3 forward = q * engine::Vec3::forward;
  // A full 30 degree turn gives x = sin 30 = 0.5. The limit of 0.4 means at least about 23.6
  // degrees, and the positive sign means to the right.
  EXPECT_GT(forward.x, 0.4f);
}

}  // namespace
