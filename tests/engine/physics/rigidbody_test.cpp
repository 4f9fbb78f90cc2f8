// Bodies: force modes, drag, kinematic bodies, sleep, spin limit, teleports
// and the centre of mass.
#include <cmath>
#include <limits>

#include "tests/engine/physics/physics_fixture.h"

namespace {

using engine::ForceMode;
using engine::Rigidbody;
using engine::Vector3;

class RigidbodyTest : public test::PhysicsTest {
 protected:
  // With gravity off and nothing nearby, the velocity shows just what a test applies. The mass
  // must be above 0, since Box adds no Rigidbody otherwise.
  Rigidbody* FloatingBox(float mass = 10.0f, const Vector3& at = {0.0f, 10.0f, 0.0f}) {
    auto* rb = Box(at, {1.0f, 1.0f, 1.0f}, mass)->GetComponent<Rigidbody>();
    rb->useGravity = false;
    return rb;
  }
};

// Pushes its body every physics step for a while.
class Pusher final : public engine::Behaviour {
  ENGINE_COMPONENT(Pusher)
 public:
  Vector3 force{0.0f};
  Vector3 torque{0.0f};
  ForceMode mode = ForceMode::Force;
  // Physics steps left to push; FixedUpdate counts it down and does nothing once it reaches 0.
  int steps = 0;
  void FixedUpdate() override {
    if (steps <= 0) return;
    --steps;
    auto* rb = GetComponent<Rigidbody>();
    // A zero vector is skipped, so a test can set just a force or just a torque and the other call
    // is never made.
    if (force != engine::Vec3::zero) rb->AddForce(force, mode);
    if (torque != engine::Vec3::zero) rb->AddTorque(torque, mode);
  }
};

struct ModeCase {
  const char* name;
  ForceMode mode;
  float amount;  // applied every step for `steps` steps to a 10 kg body
  int steps;
  float speed;  // m/s afterwards
};

// Runs the test below once for each ModeCase, on top of the floating box helper.
class ForceModeTest : public RigidbodyTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ForceModeTest, ChangesVelocityAsTheModeSays) {
  const ModeCase& c = GetParam();
  Rigidbody* rb = FloatingBox(10.0f);
  auto* pusher = rb->gameObject()->AddComponent<Pusher>();
  pusher->force = {c.amount, 0.0f, 0.0f};
  pusher->mode = c.mode;
  pusher->steps = c.steps;
  // Five steps more than the pusher uses, so the check also shows that the speed stays once the
  // pushing ends.
  Step(c.steps + 5);
  EXPECT_NEAR(rb->velocity().x, c.speed, 1e-3f);
  EXPECT_NEAR(rb->velocity().y, 0.0f, 1e-5f);
}

// Four ways to reach 10 m/s with a 10 kg body. Force: 100 / 10 × 1 s. Acceleration: 10 × 1 s, with
// no regard to mass. Impulse: 100 / 10 in a single step. VelocityChange: 10 at once, again without
// the mass. The last argument names each test after its mode.
INSTANTIATE_TEST_SUITE_P(
    Modes, ForceModeTest,
    ::testing::Values(ModeCase{"Force", ForceMode::Force, 100.0f, 50, 10.0f},  // 100 N, 1 s, 10 kg
                      ModeCase{"Acceleration", ForceMode::Acceleration, 10.0f, 50, 10.0f},
                      ModeCase{"Impulse", ForceMode::Impulse, 100.0f, 1, 10.0f},
                      ModeCase{"VelocityChange", ForceMode::VelocityChange, 10.0f, 1, 10.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RigidbodyTest, TorqueModesSpinTheBody) {
  struct Case {
    ForceMode mode;
    float amount;
    int steps;
  };
  // A 6 kg unit cube has an inertia of 1 kg·m² about each axis.
  const Case cases[] = {{ForceMode::Force, 1.0f, 50},
                        {ForceMode::Acceleration, 1.0f, 50},
                        {ForceMode::Impulse, 1.0f, 1},
                        {ForceMode::VelocityChange, 1.0f, 1}};
  // Each body is placed 5 m along from the one before, because the earlier ones stay in the scene
  // and must not touch it.
  float x = 0.0f;
  for (const Case& c : cases) {
    Rigidbody* rb = FloatingBox(6.0f, {x, 10.0f, 0.0f});
    // Any angular drag would take away some of the spin that is checked below.
    rb->angularDrag = 0.0f;
    x += 5.0f;
    auto* pusher = rb->gameObject()->AddComponent<Pusher>();
    pusher->torque = {0.0f, c.amount, 0.0f};
    pusher->mode = c.mode;
    pusher->steps = c.steps;
    Step(c.steps + 2);
    // For a cube of side 1 the inertia is m × (1 + 1) / 12, so 6 kg gives 1 and each mode should
    // end at 1 rad/s.
    EXPECT_NEAR(rb->inertiaTensor().y, 1.0f, 1e-4f);
    EXPECT_NEAR(rb->angularVelocity().y, 1.0f, 1e-3f) << static_cast<int>(c.mode);
  }
}

TEST_F(RigidbodyTest, ForceAtAPointOffTheCentreAlsoTurns) {
  Rigidbody* rb = FloatingBox(6.0f);
  rb->angularDrag = 0.0f;
  const Vector3 centre = rb->worldCenterOfMass();
  // No Step follows in this test: an impulse changes both velocities at once. The linear part is 6
  // / 6 kg = 1 m/s, wherever the impulse is applied.
  rb->AddForceAtPosition({0.0f, 0.0f, 6.0f}, centre + Vector3(0.5f, 0.0f, 0.0f),
                         ForceMode::Impulse);
  EXPECT_NEAR(rb->velocity().z, 1.0f, 1e-4f);
  // r × J = (0.5, 0, 0) × (0, 0, 6) = (0, -3, 0); inertia 1.
  EXPECT_NEAR(rb->angularVelocity().y, -3.0f, 1e-3f);
  // The velocity of a point is v + ω × r: along z that is 1 + 3 × 0.5 = 2.5.
  EXPECT_NEAR(rb->GetPointVelocity(centre + Vector3(0.5f, 0.0f, 0.0f)).z, 2.5f, 1e-3f);
}

TEST_F(RigidbodyTest, ForcesAtPositionsTogetherMatchOneCallEach) {
  // Offsets from each body's centre; a non-finite force or point is skipped
  // without stopping the others.
  const float inf = std::numeric_limits<float>::infinity();
  // Read index for index with `offsets`. Entry 2 has an infinite force and entry 5 an infinite
  // point, so both are to be skipped, while entry 1 is a plain zero.
  const Vector3 forces[] = {{0.0f, -310.5f, 1.25f}, {0.0f, 0.0f, 0.0f},  {inf, 0.0f, 0.0f},
                            {0.0f, 127.3f, -0.6f},  {4.0f, 55.5f, 0.0f}, {1.0f, 2.0f, 3.0f}};
  const Vector3 offsets[] = {{-0.8f, -0.4f, 1.3f},  {0.8f, -0.4f, 1.3f},  {0.1f, 0.2f, 0.3f},
                             {-0.8f, -0.4f, -1.2f}, {0.8f, -0.4f, -1.2f}, {0.0f, inf, 0.0f}};
  constexpr int kCount = 6;
  // The same body at the same place each run, pushed one way or the other.
  auto run = [&](bool together) {
    Rigidbody* rb = FloatingBox(7.0f, {0.0f, 10.0f, 0.0f});
    // A starting spin and one step give the body a slightly turned pose, so the comparison does
    // not rest on an axis-aligned one.
    rb->SetAngularVelocity({0.3f, -0.2f, 0.1f});
    Step(1);
    Vector3 points[kCount];
    // Taken after the step, from the centre of mass as it is now, so both runs push at matching
    // points.
    for (int i = 0; i < kCount; ++i) points[i] = rb->worldCenterOfMass() + offsets[i];
    if (together) {
      rb->AddForcesAtPositions(forces, points, kCount);
    } else {
      for (int i = 0; i < kCount; ++i) rb->AddForceAtPosition(forces[i], points[i]);
    }
    Step(1);
    const std::pair<Vector3, Vector3> out{rb->velocity(), rb->angularVelocity()};
    // The velocities are copied out before this. The Step that follows lets the body go before the
    // next run puts another in the same place.
    engine::Destroy(rb->gameObject());
    Step(1);
    return out;
  };
  const auto single = run(false);
  const auto batched = run(true);
  // Bit for bit: the same forces and torques summed in the same order.
  EXPECT_NE(single.second, Vector3(0.3f, -0.2f, 0.1f));
  // Exact equality, so the batched call has to give the same bits as the single calls. Adding the
  // forces up in another order could already break this.
  EXPECT_EQ(batched.first, single.first);
  EXPECT_EQ(batched.second, single.second);

  // Waking: a sleeping body wakes for a real force, not for zero ones.
  struct WakeCase {
    const char* what;
    Vector3 force;
    bool wakes;
  };
  const WakeCase wakeCases[] = {{"zero force", {0.0f, 0.0f, 0.0f}, false},
                                {"real force", {0.0f, 5.0f, 0.0f}, true}};
  for (const WakeCase& c : wakeCases) {
    Rigidbody* rb = FloatingBox(1.0f, {40.0f, 10.0f, 0.0f});
    Step(1);
    // Put to sleep by hand, so the check below depends on the force alone and not on how long the
    // body has rested.
    rb->Sleep();
    const Vector3 point = rb->worldCenterOfMass();
    rb->AddForcesAtPositions(&c.force, &point, 1);
    EXPECT_EQ(rb->IsSleeping(), !c.wakes) << c.what;
    engine::Destroy(rb->gameObject());
    Step(1);
  }
}

TEST_F(RigidbodyTest, RelativeForceFollowsTheBody) {
  Rigidbody* rb = FloatingBox(1.0f);
  rb->SetRotation(engine::Quat::Euler(0.0f, 90.0f, 0.0f));  // facing +X
  // Turned 90 degrees about Y, the body's own +Z points along world +X, so the push shows up in x.
  // Both calls take effect without a Step.
  rb->AddRelativeForce({0.0f, 0.0f, 2.0f}, ForceMode::VelocityChange);
  EXPECT_NEAR(rb->velocity().x, 2.0f, 1e-4f);
  EXPECT_NEAR(rb->velocity().z, 0.0f, 1e-4f);
}

TEST_F(RigidbodyTest, DragSlowsAsOneOverOnePlusDragTimesStep) {
  Rigidbody* rb = FloatingBox(1.0f);
  rb->drag = 1.5f;
  rb->SetVelocity({10.0f, 0.0f, 0.0f});
  Step(50);
  // Each step divides the speed by 1 + 1.5 × 0.02 = 1.03. Over 50 steps that leaves about 2.281
  // m/s, while a smooth exponential decay would give 2.231, too far off for the tolerance.
  EXPECT_NEAR(rb->velocity().x, 10.0f * std::pow(1.0f / (1.0f + 1.5f * 0.02f), 50.0f), 1e-3f);
}

TEST_F(RigidbodyTest, GravityPullsOnlyBodiesThatUseIt) {
  Rigidbody* falling = Box({0.0f, 50.0f, 0.0f}, {1, 1, 1}, 1.0f)->GetComponent<Rigidbody>();
  Rigidbody* floating = FloatingBox();
  Step(50);
  // Fifty steps of 0.02 s make one second of fall.
  EXPECT_NEAR(falling->velocity().y, -9.81f, 1e-3f);
  EXPECT_NEAR(floating->velocity().y, 0.0f, 1e-6f);
  // Changed while the scene runs and used from the next step on: the second second adds 2 m/s,
  // which gives 11.81. SetUp restores the normal gravity for the next test.
  engine::Physics::gravity = {0.0f, -2.0f, 0.0f};
  Step(50);
  EXPECT_NEAR(falling->velocity().y, -11.81f, 1e-3f);
}

TEST_F(RigidbodyTest, KinematicBodyFollowsItsTransformAndPushesOthers) {
  Ground();
  engine::GameObject* pusher = Box({-3.0f, 0.5f, 0.0f}, {1, 1, 1}, 100.0f, "Pusher");
  auto* rb = pusher->GetComponent<Rigidbody>();
  rb->isKinematic = true;
  Rigidbody* crate = Box({0.0f, 0.5f, 0.0f}, {1, 1, 1}, 1.0f, "Crate")->GetComponent<Rigidbody>();
  Step(20);
  EXPECT_NEAR(pusher->transform()->position().y, 0.5f, 1e-5f) << "no gravity on a kinematic body";
  for (int i = 0; i < 100; ++i) {
    // Moves 0.05 m per step, from -3 to -3 + 0.05 × 99 = 1.95. Each move is followed by its own
    // Step, so the crate is pushed along and not jumped over.
    pusher->transform()->SetPosition({-3.0f + 0.05f * static_cast<float>(i), 0.5f, 0.0f});
    Step();
  }
  EXPECT_NEAR(pusher->transform()->position().x, 1.95f, 1e-4f);
  // In contact the crate's centre would be at 1.95 + 0.5 + 0.5 = 2.95; the looser bound leaves
  // room for the solver.
  EXPECT_GT(crate->position().x, 2.3f) << "the crate was pushed ahead";
  const Vector3 before = rb->velocity();
  rb->AddForce({1000.0f, 0.0f, 0.0f}, ForceMode::Impulse);
  EXPECT_EQ(rb->velocity(), before) << "forces do not move a kinematic body";
}

TEST_F(RigidbodyTest, SwitchingKinematicOffLetsItFall) {
  Rigidbody* rb = Box({0.0f, 10.0f, 0.0f}, {1, 1, 1}, 1.0f)->GetComponent<Rigidbody>();
  rb->isKinematic = true;
  Step(10);
  EXPECT_NEAR(rb->position().y, 10.0f, 1e-5f);
  rb->isKinematic = false;
  Step(10);
  // Ten steps are 0.2 s of fall, roughly 0.2 m, comfortably past the 0.1 m asked for.
  EXPECT_LT(rb->position().y, 9.9f);
}

TEST_F(RigidbodyTest, RestingBodySleepsAndAForceWakesIt) {
  Ground();
  Rigidbody* rb = Box({0.0f, 0.5f, 0.0f}, {1, 1, 1}, 1.0f)->GetComponent<Rigidbody>();
  // Four seconds at rest on the ground, time enough for the body to fall asleep by itself.
  Step(200);
  EXPECT_TRUE(rb->IsSleeping());
  rb->AddForce({0.0f, 100.0f, 0.0f}, ForceMode::Impulse);
  EXPECT_FALSE(rb->IsSleeping());
  Step();
  // The impulse gives the 1 kg box 100 m/s, which is about 2 m in one step.
  EXPECT_GT(rb->position().y, 0.6f);
  rb->Sleep();
  EXPECT_TRUE(rb->IsSleeping());
  // Putting a body to sleep also clears its velocity, so the upward speed from the impulse is gone
  // and WakeUp does not bring it back.
  EXPECT_EQ(rb->velocity(), engine::Vec3::zero);
  rb->WakeUp();
  EXPECT_FALSE(rb->IsSleeping());
}

TEST_F(RigidbodyTest, SpinIsHeldToTheMaximumAngularVelocity) {
  Rigidbody* rb = FloatingBox();
  rb->angularDrag = 0.0f;
  rb->maxAngularVelocity = 6.0f;
  rb->SetAngularVelocity({0.0f, 50.0f, 0.0f});
  // The limit is checked after a step, which brings the 50 rad/s down to 6.
  Step();
  EXPECT_NEAR(engine::Vec3::Magnitude(rb->angularVelocity()), 6.0f, 1e-3f);
}

TEST_F(RigidbodyTest, TeleportKeepsTheVelocityAndMovesTheTransform) {
  Rigidbody* rb = FloatingBox();
  rb->SetVelocity({1.0f, 0.0f, 0.0f});
  Step();
  rb->SetPosition({100.0f, 5.0f, 0.0f});
  // SetPosition shows in the transform and in the body at once, before any step.
  EXPECT_EQ(rb->transform()->position(), Vector3(100.0f, 5.0f, 0.0f));
  EXPECT_EQ(rb->position(), Vector3(100.0f, 5.0f, 0.0f));
  EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-5f);
  Step(50);
  EXPECT_NEAR(rb->position().x, 101.0f, 1e-3f);
  // Moving the transform teleports the body at the next step.
  rb->transform()->SetPosition({-20.0f, 5.0f, 0.0f});
  Step();
  // The step takes the new place from the transform first and then moves the body by 1 m/s × 0.02
  // s, so it ends at -20 + 0.02.
  EXPECT_NEAR(rb->position().x, -19.98f, 1e-3f);
  rb->SetRotation(engine::Quat::Euler(0.0f, 90.0f, 0.0f));
  EXPECT_NEAR((rb->transform()->rotation() * engine::Vec3::forward).x, 1.0f, 1e-4f);
}

TEST_F(RigidbodyTest, VelocityWrittenBeforeTheSceneRunsIsKept) {
  // A scene built by hand next to the active one. Until Activate, the velocity is just a value
  // kept on the component.
  engine::Scene scene("Building");
  engine::GameObject* go = scene.CreateGameObject("Body");
  auto* rb = go->AddComponent<Rigidbody>();
  rb->SetVelocity({3.0f, 0.0f, 0.0f});
  EXPECT_EQ(rb->velocity(), Vector3(3.0f, 0.0f, 0.0f));
  rb->AddForce({1.0f, 0.0f, 0.0f});  // nothing to push yet; ignored
  scene.Activate();
  EXPECT_EQ(rb->velocity(), Vector3(3.0f, 0.0f, 0.0f));
  scene.Unload();
}

TEST_F(RigidbodyTest, CentreOfMassCanBeSetEveryStepWithoutMovingTheBody) {
  Rigidbody* rb = FloatingBox(10.0f);
  EXPECT_EQ(rb->centerOfMass(), engine::Vec3::zero) << "the box's own centre";
  for (int i = 0; i < 20; ++i) {
    // Climbs from -0.4 to -0.02 over the loop, with a new value before each step.
    rb->SetCenterOfMass({0.0f, -0.4f + 0.02f * static_cast<float>(i), 0.1f});
    Step();
  }
  // position() is the object's origin, not its centre of mass, and must not drift while the centre
  // moves within the body. The centre itself ends at 10 - 0.4 + 0.38 = 9.98.
  EXPECT_NEAR(rb->position().y, 10.0f, 1e-4f);
  EXPECT_NEAR(rb->worldCenterOfMass().y, 10.0f - 0.4f + 0.02f * 19.0f, 1e-4f);
  EXPECT_NEAR(rb->worldCenterOfMass().z, 0.1f, 1e-4f);
  // A push at the centre of mass moves without turning.
  rb->AddForceAtPosition({0.0f, 0.0f, 10.0f}, rb->worldCenterOfMass(), ForceMode::Impulse);
  EXPECT_LT(engine::Vec3::Magnitude(rb->angularVelocity()), 1e-5f);
  rb->ResetCenterOfMass();
  Step();
  EXPECT_LT(engine::Vec3::Magnitude(rb->centerOfMass()), 1e-5f);
}

TEST_F(RigidbodyTest, ChildCollidersFormOneBodyWithTheirVolumeCentre) {
  Ground();
  engine::GameObject* root = engine::GameObject::Create("Dumbbell");
  root->transform()->SetPosition({0.0f, 0.6f, 0.0f});
  auto* rb = root->AddComponent<Rigidbody>();
  rb->mass = 5.0f;
  // A big box on the left, a small one on the right: the centre sits left.
  auto add = [&](float x, float size) {
    engine::GameObject* part = engine::GameObject::Create("Part");
    part->transform()->SetParent(root->transform(), false);
    part->transform()->SetLocalPosition({x, 0.0f, 0.0f});
    part->AddComponent<engine::BoxCollider>()->size = Vector3(size);
    return part;
  };
  add(-1.0f, 1.0f);
  engine::GameObject* small = add(1.0f, 0.5f);
  Step();
  // The two child boxes share the root's Rigidbody and make one body; the static ground is not
  // counted.
  EXPECT_EQ(world().bodyCount(), 1);
  // The centre is weighted by volume, 1 for the big cube and 0.5³ = 0.125 for the small one:
  // -0.875 / 1.125 is about -0.78.
  const float expected = (-1.0f * 1.0f + 1.0f * 0.125f) / 1.125f;
  EXPECT_NEAR(rb->centerOfMass().x, expected, 1e-4f);
  // The centre at x = -0.78 lies over the big box, which spans -1.5 to -0.5, so the body drops 0.1
  // m and stands without tipping.
  Step(150);
  // It rests on the big box; the small one hangs in the air (one body).
  EXPECT_NEAR(root->transform()->position().y, 0.5f, 0.02f);
  EXPECT_LT(engine::Vec3::Magnitude(rb->angularVelocity()), 0.05f);
  EXPECT_EQ(small->GetComponent<engine::BoxCollider>()->attachedRigidbody(), rb);
}

TEST_F(RigidbodyTest, DisablingTheBodyLeavesItsCollidersStatic) {
  engine::GameObject* go = Box({0.0f, 5.0f, 0.0f}, {1, 1, 1}, 1.0f);
  auto* rb = go->GetComponent<Rigidbody>();
  Step(10);
  // The height after a short fall, kept to show that the box stops there once its body is
  // disabled.
  const float y = go->transform()->position().y;
  rb->SetEnabled(false);
  Step(20);
  EXPECT_FLOAT_EQ(go->transform()->position().y, y);
  EXPECT_EQ(go->GetComponent<engine::BoxCollider>()->attachedRigidbody(), nullptr);
  engine::RaycastHit hit;
  // The collider can still be hit where the fall stopped, its top half a metre above the centre.
  EXPECT_TRUE(engine::Physics::Raycast({0.0f, 20.0f, 0.0f}, engine::Vec3::down, hit));
  EXPECT_NEAR(hit.point.y, y + 0.5f, 1e-3f);
  rb->SetEnabled(true);
  Step(20);
  // Enabled again, the body falls on from that height.
  EXPECT_LT(go->transform()->position().y, y - 0.1f);
}

}  // namespace
