// The car's engine is heard through the loopback output, and its pitch
// follows the engine's rpm: the same car at low and at high revs.
#include <algorithm>

#include "engine/audio/audio_capture.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_system.h"
#include "vehicle_fixture.h"

namespace {

class EngineSoundHeardTest : public VehicleTest {
 protected:
  void SetUp() override {
    VehicleTest::SetUp();
    ASSERT_EQ(engine::AudioSystem::Instance().Open(engine::AudioOutput::Loopback),
              engine::AudioOutput::Loopback);
  }
  void TearDown() override {
    engine::AudioSystem::Instance().Open(engine::AudioOutput::Null);
    VehicleTest::TearDown();
  }
};

// Sign changes per second of what was heard over the last `seconds`.
float CrossingRate(const engine::AudioCapture& capture, float seconds) {
  const size_t window = static_cast<size_t>(seconds * static_cast<float>(capture.sampleRate()));
  const size_t end = capture.frames();
  const size_t begin = end > window ? end - window : 0;
  return static_cast<float>(capture.ZeroCrossings(begin, end)) / seconds;
}

}  // namespace

TEST_F(EngineSoundHeardTest, PitchRisesWithTheEnginesRpm) {
  vehicle_test::StraightRibbon(scene(), 3000.0f, 14.0f, "Asphalt");
  Vexa_CarControllerV3* car = MakeCar();
  // The listener rides with the car, as the chase camera's would.
  engine::GameObject* ears = scene().CreateGameObject("Ears", car->transform());
  ears->transform()->SetLocalPosition({0.0f, 1.5f, -5.0f});
  ears->AddComponent<engine::AudioListener>();

  engine::AudioCapture capture;
  Seconds(1.0f, [&] { Pedals(car, 0.0f, 0.0f); });
  const float idleRpm = car->engineRPM;
  const float idleRate = CrossingRate(capture, 0.5f);
  const float idleLevel = capture.Level(capture.frames() / 2, capture.frames()).rms;

  // Full throttle until the engine revs high.
  const float took = Until([&] { return car->engineRPM > idleRpm + 3000.0f; }, 20.0f,
                           [&] { Pedals(car, 1.0f, 0.0f); });
  ASSERT_LT(took, 20.0f) << "the engine never revved up";
  Seconds(0.5f, [&] { Pedals(car, 1.0f, 0.0f); });
  const float highRpm = car->engineRPM;
  const float highRate = CrossingRate(capture, 0.5f);

  EXPECT_GT(idleLevel, 0.001f) << "the idling engine is silent";
  EXPECT_GT(highRpm, idleRpm + 2500.0f);
  EXPECT_GT(highRate, idleRate * 1.3f)
      << "idle " << idleRpm << " rpm: " << idleRate << " crossings/s; high " << highRpm
      << " rpm: " << highRate << " crossings/s";
}
