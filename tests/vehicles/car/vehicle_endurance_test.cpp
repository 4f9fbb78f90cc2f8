// Ten minutes of game time around a test loop under a scripted driver: the
// car stays sound (no NaN anywhere) and keeps its wheels on the flat road.
#include <cmath>

#include "engine/math/mathf.h"
#include "vehicle_fixture.h"

namespace {

using engine::Vector3;

bool Finite(const Vector3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Follows the loop's centre line: steers at a point ahead, brakes for the
// turns, and now and then pulls the handbrake or stamps on the brake.
struct LoopDriver {
  const vehicle_test::Loop& loop;
  float s = 0.0f;  // distance along the loop, kept near the car
  int laps = 0;

  void Track(const Vector3& p) {
    float best = s, bestDistance = 1e9f;
    for (float d = -5.0f; d <= 30.0f; d += 0.5f) {
      const Vector3 q = loop.PointAt(s + d);
      const float dist = (q.x - p.x) * (q.x - p.x) + (q.z - p.z) * (q.z - p.z);
      if (dist < bestDistance) {
        bestDistance = dist;
        best = s + d;
      }
    }
    if (best >= loop.Length()) {
      best -= loop.Length();
      ++laps;
    }
    s = std::max(best, 0.0f);
  }
  bool InTurn(float at) const {
    const float m = std::fmod(at, loop.Length());
    return (m > loop.straight && m < loop.straight + 3.14159f * loop.radius) ||
           m > 2.0f * loop.straight + 3.14159f * loop.radius;
  }
  void Drive(Vexa_CarControllerV3& car, float time) {
    const Vector3 p = car.transform()->position();
    Track(p);
    const float ahead = std::max(8.0f, car.speed / 3.6f * 0.7f);
    const Vector3 target = loop.PointAt(s + ahead);
    const float angle =
        engine::Vec3::SignedAngle(car.transform()->forward(), target - p, engine::Vec3::up);
    car.input.steerInput = engine::Mathf::Clamp(angle / 20.0f, -1.0f, 1.0f);
    const float wanted = InTurn(s + 25.0f) || InTurn(s) ? 70.0f : 160.0f;
    car.input.gasInput = car.speed < wanted ? 1.0f : 0.0f;
    car.input.brakeInput = car.speed > wanted + 8.0f ? 1.0f : 0.0f;
    // Every 40 s a second of handbrake, every 55 s a second of boost.
    car.input.handbrakeInput = std::fmod(time, 40.0f) > 39.0f ? 1.0f : 0.0f;
    car.input.boostInput = std::fmod(time, 55.0f) > 54.0f ? 2.5f : 1.0f;
  }
};

class VehicleEnduranceTest : public VehicleTest {};

TEST_F(VehicleEnduranceTest, TenMinutesAroundTheLoopNoNaNAndTheWheelsStayOnTheRoad) {
  vehicle_test::Loop loop;
  vehicle_test::LoopTrack(scene(), loop, "Asphalt");
  // Run-off grass just under the road, so a wide line still has ground.
  engine::GameObject* grass =
      vehicle_test::FlatGround(scene(), "Grass", {-60.0f, 0.0f, 150.0f}, {400.0f, 1.0f, 600.0f});
  grass->transform()->SetPosition({0.0f, -0.05f, 0.0f});
  Vexa_CarControllerV3* car = MakeCar([](VexaCarBlueprint& bp) { bp.tuning.useNOS = true; });
  LoopDriver driver{loop};
  int worstStep = -1;
  float worstGap = -1e9f;
  int steps = 0, onRoad = 0, wheelSteps = 0;
  const float minutes = 10.0f;
  Seconds(minutes * 60.0f, [&] {
    driver.Drive(*car, static_cast<float>(engine::Time::time));
    ++steps;
    engine::Rigidbody& body = Body(car);
    ASSERT_TRUE(Finite(body.position()) && Finite(body.velocity()) &&
                Finite(body.angularVelocity()))
        << "step " << steps;
    ASSERT_TRUE(std::isfinite(car->engineRPM) && std::isfinite(car->speed) &&
                std::isfinite(car->clutchInput) && std::isfinite(car->steerAngle) &&
                std::isfinite(car->driftAngle) && std::isfinite(car->NoS))
        << "step " << steps;
    for (const auto& ref : car->allWheelColliders) {
      const engine::WheelCollider& wc = *ref->wheelCollider();
      ASSERT_TRUE(std::isfinite(wc.rpm()) && std::isfinite(wc.motorTorque) &&
                  std::isfinite(wc.brakeTorque))
          << "step " << steps;
      ++wheelSteps;
      onRoad += ref->isGrounded() && ref->surfaceIndex() == 0;
      // Gap between the fully extended wheel's bottom and the road (y = 0).
      const float top = wc.transform()->TransformPoint(wc.center).y;
      const float gap = top - wc.suspensionDistance - wc.radius;
      if (gap > worstGap) {
        worstGap = gap;
        worstStep = steps;
      }
    }
  });
  const float travel = car->FrontLeftWheelCollider->wheelCollider()->suspensionDistance;
  EXPECT_LE(worstGap, travel) << "a wheel left the road by more than its travel at step "
                              << worstStep;
  EXPECT_GE(driver.laps, 10) << "it drove round the loop";
  EXPECT_GT(onRoad, wheelSteps * 9 / 10) << "mostly on the asphalt, not the run-off";
  EXPECT_GT(car->FrontLeftWheelCollider->totalSlip, 0.0f) << "the slip is still followed";
  EXPECT_EQ(car->FrontLeftWheelCollider->skidmarks->segments().size(), 0u)
      << "headless: nothing shows skid marks, so none are laid";
  std::printf("laps %d, worst wheel gap %.3f m (travel %.2f m), on road %.1f %%\n", driver.laps,
              worstGap, travel, 100.0 * onRoad / wheelSteps);
}

}  // namespace

namespace {

// The same script twice gives the same car, bit for bit (replays and the
// headless race rely on it).
TEST_F(VehicleEnduranceTest, TheSameScriptGivesTheSameCarTwice) {
  auto run = [&] {
    RestartTest();
    vehicle_test::Loop loop;
    vehicle_test::LoopTrack(scene(), loop, "Asphalt");
    Vexa_CarControllerV3* car = MakeCar();
    LoopDriver driver{loop};
    Seconds(30.0f, [&] { driver.Drive(*car, static_cast<float>(engine::Time::time)); });
    const Vector3 p = Body(car).position(), v = Body(car).velocity();
    return std::vector<float>{p.x,
                              p.y,
                              p.z,
                              v.x,
                              v.y,
                              v.z,
                              car->engineRPM,
                              car->clutchInput,
                              Wheel(car->RearLeftWheelCollider).rpm(),
                              static_cast<float>(car->currentGear)};
  };
  const std::vector<float> first = run();
  const std::vector<float> second = run();
  EXPECT_EQ(first, second);
  EXPECT_GT(std::fabs(first[2]) + std::fabs(first[0]), 10.0f) << "it went somewhere";
}

}  // namespace
