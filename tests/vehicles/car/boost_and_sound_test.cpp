/*
 * Checks the car's nitrous, turbo, engine, wind, brake and skid formulas by direct calls, with no
 * scene or audio output, and then the event class used for callbacks. The nitrous step keeps its
 * state in the caller's variables, so the amount and the time since last use carry over from one
 * call to the next and the order of the checks matters. The turbo step returns the new pressure,
 * which the test feeds back in.
 */
#include <gtest/gtest.h>

#include "vehicles/car/car_nitro.h"
#include "vehicles/car/car_sound_laws.h"
#include "vehicles/car/vexa_event.h"

namespace {

TEST(Nitrous, BurnsWhileBoostingStopsAtFiveAndRefillsOnlyThreeSecondsAfterUse) {
  float nos = 100.0f, since = 10.0f;
  const float dt = 0.02f;
  EXPECT_TRUE(StepNitrousAmount(2.5f, 1.0f, nos, 25.0f, since, dt));
  // One step burns 25 * 0.02 = 0.5, and the same call sets the time since use back to zero.
  EXPECT_FLOAT_EQ(nos, 99.5f);
  EXPECT_FLOAT_EQ(since, 0.0f);
  EXPECT_FALSE(StepNitrousAmount(2.5f, 0.79f, nos, 25.0f, since, dt)) << "gas below 0.8";
  EXPECT_FALSE(StepNitrousAmount(1.5f, 1.0f, nos, 25.0f, since, dt)) << "button at 1.5";

  nos = 5.0f;
  EXPECT_FALSE(StepNitrousAmount(2.5f, 1.0f, nos, 25.0f, since, dt)) << "5 or less never boosts";
  nos = 5.1f;
  EXPECT_TRUE(StepNitrousAmount(2.5f, 1.0f, nos, 25.0f, since, dt));
  EXPECT_LT(nos, 5.0f) << "the amount is not clamped";

  // Refill: nothing for 3 s after the last use, then two thirds of the burn rate.
  nos = 50.0f;
  since = 0.0f;
  for (int i = 0; i < 150; ++i) StepNitrousAmount(1.0f, 0.0f, nos, 25.0f, since, dt);
  EXPECT_FLOAT_EQ(nos, 50.0f);
  // The 150 calls above add up to 3.0 s. One more call goes on passing that mark, so 51 calls give
  // 50 refills of 0.02 * 25 / 1.5, about 16.67 in total.
  for (int i = 0; i < 51; ++i) StepNitrousAmount(1.0f, 0.0f, nos, 25.0f, since, dt);
  EXPECT_NEAR(nos, 50.0f + 50 * dt * 25.0f / 1.5f, 1e-3f);
  nos = 100.0f;
  StepNitrousAmount(1.0f, 0.0f, nos, 25.0f, since, dt);
  EXPECT_FLOAT_EQ(nos, 100.0f) << "stops rising at 100";
}

TEST(Turbo, PressureFollowsGasAndRpmWithinThirty) {
  float boost = 0.0f;
  for (int i = 0; i < 200; ++i) boost = StepTurboBoost(boost, 1.0f, 7000.0f, 7000.0f, 0.02f);
  EXPECT_NEAR(boost, 30.0f, 1e-3f);
  for (int i = 0; i < 200; ++i) boost = StepTurboBoost(boost, 0.0f, 3500.0f, 7000.0f, 0.02f);
  // Half rpm without gas leaves 30 / 1024, about 0.029, so the pressure does not fall quite to
  // zero.
  EXPECT_NEAR(boost, 30.0f * std::pow(0.5f, 10.0f), 1e-3f);
}

TEST(EngineSound, PitchUsesAFixedSevenThousandAndLayersFollowTheAudioType) {
  EngineSoundInputs in;
  in.engineRPM = 3500.0f;
  in.maxEngineRPM = 9000.0f;
  in.gas = 1.0f;
  // 3500 is half of 7000 and gives 1.25 although maxEngineRPM is 9000. At 14000 the pitch is held
  // at 1.75.
  EXPECT_FLOAT_EQ(EngineSoundMix(in).pitch, 1.25f);
  in.engineRPM = 14000.0f;
  EXPECT_FLOAT_EQ(EngineSoundMix(in).pitch, 1.75f);

  in.engineRPM = 0.0f;
  const EngineSoundLevels one = EngineSoundMix(in);
  EXPECT_GT(one.high, 0.0f);
  EXPECT_EQ(one.low + one.medium + one.idle + one.highOff, 0.0f)
      << "one source: the high layer only";

  in.audioType = AudioType::ThreeSource;
  in.maxEngineRPM = 7000.0f;
  in.engineRPM = 7000.0f;
  in.gas = 0.0f;
  const EngineSoundLevels off = EngineSoundMix(in);
  EXPECT_EQ(off.high, 0.0f) << "gas released: the off layers take over";
  EXPECT_FLOAT_EQ(off.highOff, in.maxEngineSoundVolume);
  EXPECT_FLOAT_EQ(off.idle, 0.0f) << "idle fades out towards max rpm";

  in.engineRunning = false;
  const EngineSoundLevels stopped = EngineSoundMix(in);
  EXPECT_EQ(stopped.highOff + stopped.idle, 0.0f);
}

TEST(VehicleSounds, WindBrakeReverseAndSkidLevels) {
  EXPECT_FLOAT_EQ(WindVolume(150.0f, 0.1f), 0.05f);
  EXPECT_FLOAT_EQ(WindVolume(600.0f, 0.1f), 0.1f);
  EXPECT_FLOAT_EQ(BrakeVolume(0.5f, 50.0f, 0.1f), 0.05f);
  EXPECT_FLOAT_EQ(ReverseBeeperLevel(20.0f, 40.0f), 0.5f);
  // A top reverse speed of zero must give silence, not a division by zero.
  EXPECT_FLOAT_EQ(ReverseBeeperLevel(20.0f, 0.0f), 0.0f);
  EXPECT_FLOAT_EQ(SkidVolume(0.5f, 10.0f, 0.4f), 0.2f);
  EXPECT_FLOAT_EQ(SkidVolume(0.5f, 1.0f, 0.4f), 0.0f) << "no skid sound at 1 m/s or slower";
  EXPECT_FLOAT_EQ(SkidPitch(0.4f), 0.92f);
}

TEST(VehicleEvents, HandlersMayLeaveDuringACall) {
  VexaEvent<int> event;
  std::vector<int> seen;
  // The first handler is made before this id exists, so it captures the variable by reference and
  // reads the id when it runs.
  int second = 0;
  event.Subscribe([&](int v) {
    seen.push_back(v);
    event.Unsubscribe(second);
  });
  second = event.Subscribe([&](int v) { seen.push_back(100 + v); });
  event.Invoke(1);
  event.Invoke(2);
  // 101 is missing because the second handler is removed before its turn in the first call. The
  // second call removes the same id again, which must do no harm.
  EXPECT_EQ(seen, (std::vector<int>{1, 2}));
  EXPECT_TRUE(event.HasListeners());
  event.Clear();
  EXPECT_FALSE(event.HasListeners());
}

}  // namespace
