// The race-kit car and motorbike on flat ground: they drive, reach their top
// speed (more with nitro, never past the nitro top speed), reverse on the
// brake up to their reverse limit, light the brake lights over 0.3, and
// stand held with full brakes while not controllable.
#include "kit_fixture.h"

namespace {

class KitDriveTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    vehicle_test::FlatGround(scene(), "Asphalt");
  }
  // The highest speed shown while `seconds` pass.
  float TopShown(KitVehicle* v, float seconds) {
    float top = 0.0f;
    Seconds(seconds, [&] { top = std::max(top, v->currentSpeed); });
    return top;
  }
};

TEST_F(KitDriveTest, CarRunsStraightToItsTopSpeed) {
  Car_Controller* car = MakeCar();
  Pedals(car, 1.0f, 0.0f);
  const float top = TopShown(car, 45.0f);
  EXPECT_GE(top, 149.0f);
  EXPECT_LE(top, 151.0f);
  EXPECT_EQ(car->currentGear, 5);  // bounded: the last gear is never left upwards
  EXPECT_NEAR(car->transform()->position().x, 0.0f, 15.0f);
}

TEST_F(KitDriveTest, NitroRaisesTheTopSpeedToTheNitroTopSpeedOnly) {
  Car_Controller* car = MakeCar([](KitBlueprint& b) {
    b.tuning.nitroDepletionRate = 0.0f;  // an endless tank
  });
  Pedals(car, 1.0f, 0.0f, 0.0f, true);
  const float top = TopShown(car, 45.0f);
  EXPECT_EQ(car->nitroTopSpeed, 170.0f);
  EXPECT_GE(top, 160.0f);
  EXPECT_LE(top, 171.0f);
  // Released: back to the plain top speed.
  Pedals(car, 1.0f, 0.0f);
  Seconds(20.0f);
  EXPECT_LE(car->currentSpeed, 151.0f);
  EXPECT_EQ(car->topSpeed, 150.0f);
}

TEST_F(KitDriveTest, BrakeAtRestReversesUpToTheReverseLimit) {
  struct Case {
    bool bike;
    float limit;
  };
  for (const Case c : {Case{false, 75.0f}, Case{true, 10.0f}}) {
    RestartEngine();
    RestartTest();
    KitVehicle* v = c.bike ? static_cast<KitVehicle*>(MakeBike()) : MakeCar();
    Pedals(v, 0.0f, 1.0f);
    const float top = TopShown(v, 20.0f);
    EXPECT_TRUE(v->reversing) << c.bike;
    EXPECT_LT(Forward(v), -1.0f) << c.bike;
    EXPECT_LE(top, c.limit + 1.0f) << c.bike;
    EXPECT_GE(top, c.limit - 3.0f) << c.bike;
  }
}

TEST_F(KitDriveTest, BrakeLightsOverPointThree) {
  for (bool bike : {false, true}) {
    RestartEngine();
    RestartTest();
    KitVehicle* v = bike ? static_cast<KitVehicle*>(MakeBike()) : MakeCar();
    const engine::GameObject* lights = v->brakelightGroup.Get();
    ASSERT_NE(lights, nullptr);
    for (const auto& [brake, on] :
         {std::pair{0.0f, false}, {0.3f, false}, {0.31f, true}, {1.0f, true}, {0.2f, false}}) {
      Pedals(v, 0.0f, brake);
      Seconds(0.04f);
      EXPECT_EQ(lights->activeSelf(), on) << bike << " brake " << brake;
    }
  }
}

TEST_F(KitDriveTest, NotControllableHoldsTheVehicle) {
  Car_Controller* car = MakeCar();
  car->controllable = false;
  Pedals(car, 1.0f, 0.0f);
  Seconds(3.0f);
  EXPECT_LT(std::fabs(Forward(car)), 0.2f);
}

// The race stops a finished racer by taking control away: the wheels' last
// throttle must not keep it driving.
TEST_F(KitDriveTest, TakingControlAwayWhileDrivingStopsTheVehicle) {
  for (bool bike : {false, true}) {
    RestartEngine();
    RestartTest();
    KitVehicle* v = bike ? static_cast<KitVehicle*>(MakeBike()) : MakeCar();
    Pedals(v, 1.0f, 0.0f);
    Seconds(6.0f);
    ASSERT_GT(Forward(v), 10.0f) << bike;
    v->SetCanControl(false);
    Seconds(8.0f);
    EXPECT_LT(std::fabs(Forward(v)), 0.5f) << bike;
  }
}

}  // namespace

#include "engine/core/log.h"
#include "race/core/race_manager.h"

namespace {

TEST_F(KitDriveTest, InADriftRaceAFrontDrivenCarDrivesItsRearWheelsWithoutAids) {
  engine::LogCapture log;
  auto* race = scene().CreateGameObject("Race Manager")->AddComponent<RaceManager>();
  race->raceType = RaceType::Drift;
  Car_Controller* car = MakeCar([](KitBlueprint& b) { b.tuning._propulsion = Propulsion::FWD; });
  EXPECT_TRUE(log.Contains("Setting propulsion to RWD for the drift race"));
  EXPECT_EQ(car->_propulsion, Propulsion::RWD);
  EXPECT_EQ(car->steerHelper, 0.0f);
  EXPECT_EQ(car->traction, 0.0f);
  EXPECT_FALSE(car->controllable) << "held until the race starts";
  car->controllable = true;
  Pedals(car, 1.0f, 0.0f);
  Seconds(2.0f);
  EXPECT_NE(car->RL_WheelCollider.Get()->motorTorque, 0.0f);
  EXPECT_EQ(car->FL_WheelCollider.Get()->motorTorque, 0.0f);
}

}  // namespace
