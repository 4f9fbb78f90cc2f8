// A real car on flat ground: top speed, shift points, reverse, the race's
// stop of a finished racer, a car without control.
#include <cmath>

#include "engine/core/log.h"
#include "engine/input/input_simulator.h"
#include "engine/math/mathf.h"
#include "engine/render/renderer.h"
#include "vehicle_fixture.h"
#include "vehicles/car/vexa_chassis.h"

namespace {

// Drives a car built from the shared blueprint over flat asphalt and compares the state it reaches
// with its own tuning. MakeCar normally lets the car settle for a second, then Seconds or Until
// step frames of 0.02 s, calling the test's callback before each one so the pedals are in place
// when physics runs. Writing pedals directly relies on the Custom controller type set by the base
// fixture. Tests that switch to Keyboard feed InputSimulator instead and release held keys and
// axes before they end. The expected values come mostly from the car's tuning, so a changed
// blueprint moves them too.
class VehicleDriveTest : public VehicleTest {
 protected:
  // The base SetUp loads the scene that scene() returns, so it has to run before the ground is
  // added.
  void SetUp() override {
    VehicleTest::SetUp();
    vehicle_test::FlatGround(scene(), "Asphalt");
  }
  // Full gas until `seconds` pass; the highest speed seen.
  float FullGas(Vexa_CarControllerV3* car, float seconds) {
    float top = 0.0f;
    Seconds(seconds, [&] {
      Pedals(car, 1.0f, 0.0f);
      // Sampled before the frame is stepped, so the speed reached by the very last frame is not
      // counted.
      top = std::max(top, car->speed);
    });
    return top;
  }
};

TEST_F(VehicleDriveTest, ReachesItsTopSpeedOnTheFlatAndTheMotorTorqueIsZeroAboveIt) {
  Vexa_CarControllerV3* car = MakeCar();
  float top = 0.0f;
  int stepsAbove = 0;
  Seconds(60.0f, [&] {
    Pedals(car, 1.0f, 0.0f);
    top = std::max(top, car->speed);
    // `speed` was measured in the last physics step, before the wheels' torque.
    if (car->speed > car->tuning().maxspeed) {
      ++stepsAbove;
      for (const auto& w : car->allWheelColliders) EXPECT_EQ(w->wheelCollider()->motorTorque, 0.0f);
    }
  });
  // The band is 5 % either way: a maxspeed of 200 would accept 190 to 210.
  EXPECT_NEAR(top, car->tuning().maxspeed, 0.05f * car->tuning().maxspeed);
  // Without this count the torque check above could pass without having run once, because it sits
  // behind the overspeed condition.
  EXPECT_GT(stepsAbove, 0) << "the car touched its top speed";
  // Gears count from 0, so the last one is totalGears - 1.
  EXPECT_EQ(car->currentGear, car->totalGears - 1);
}

TEST_F(VehicleDriveTest, ShiftsUpAtNinetyPercentOfEachShiftPoint) {
  Vexa_CarControllerV3* car = MakeCar();
  std::vector<float> shiftSpeeds;  // speed when each up-shift began
  bool wasChanging = false;
  int lastGear = 0;
  Seconds(40.0f, [&] {
    Pedals(car, 1.0f, 0.0f);
    // Records only the frame where changingGear turns true. A shift lasting many frames therefore
    // adds one entry, which is why wasChanging is updated after the test.
    if (car->changingGear && !wasChanging) shiftSpeeds.push_back(car->speed);
    wasChanging = car->changingGear;
    EXPECT_GE(car->currentGear, lastGear) << "no down-shift under full gas";
    lastGear = car->currentGear;
  });
  // A car with N gears shifts up N - 1 times. This must be an ASSERT, since the loop below uses
  // the same index into targetSpeedForGear.
  ASSERT_EQ(shiftSpeeds.size(), static_cast<size_t>(car->totalGears - 1));
  for (size_t i = 0; i < shiftSpeeds.size(); ++i) {
    // A shift point of 50 gives a window from 45 up to, but not including, 47. The upper margin
    // covers the speed gained between two samples.
    const float at = 0.9f * car->targetSpeedForGear[i];
    EXPECT_GE(shiftSpeeds[i], at) << "shift " << i;
    EXPECT_LT(shiftSpeeds[i], at + 2.0f) << "shift " << i << " late";
  }
}

TEST_F(VehicleDriveTest, HoldingBrakeAtRestEngagesReverseAndReleasingItLeaves) {
  Vexa_CarControllerV3* car = MakeCar();
  ASSERT_EQ(car->direction, 1);
  // Until returns the time elapsed when the direction flips. If it never flips, about 3 s comes
  // back and the direction check below fails.
  const float engaged =
      Until([&] { return car->direction == -1; }, 3.0f, [&] { Pedals(car, 0.0f, 1.0f); });
  EXPECT_EQ(car->direction, -1);
  EXPECT_NEAR(engaged, car->tuning().gearShiftingDelay, 0.05f);
  // The brake pedal now drives backwards.
  Seconds(2.0f, [&] { Pedals(car, 0.0f, 1.0f); });
  EXPECT_LT(car->ForwardSpeedMs(), -1.0f);
  // The raw gas pedal is 0 here, so _gasInput() must be the throttle after the pedals have swapped
  // roles for reverse.
  EXPECT_GT(car->_gasInput(), 0.9f);
  // Pressing gas while reversing brakes.
  Seconds(2.0f, [&] { Pedals(car, 1.0f, 0.0f); });
  EXPECT_GT(car->ForwardSpeedMs(), -1.0f);
  // Released (and not rolling back fast): back to first gear.
  Until([&] { return car->direction == 1; }, 2.0f, [&] { Pedals(car, 0.0f, 0.0f); });
  // Until gives no sign of a timeout other than its returned time, which is dropped here, so the
  // direction is checked again.
  EXPECT_EQ(car->direction, 1);
  EXPECT_EQ(car->currentGear, 0);
  Seconds(3.0f, [&] { Pedals(car, 1.0f, 0.0f); });
  EXPECT_GT(car->ForwardSpeedMs(), 3.0f);
}

TEST_F(VehicleDriveTest, AFinishedRacerHoldsFullBrakeAndIgnoresThePlayersKeys) {
  settings().controllerType = ControllerType::Keyboard;
  // The axis is held before the car exists, so the settling second inside MakeCar counts too: the
  // gas is held for nine seconds in all.
  engine::InputSimulator::SetAxis("Vertical", 1.0f);
  Vexa_CarControllerV3* car = MakeCar();
  Seconds(8.0f);
  ASSERT_GT(car->speed, 60.0f);
  // What the race does at the finish.
  car->SetCanControl(false);
  // With an external controller the car leaves the handbrake at 0. Losing control alone would set
  // it to 1, as the next test shows.
  car->SetExternalController(true);
  Seconds(1.0f);
  car->SetBrakeInput(1.0f);
  Seconds(10.0f);
  EXPECT_LT(car->speed, 0.5f);
  EXPECT_FLOAT_EQ(car->input.brakeInput, 1.0f);
  EXPECT_EQ(car->input.handbrakeInput, 0.0f) << "the race's full brake, not the idle handbrake";
  EXPECT_EQ(car->input.gasInput, 0.0f)
      << "the stop released the gas and the held key is no longer read";
  EXPECT_EQ(car->direction, 1) << "no reverse while uncontrolled";
  // A full brake input reaches the front wheels with the whole tuned torque, whereas the handbrake
  // leaves them at 0.
  const float front = Wheel(car->FrontLeftWheelCollider).brakeTorque;
  EXPECT_FLOAT_EQ(front, car->tuning().brakeTorque);
  engine::InputSimulator::ClearAxis("Vertical");
}

TEST_F(VehicleDriveTest, WithoutControlTheCarHoldsItsHandbrakeOnTheRearWheelsOnly) {
  Vexa_CarControllerV3* car = MakeCar();
  Until([&] { return car->speed > 30.0f; }, 10.0f, [&] { Pedals(car, 1.0f, 0.0f); });
  // Pedals last wrote gas 1 and handbrake 0, so the opposite values read half a second later were
  // set by the car itself.
  car->canControl = false;  // nobody writes the inputs now
  Seconds(0.5f);
  EXPECT_EQ(car->input.gasInput, 0.0f);
  EXPECT_EQ(car->input.handbrakeInput, 1.0f);
  EXPECT_FLOAT_EQ(Wheel(car->RearLeftWheelCollider).brakeTorque, car->tuning().brakeTorque);
  EXPECT_FLOAT_EQ(Wheel(car->RearRightWheelCollider).brakeTorque, car->tuning().brakeTorque);
  EXPECT_EQ(Wheel(car->FrontLeftWheelCollider).brakeTorque, 0.0f)
      << "front keeps its previous brake";
  Seconds(5.0f);
  EXPECT_LT(car->speed, 0.5f);
}

TEST_F(VehicleDriveTest, AKeyboardDriverDrivesThroughTheNamedAxes) {
  settings().controllerType = ControllerType::Keyboard;
  Vexa_CarControllerV3* car = MakeCar();
  engine::InputSimulator::SetAxis("Vertical", 1.0f);
  engine::InputSimulator::SetAxis("Horizontal", -0.5f);
  Seconds(3.0f);
  EXPECT_FLOAT_EQ(car->input.gasInput, 1.0f);
  EXPECT_FLOAT_EQ(car->input.steerInput, -0.5f);
  EXPECT_GT(car->speed, 20.0f);
  // One axis feeds both pedals: at -1 the gas input keeps the negative value while the brake input
  // becomes 1.
  engine::InputSimulator::SetAxis("Vertical", -1.0f);
  engine::InputSimulator::KeyDown(engine::KeyCode::Space);
  Seconds(0.2f);
  EXPECT_FLOAT_EQ(car->input.gasInput, -1.0f) << "the raw axis, negative";
  EXPECT_FLOAT_EQ(car->input.brakeInput, 1.0f);
  EXPECT_FLOAT_EQ(car->input.handbrakeInput, 1.0f);
  engine::InputSimulator::KeyUp(engine::KeyCode::Space);
  engine::InputSimulator::ClearAxis("Vertical");
  engine::InputSimulator::ClearAxis("Horizontal");
}

TEST_F(VehicleDriveTest, KeysToggleLightsAndIndicatorsHoldNeutralAndStopTheEngine) {
  settings().controllerType = ControllerType::Keyboard;
  Vexa_CarControllerV3* car = MakeCar();
  using engine::InputSimulator;
  using engine::KeyCode;
  // Steps three frames after the tap, so the press is handled before the next key or check.
  auto tap = [&](KeyCode key) {
    InputSimulator::KeyTap(key);
    Seconds(0.06f);
  };
  tap(KeyCode::L);
  EXPECT_TRUE(car->lowBeamHeadLightsOn);
  tap(KeyCode::L);
  EXPECT_FALSE(car->lowBeamHeadLightsOn);
  struct Case {
    KeyCode key;
    IndicatorsOn after;
  };
  // The order matters, as each case starts from the state the previous one left. Q pressed while
  // Right is on goes straight to Left, and only a second Q switches off.
  const Case indicators[] = {{KeyCode::E, IndicatorsOn::Right},
                             {KeyCode::Q, IndicatorsOn::Left},
                             {KeyCode::Q, IndicatorsOn::Off},
                             {KeyCode::Z, IndicatorsOn::All},
                             {KeyCode::Z, IndicatorsOn::Off}};
  for (const Case& c : indicators) {
    tap(c.key);
    EXPECT_EQ(car->indicatorsOn, c.after) << engine::KeyName(c.key);
  }
  // Neutral lasts only while the key is down, so this needs KeyDown and KeyUp rather than a tap.
  InputSimulator::KeyDown(KeyCode::N);
  Seconds(0.1f);
  EXPECT_TRUE(car->NGear);
  EXPECT_EQ(car->clutchInput, 1.0f) << "neutral opens the clutch";
  InputSimulator::KeyUp(KeyCode::N);
  Seconds(0.1f);
  EXPECT_FALSE(car->NGear);
  ASSERT_TRUE(car->engineRunning);
  tap(KeyCode::I);
  EXPECT_FALSE(car->engineRunning);
}

TEST_F(VehicleDriveTest, WheelModelsTurnAboutAPivotThatFollowsTheWheel) {
  engine::GameObject* model = nullptr;
  // Built without settling, so no frame runs before the wheel model is assigned below; Start needs
  // it to make the pivot.
  Vexa_CarControllerV3* car = MakeCar({}, engine::Vec3::zero, engine::Quat::identity, false);
  model = scene().CreateGameObject("Tyre FL", car->transform());
  model->transform()->SetLocalPosition({-0.78f, 0.3f, 1.35f});
  car->FrontLeftWheelCollider->wheelModel = model->transform();
  Seconds(1.0f);  // Start made the pivot
  // After Start, wheelModel refers to the new pivot and no longer to the tyre, which has become
  // the pivot's child.
  engine::Transform* pivot = car->FrontLeftWheelCollider->wheelModel.Get();
  ASSERT_NE(pivot, nullptr);
  EXPECT_EQ(pivot->gameObject()->name(), "Pivot_Tyre FL");
  EXPECT_EQ(model->transform()->parent(), pivot);
  // No window here: the pivot stays put until models are posed.
  const engine::Vector3 resting = pivot->localPosition();
  Seconds(1.0f, [&] { Pedals(car, 1.0f, 0.0f, 1.0f); });
  EXPECT_EQ(pivot->localPosition(), resting) << "a headless run leaves the models alone";
  engine::Renderer::visualsWithoutRenderer = true;
  Seconds(1.0f, [&] { Pedals(car, 1.0f, 0.0f, 1.0f); });
  // The flag is static, so it is put back as soon as the frames are done.
  engine::Renderer::visualsWithoutRenderer = false;
  engine::Vector3 at;
  engine::Quaternion turn;
  Wheel(car->FrontLeftWheelCollider).GetWorldPose(at, turn);
  // At 20 m/s a frame covers 0.4 m, so half a metre allows for one frame of lag.
  EXPECT_LT(engine::Vec3::Distance(pivot->position(), at), 0.5f)
      << "the pivot trails by a frame at most";
  EXPECT_GT(engine::Quat::Angle(pivot->rotation(), car->transform()->rotation()), 1.0f)
      << "steered and spun";
}

// The chassis leans back under full throttle by its lean angle; headless
// the angle is followed but the model is turned only when visuals are posed.
TEST_F(VehicleDriveTest, TheChassisLeansBackUnderAccelerationWhenItsVisualsArePosed) {
  Vexa_CarControllerV3* car = MakeCar();
  engine::GameObject* model = scene().CreateGameObject("Chassis", car->transform());
  auto* lean = model->AddComponent<Vexa_Chassis>();
  Seconds(0.5f, [&] { Pedals(car, 1.0f, 0.0f); });
  EXPECT_LT(lean->pitch(), -0.1f) << "the lean follows the body's acceleration";
  EXPECT_EQ(engine::Quat::Angle(model->transform()->localRotation(), engine::Quat::identity), 0.0f)
      << "not posed headless";
  engine::Renderer::visualsWithoutRenderer = true;
  Seconds(0.2f, [&] { Pedals(car, 1.0f, 0.0f); });
  engine::Renderer::visualsWithoutRenderer = false;
  const engine::Vector3 euler = engine::Quat::EulerAngles(model->transform()->localRotation());
  // Euler angles may come back as 0 to 360, while the pitch is signed. DeltaAngle turns 358 into
  // -2 so the two can be compared.
  EXPECT_NEAR(engine::Mathf::DeltaAngle(0.0f, euler.x), lean->pitch(), 0.01f)
      << "pitched by the lean";
  EXPECT_LT(lean->pitch(), -0.1f);
}

TEST_F(VehicleDriveTest, AtRestWithoutInputTheCarSleepsAndKeepsItsLastTorques) {
  Vexa_CarControllerV3* car = MakeCar();
  Seconds(4.0f, [&] { Pedals(car, 0.0f, 0.0f); });
  EXPECT_TRUE(car->isSleeping);
  const float kept = Wheel(car->FrontLeftWheelCollider).brakeTorque;
  Wheel(car->FrontLeftWheelCollider).brakeTorque = 123.0f;  // a wheel step would overwrite it
  Seconds(0.5f, [&] { Pedals(car, 0.0f, 0.0f); });
  // The marker value survived 25 frames, which shows that the wheel step is skipped while the car
  // sleeps.
  EXPECT_EQ(Wheel(car->FrontLeftWheelCollider).brakeTorque, 123.0f);
  (void)kept;
  Seconds(1.0f, [&] { Pedals(car, 1.0f, 0.0f); });
  EXPECT_FALSE(car->isSleeping);
  EXPECT_GT(car->speed, 1.0f);
}

TEST_F(VehicleDriveTest, TheEngineStartsOneSecondAfterTheStartRoutineBegins) {
  Vexa_CarControllerV3* car = MakeCar();
  car->KillEngine();
  Seconds(1.0f, [&] { Pedals(car, 1.0f, 0.0f); });
  EXPECT_LT(car->speed, 1.0f) << "no torque with the engine off";
  car->StartEngine();
  EXPECT_FALSE(car->engineRunning);
  // The two waits bracket the delay: still off after 0.9 s, running by 1.1 s.
  Seconds(0.9f);
  EXPECT_FALSE(car->engineRunning);
  Seconds(0.2f);
  EXPECT_TRUE(car->engineRunning);
  EXPECT_EQ(car->fuelInput, 1.0f);
}

TEST_F(VehicleDriveTest, ACarWithNoGearsIsGivenOneAndStillDrives) {
  // The capture has to exist before MakeCar, because the warning is logged while the car is being
  // set up.
  engine::LogCapture log;
  Vexa_CarControllerV3* car = MakeCar([](VexaCarBlueprint& bp) { bp.tuning.totalGears = 0; });
  EXPECT_EQ(
      log.Count(
          "You are trying to set your vehicle gear to 0 or below! Why you trying to do this???"),
      1);
  EXPECT_EQ(car->totalGears, 1);
  // One gear leaves no up-shift, hence no shift points. The clutch must still give a finite number
  // without them.
  EXPECT_TRUE(car->targetSpeedForGear.empty());
  const float top = FullGas(car, 10.0f);
  EXPECT_GT(top, 30.0f);
  EXPECT_TRUE(std::isfinite(car->clutchInput));
  EXPECT_EQ(car->currentGear, 0);
}

TEST_F(VehicleDriveTest, TelemetryLogsEachShift) {
  settings().useTelemetry = true;
  engine::LogCapture log;
  Vexa_CarControllerV3* car = MakeCar();
  FullGas(car, 6.0f);
  EXPECT_TRUE(log.Contains("Shifted to: 1"));
  EXPECT_TRUE(log.Contains("Shifted to: 2"));
}

}  // namespace
