// Overturn reset, collisions, spawn events and templates.
#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/scene_manager.h"
#include "vehicle_fixture.h"

namespace {

// Covers what happens to a car besides plain driving: being overturned, hitting a wall, being
// announced through events, being copied from a template and sliding. Each test runs on asphalt
// with visuals switched on despite the missing renderer, so that particles and skid marks can be
// counted. Settings are changed before the car is built, so that it starts up with them. The
// collision and spawn events are static and outlive a test, so each subscriber is removed by its
// id before the locals it captured go away.
class VehicleRecoveryTest : public VehicleTest {
 protected:
  void SetUp() override {
    VehicleTest::SetUp();
    vehicle_test::FlatGround(scene(), "Asphalt");
    // The contact sparks are looked at here, with no window.
    engine::Renderer::visualsWithoutRenderer = true;
  }
  // The flag is static and would otherwise stay on for later tests in the same process, including
  // those that expect models to be left alone when headless.
  void TearDown() override {
    engine::Renderer::visualsWithoutRenderer = false;
    VehicleTest::TearDown();
  }
  // An upright car may read slightly above 0 or slightly below 360, so callers have to look at
  // both ends of the range.
  static float Roll(Vexa_CarControllerV3* car) { return car->transform()->eulerAngles().z; }
  // A boxy van that rests on its side (the low sports body rolls back onto
  // its wheels), laid on its side just above the ground.
  Vexa_CarControllerV3* VanOnItsSide(float yaw) {
    // Rolled by 90 degrees, the body's width stands vertically: half of 1.8 m is 0.9 m, so with
    // the root at 0.95 m its lower side starts 0.05 m above the ground. It is not settled, so the
    // caller's timing starts with the first frame.
    return MakeCar(
        [](VexaCarBlueprint& bp) {
          bp.body.size = {1.8f, 1.8f, 4.2f};
          bp.body.colliderCenter = {0.0f, 1.2f, 0.0f};
          bp.body.centerOfMass = {0.0f, 1.2f, 0.0f};
        },
        {0.0f, 0.95f, 0.0f}, engine::Quat::Euler(0.0f, yaw, 90.0f), false);
  }
};

TEST_F(VehicleRecoveryTest, ACarOnItsSideIsSetUpright3sLater3mHigher) {
  Vexa_CarControllerV3* car = VanOnItsSide(30.0f);
  float heightBefore = 0.0f, yaw = 0.0f, rollBefore = 0.0f;
  const float took = Until([&] { return Roll(car) < 1.0f || Roll(car) > 359.0f; }, 5.0f,
                           [&] {
                             // These run before each frame and the roll is tested after it, so on
                             // exit they hold the pose from just before the reset.
                             heightBefore = car->transform()->position().y;
                             yaw = car->transform()->eulerAngles().y;
                             rollBefore = Roll(car);
                             EXPECT_LT(car->speed, 5.0f);
                           });
  EXPECT_NEAR(rollBefore, 90.0f, 5.0f) << "it lay on its side until the reset";
  // The reset delay counts from the first frame, because the van is built without the settling
  // second.
  EXPECT_NEAR(took, 3.0f, 0.05f);
  EXPECT_NEAR(car->transform()->position().y, heightBefore + 3.0f, 0.01f);
  EXPECT_NEAR(car->transform()->eulerAngles().x, 0.0f, 0.01f);
  EXPECT_NEAR(car->transform()->eulerAngles().y, yaw, 0.01f) << "heading kept";
  EXPECT_EQ(car->resetTime, 0.0f);
  Seconds(2.0f);
  EXPECT_TRUE(Wheel(car->FrontLeftWheelCollider).isGrounded()) << "it lands on its wheels";
  // Folds the angle so that a roll of 357 counts as 3 degrees.
  EXPECT_LT(Roll(car) > 180.0f ? 360.0f - Roll(car) : Roll(car), 5.0f);
}

TEST_F(VehicleRecoveryTest, NoResetWhenDisabledInTheSettings) {
  settings().autoReset = false;
  Vexa_CarControllerV3* car = VanOnItsSide(0.0f);
  // Twice the usual 3 s delay. The timer itself must also stay at 0, not merely fail to trigger a
  // reset.
  Seconds(6.0f);
  EXPECT_GT(Roll(car), 60.0f);
  EXPECT_EQ(car->resetTime, 0.0f);
}

TEST_F(VehicleRecoveryTest, AHardHitThrowsSparksPlaysACrashAndTellsListenersAboutThePlayer) {
  engine::GameObject* wall = scene().CreateGameObject("Wall");
  // The wall is 1 m thick, so its near face is at z = 39.5, which leaves a long run-up under full
  // gas.
  wall->transform()->SetPosition({0.0f, 1.0f, 40.0f});
  wall->AddComponent<engine::BoxCollider>()->size = {20.0f, 2.0f, 1.0f};
  Vexa_CarControllerV3* car = MakeCar();
  // The player collision event is expected for this car, so it must be the active player before
  // the impact.
  Vexa_CarControllerV3::activePlayerVehicle = car;
  int hits = 0;
  const int id = Vexa_CarControllerV3::OnVexaPlayerCollision.Subscribe(
      [&](Vexa_CarControllerV3* who, const engine::Collision& c) {
        EXPECT_EQ(who, car);
        EXPECT_FALSE(c.contacts.empty());
        ++hits;
      });
  ASSERT_EQ(static_cast<int>(car->collisions().sparks().size()),
            car->tuning().maximumContactSparkle);
  // Stops in the frame of the first burst, which is why exactly one hit and one crash sound are
  // expected below.
  Until([&] { return car->collisions().sparkBursts() > 0; }, 10.0f,
        [&] { Pedals(car, 1.0f, 0.0f); });
  Vexa_CarControllerV3::OnVexaPlayerCollision.Unsubscribe(id);
  EXPECT_GT(car->collisions().sparkBursts(), 0);
  EXPECT_EQ(hits, 1);
  EXPECT_EQ(car->collisions().crashSoundsPlayed(), 1);
  EXPECT_NE(car->transform()->Find("Crash Sound AudioSource"), nullptr);
  int showing = 0;
  for (const auto& s : car->collisions().sparks()) showing += s->particleCount() > 0;
  EXPECT_EQ(showing, car->tuning().maximumContactSparkle) << "every idle emitter of the pool plays";
}

TEST_F(VehicleRecoveryTest, AGentleTouchIsNotACollision) {
  engine::GameObject* wall = scene().CreateGameObject("Wall");
  // The near face is at z = 4.5, so with a twentieth of full gas the car has little room to gain
  // speed.
  wall->transform()->SetPosition({0.0f, 1.0f, 5.0f});
  wall->AddComponent<engine::BoxCollider>()->size = {20.0f, 2.0f, 1.0f};
  Vexa_CarControllerV3* car = MakeCar();
  Seconds(4.0f, [&] { Pedals(car, 0.05f, 0.0f); });
  EXPECT_LT(car->transform()->position().z, 4.0f) << "it reached the wall";
  EXPECT_EQ(car->collisions().sparkBursts(), 0);
}

TEST_F(VehicleRecoveryTest, APlayerVehicleAnnouncesItselfOneFrameAfterEnableAndAnOpponentDoesNot) {
  std::vector<std::string> spawned, destroyed;
  const int a = Vexa_CarControllerV3::OnVexaPlayerSpawned.Subscribe(
      [&](Vexa_CarControllerV3* v) { spawned.push_back(v->name()); });
  const int b = Vexa_CarControllerV3::OnVexaPlayerDestroyed.Subscribe(
      [&](Vexa_CarControllerV3* v) { destroyed.push_back(v->name()); });
  VexaCarBlueprint player = TestCarBlueprint();
  player.name = "Player";
  BuildVexaCar(scene(), player, {0, 0, 0});
  VexaCarBlueprint opponent = TestCarBlueprint();
  opponent.name = "Opponent";
  // Built inactive, so that externalController is already set when SetActive enables the car. Set
  // later, the car could be taken for a player's.
  engine::GameObject* other =
      BuildVexaCar(scene(), opponent, {5, 0, 0}, engine::Quat::identity, false);
  other->GetComponent<Vexa_CarControllerV3>()->externalController = true;
  other->SetActive(true);
  // Enabling does not announce anything at once; the event comes from the frames stepped below.
  EXPECT_TRUE(spawned.empty());
  engine::FrameLoop::Frame(0.02f);
  engine::FrameLoop::Frame(0.02f);
  EXPECT_EQ(spawned, std::vector<std::string>{"Player"});
  engine::Destroy(other);
  engine::FrameLoop::Frame(0.02f);
  // The destroyed event is also raised for an externally controlled car, although such a car is
  // not announced on spawning.
  EXPECT_EQ(destroyed, std::vector<std::string>{"Opponent"});
  Vexa_CarControllerV3::OnVexaPlayerSpawned.Unsubscribe(a);
  Vexa_CarControllerV3::OnVexaPlayerDestroyed.Unsubscribe(b);
}

TEST_F(VehicleRecoveryTest, ACopyOfATemplateDrivesWithItsOwnWheels) {
  engine::GameObject* templ =
      BuildVexaCar(engine::SceneManager::TemplatesScene(), TestCarBlueprint(), engine::Vec3::zero);
  engine::GameObject* copy =
      engine::Instantiate(templ, engine::Vector3(0.0f, 0.0f, 0.0f), engine::Quat::identity);
  auto* car = copy->GetComponent<Vexa_CarControllerV3>();
  ASSERT_NE(car, nullptr);
  // References inside the copy must lead to its own wheels. If they still led to the template, the
  // copy would steer and drive wheels that are not under it.
  EXPECT_EQ(car->FrontLeftWheelCollider->gameObject()->transform()->root(), copy->transform());
  EXPECT_EQ(car->allWheelColliders.size(), 4u);
  EXPECT_EQ(car->FrontLeftWheelCollider->carController.Get(), car);
  Seconds(4.0f, [&] { Pedals(car, 1.0f, 0.0f); });
  EXPECT_GT(car->speed, 30.0f);
  auto* original = templ->GetComponent<Vexa_CarControllerV3>();
  // The wheel list is filled only once a car wakes, so an empty list shows that the template
  // stayed dormant while its copy drove.
  EXPECT_TRUE(original->allWheelColliders.empty()) << "the template never woke";
}

TEST_F(VehicleRecoveryTest, TheDriftPresetTurnsAFrontDrivenCarIntoARearDrivenOne) {
  // Set before the car is built, since the preset rewrites the car's tuning as it starts up.
  settings().behaviorType = BehaviorType::Drift;
  engine::LogCapture log;
  Vexa_CarControllerV3* car = MakeCar([](VexaCarBlueprint& bp) {
    bp.name = "Hatch";
    bp.tuning._wheelTypeChoise = WheelType::FWD;
  });
  EXPECT_EQ(car->tuning()._wheelTypeChoise, WheelType::RWD);
  EXPECT_EQ(
      log.Count(
          "Current behavior mode is ''Drift'', but your vehicle named Hatch was FWD. You have to "
          "use RWD, AWD, or BIASED to rear wheels. Setting it to *RWD* now. "),
      1);
  // The preset changes more than the driven wheels: ABS is off as well.
  EXPECT_FALSE(car->tuning().ABS);
}

TEST_F(VehicleRecoveryTest, SlidingDriftsAndLaysSkidMarksOnlyOnTheGround) {
  Vexa_CarControllerV3* car = MakeCar();
  Until([&] { return car->speed > 80.0f; }, 20.0f, [&] { Pedals(car, 1.0f, 0.0f); });
  bool drifted = false, smoke = false, otherSurface = false;
  Seconds(1.0f, [&] {
    Pedals(car, 0.0f, 0.0f, 0.6f, 1.0f);  // handbrake turn
    // Drift and smoke are latched over the whole second, because either may show in only some of
    // the frames.
    drifted |= car->driftingNow;
    // Emitters are indexed by ground surface and asphalt is 0, so one emitting at any other index
    // belongs to the wrong surface. Slots may be empty, hence the null test.
    const auto& emitters = car->RearLeftWheelCollider->effects().particles();
    for (size_t i = 0; i < emitters.size(); ++i)
      if (emitters[i] && emitters[i]->isEmitting()) (i == 0 ? smoke : otherSurface) = true;
  });
  EXPECT_TRUE(drifted) << "the drift signal the drift race scores";
  EXPECT_TRUE(smoke) << "asphalt smoke while sliding";
  EXPECT_FALSE(otherSurface) << "only the current surface's emitter";
  Vexa_WheelCollider* rear = car->RearLeftWheelCollider.Get();
  EXPECT_GT(rear->effects().marksAdded(), 0);
  ASSERT_NE(rear->skidmarks.Get(), nullptr);
  EXPECT_GT(rear->skidmarks->segments().size(), 0u);
  EXPECT_GT(car->sound().sharedSkid().volume(), 0.0f)
      << "the shared skid source plays the loudest wheel";
  // In the air: surface 0 and no marks.
  Body(car).SetPosition(car->transform()->position() + engine::Vector3(0.0f, 20.0f, 0.0f));
  // In 0.2 s the car falls only about 0.2 m of the 20, so it is still in the air.
  Seconds(0.2f);
  EXPECT_FALSE(rear->isGrounded());
  // Index 0 is also asphalt, so the index alone cannot tell air from road; isGrounded has to be
  // read with it.
  EXPECT_EQ(rear->surfaceIndex(), 0);
  EXPECT_EQ(rear->lastSkidmark, -1);
}

}  // namespace
