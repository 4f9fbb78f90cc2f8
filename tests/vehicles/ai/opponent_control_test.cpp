// OpponentControl on the race kit's car and motorbike in small worlds: a
// loop track whose progress target the test runs ahead of the vehicle (as
// the racer's tracking point does in a race), a straight with a corner
// ahead, and other racers (bodies with race statistics) in the way.
#include "vehicles/ai/opponent_control.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>

#include "engine/core/random.h"
#include "engine/math/quaternion.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/frame_loop.h"
#include "race/core/statistics.h"
#include "tests/support/engine_test.h"
#include "tests/vehicles/car/test_tracks.h"
#include "vehicles/ai/computer_driver.h"
#include "vehicles/kit/car_controller.h"
#include "vehicles/kit/kit_builder.h"
#include "vehicles/kit/motorbike_controller.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// Counts the contacts of the vehicle it sits on with other racers.
class Contacts final : public engine::Behaviour {
  ENGINE_COMPONENT(Contacts)
 public:
  int count = 0;
  void OnCollisionEnter(const engine::Collision& c) override {
    engine::Transform* root = c.collider ? c.collider->transform()->root() : nullptr;
    if (root && root != transform() && root->GetComponent<Statistics>()) ++count;
  }
};

class OpponentControlTest : public EngineTest {
 protected:
  void SetUp() override {
    setenv("RACER_AUDIO", "null", 0);
    engine::Random::InitState(4);
    engine::SceneManager::RegisterScene("OpponentControlTest", [](engine::Scene&) {});
    engine::SceneManager::LoadSceneNow("OpponentControlTest");
  }
  engine::Scene& scene() { return *engine::SceneManager::GetActiveScene(); }

  // A race-kit vehicle of `kind` with the race's driver (Hard: no throttle
  // wander) and the racer's statistics, whose progress target is `target_`.
  OpponentControl* MakeDriven(KitKind kind, Vector3 at,
                              engine::Quaternion rotation = engine::Quat::identity) {
    KitBlueprint bp = kind == KitKind::Car ? KitCarBlueprint() : KitMotorbikeBlueprint();
    bp.name = kind == KitKind::Car ? "Kit Car" : "Kit Bike";
    GameObject* root = BuildKitVehicle(scene(), bp, at, rotation);
    auto* stats = root->AddComponent<Statistics>();
    target_ = scene().CreateGameObject("Tracking Point");
    stats->target = target_;
    OpponentControl* driver = AddRaceKitDriver(*root);
    driver->difficulty = AiDifficulty::Hard;
    return driver;
  }

  // Another racer: a box with race statistics on its root, standing still.
  GameObject* Racer(Vector3 at, float length = 4.0f) {
    GameObject* root = scene().CreateGameObject("Other Racer");
    root->transform()->SetPosition(at);
    root->AddComponent<Statistics>();
    GameObject* shell = scene().CreateGameObject("Body");
    shell->transform()->SetParent(root->transform(), false);
    shell->transform()->SetLocalPosition({0.0f, 0.8f, 0.0f});
    shell->AddComponent<engine::BoxCollider>()->size = {1.8f, 1.2f, length};
    return root;
  }

  void Seconds(float seconds, const std::function<void()>& each = {}) {
    for (int i = 0; i < static_cast<int>(seconds / 0.02f + 0.5f); ++i) {
      if (each) each();
      engine::FrameLoop::Frame(0.02f);
    }
  }

  GameObject* target_ = nullptr;
};

// ---- following the route ----

class OpponentOnALoop : public OpponentControlTest,
                        public ::testing::WithParamInterface<KitKind> {};

// The target runs ahead of the vehicle along a loop of two 200 m
// straights and two bends of radius 50: the driver laps it, on the ribbon,
// at racing speed on the straights and slower through the bends.
TEST_P(OpponentOnALoop, LapsTheLoopOnTheRoad) {
  vehicle_test::Loop loop;
  loop.straight = 200.0f;
  loop.radius = 50.0f;
  loop.width = 14.0f;
  vehicle_test::LoopTrack(scene(), loop, "Asphalt");
  OpponentControl* driver = MakeDriven(GetParam(), loop.PointAt(0.0f) + Vector3(0, 0.3f, 0));
  KitVehicle* vehicle = driver->vehicle();
  ASSERT_NE(vehicle, nullptr);

  float s = 0.0f;  // the vehicle's distance along the loop
  float worstOffset = 0.0f, fastest = 0.0f;
  auto place = [&] {
    // Follow the vehicle's nearest loop point forward from where it was.
    const Vector3 p = vehicle->transform()->position();
    float best = 1e9f, bestS = s;
    for (float d = -2.0f; d <= 10.0f; d += 0.25f) {
      const Vector3 c = loop.PointAt(s + d);
      const float dist = std::hypot(c.x - p.x, c.z - p.z);
      if (dist < best) {
        best = dist;
        bestS = s + d;
      }
    }
    s = bestS;
    worstOffset = std::max(worstOffset, best);
    fastest = std::max(fastest, vehicle->currentSpeed);
    // As the racer's tracking point: 20 m + 0.1 s ahead, facing the route
    // 20 m + 0.5 s ahead.
    const float speed = engine::Vec3::Magnitude(vehicle->BodyVelocity());
    target_->transform()->SetPositionAndRotation(
        loop.PointAt(s + 20.0f + 0.1f * speed),
        engine::Quat::LookRotation(loop.TangentAt(s + 20.0f + 0.5f * speed), engine::Vec3::up));
  };
  Seconds(90.0f, [&] {
    if (s < loop.Length() * 1.05f) place();
  });
  EXPECT_GT(s, loop.Length()) << "the driver did not lap the loop in 90 s";
  EXPECT_LT(worstOffset, loop.width * 0.5f) << "the driver left the road";
  EXPECT_GT(fastest, vehicle->topSpeed * 0.5f);
}

INSTANTIATE_TEST_SUITE_P(OpponentControl, OpponentOnALoop,
                         ::testing::Values(KitKind::Car, KitKind::Motorbike), [](const auto& info) {
                           return info.param == KitKind::Car ? "Car" : "Motorbike";
                         });

// ---- braking ----

// At speed on a straight, a target that turns 90 degrees away (a hairpin
// ahead) asks for 30 % of the top speed: the driver brakes down to it.
TEST_F(OpponentControlTest, BrakesForAHairpinAhead) {
  vehicle_test::FlatGround(scene(), "Asphalt");
  OpponentControl* driver = MakeDriven(KitKind::Car, {0.0f, 0.3f, -2000.0f});
  KitVehicle* car = driver->vehicle();
  auto ahead = [&](float yaw) {
    target_->transform()->SetPositionAndRotation(
        car->transform()->position() + Vector3(0, 0, 25.0f), engine::Quat::Euler(0, yaw, 0));
  };
  Seconds(20.0f, [&] { ahead(0.0f); });
  const float cruising = car->currentSpeed;
  ASSERT_GT(cruising, car->topSpeed * 0.5f);
  float brake = 0.0f;
  Seconds(8.0f, [&] {
    ahead(90.0f);
    brake = std::max(brake, car->input.brakeInput);
  });
  EXPECT_GT(brake, 0.5f);
  EXPECT_LT(car->currentSpeed, car->topSpeed * (driver->tuning.cautionSpeed + 0.1f));
  EXPECT_GT(car->currentSpeed, car->topSpeed * (driver->tuning.cautionSpeed - 0.1f))
      << "braked to a stop";
}

// ---- other racers ----

// A racer standing in the lane: the forward sensor sees it, the driver
// overtakes on the side away from it and passes without touching it.
TEST_F(OpponentControlTest, OvertakesARacerInTheLaneWithoutTouchingIt) {
  vehicle_test::FlatGround(scene(), "Asphalt");
  OpponentControl* driver = MakeDriven(KitKind::Car, {0.0f, 0.3f, 0.0f});
  KitVehicle* car = driver->vehicle();
  driver->tuning.maxWanderDistance = 0.0f;  // straight at it
  // Mostly to the left of the driver's line: the pass goes right.
  Racer({-0.85f, 0.0f, 60.0f});
  auto* contacts = car->gameObject()->AddComponent<Contacts>();
  bool overtook = false;
  float offsetWhileOvertaking = 0.0f;
  Seconds(14.0f, [&] {
    target_->transform()->SetPosition(car->transform()->position() + Vector3(0, 0, 20.0f));
    if (driver->overtakeNow) {
      overtook = true;
      offsetWhileOvertaking = driver->avoidOffset;
    }
  });
  EXPECT_TRUE(overtook);
  EXPECT_GT(offsetWhileOvertaking, 0.0f) << "passes on the side away from the racer";
  EXPECT_GT(car->transform()->position().z, 60.0f) << "did not get past";
  EXPECT_EQ(contacts->count, 0);
  EXPECT_EQ(driver->aiState, AiState::FollowingPath) << "the overtake ends behind it";
}

struct SideCase {
  const char* name;
  float x;           // the other racer's side offset, m
  float avoidSign;   // expected sign of the avoidance steer
  bool right, left;  // sensor flags
};

class OpponentSideSensor : public OpponentControlTest,
                           public ::testing::WithParamInterface<SideCase> {};

// A racer alongside steers the driver away from it; a knocked-out racer
// (on "IgnoreCollision") is seen as an obstacle but not avoided as a racer.
TEST_P(OpponentSideSensor, SteersAwayFromARacerAlongside) {
  const SideCase& c = GetParam();
  vehicle_test::FlatGround(scene(), "Asphalt");
  OpponentControl* driver = MakeDriven(KitKind::Car, {0.0f, 0.3f, 0.0f});
  // Long enough to stay alongside while the driver moves off.
  Racer({c.x, 0.0f, 0.0f}, 20.0f);
  Seconds(1.5f, [&] {
    target_->transform()->SetPosition(driver->transform()->position() + Vector3(0, 0, 20.0f));
  });
  EXPECT_EQ(driver->somethingRight, c.right);
  EXPECT_EQ(driver->somethingLeft, c.left);
  EXPECT_EQ(driver->avoidanceSteer == 0.0f ? 0.0f : std::copysign(1.0f, driver->avoidanceSteer),
            c.avoidSign);
}

INSTANTIATE_TEST_SUITE_P(OpponentControl, OpponentSideSensor,
                         ::testing::Values(SideCase{"RacerOnTheRight", 2.6f, -1.0f, true, false},
                                           SideCase{"RacerOnTheLeft", -2.6f, 1.0f, false, true},
                                           SideCase{"NobodyNear", 30.0f, 0.0f, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OpponentControlTest, AKnockedOutRacerAlongsideIsNoRacerToAvoid) {
  vehicle_test::FlatGround(scene(), "Asphalt");
  OpponentControl* driver = MakeDriven(KitKind::Car, {0.0f, 0.3f, 0.0f});
  GameObject* out = Racer({2.6f, 0.0f, 0.0f}, 20.0f);
  for (engine::Transform* child : out->transform()->children())
    child->gameObject()->SetLayer(engine::Layers::IgnoreCollision);
  Seconds(1.5f, [&] {
    target_->transform()->SetPosition(driver->transform()->position() + Vector3(0, 0, 20.0f));
  });
  EXPECT_TRUE(driver->somethingRight);
  EXPECT_EQ(driver->avoidanceSteer, 0.0f);
}

// ---- the hand-over ----

// Switched off, the driver lets go: no throttle, brake or nitro is left
// held for whoever drives next.
TEST_F(OpponentControlTest, LetsGoOfTheControlsWhenSwitchedOff) {
  vehicle_test::FlatGround(scene(), "Asphalt");
  OpponentControl* driver = MakeDriven(KitKind::Motorbike, {0.0f, 0.3f, 0.0f});
  KitVehicle* bike = driver->vehicle();
  Seconds(3.0f, [&] {
    target_->transform()->SetPosition(bike->transform()->position() + Vector3(0, 0, 20.0f));
  });
  ASSERT_GT(bike->input.gasInput, 0.0f);
  driver->SetControlEnabled(false);
  EXPECT_EQ(bike->input, VehicleInput{});
  Seconds(0.5f);
  EXPECT_EQ(bike->input, VehicleInput{});
}

}  // namespace
