/*
 * Checks the arithmetic behind a computer opponent through direct calls with plain numbers,
 * without a scene or a frame loop. Turn angle and spin give a caution, caution gives a required
 * speed, and the gap to the current speed gives a throttle; the target angle gives a steer, and
 * the feed turns throttle and steer into motor, brake and steering inputs. Caution and required
 * speed are tested as a pair, the other stages by themselves. The stuck watch is the stateful
 * part: it is advanced in 0.1 s steps and carries its timers from one call to the next.
 */
#include "vehicles/ai/opponent_driving.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// ---- the difficulty ----

struct DifficultyCase {
  AiDifficulty difficulty;
  // Expected for both the throttle and the brake sensitivity.
  float sensitivity;
  float wanderLo, wanderHi;
  float nitroLo, nitroHi;
};

class OpponentDifficulty : public ::testing::TestWithParam<DifficultyCase> {};

// The drawn values come from the difficulty's own ranges; both ends of each
// range are reachable.
TEST_P(OpponentDifficulty, SetsSensitivitiesAndDrawsInItsRanges) {
  const DifficultyCase& c = GetParam();
  // Stands in for the random draw: 0 returns the low end of the range asked for, 1 the high end.
  // Easy's wander thus comes out as 0.5, then 0.75.
  for (float pick : {0.0f, 1.0f}) {
    OpponentTuning t;
    std::vector<std::pair<float, float>> asked;
    ApplyOpponentDifficulty(c.difficulty, t, [&](float lo, float hi) {
      asked.emplace_back(lo, hi);
      return lo + (hi - lo) * pick;
    });
    EXPECT_FLOAT_EQ(t.accelerationSensitivity, c.sensitivity);
    EXPECT_FLOAT_EQ(t.brakeSensitivity, c.sensitivity);
    EXPECT_FLOAT_EQ(t.accelerationWander, pick == 0.0f ? c.wanderLo : c.wanderHi);
    EXPECT_FLOAT_EQ(t.nitroProbability, pick == 0.0f ? c.nitroLo : c.nitroHi);
  }
}

// Custom has no row because it draws nothing; the next test covers it.
INSTANTIATE_TEST_SUITE_P(
    OpponentDriving, OpponentDifficulty,
    ::testing::Values(DifficultyCase{AiDifficulty::Easy, 0.5f, 0.5f, 0.75f, 0.0f, 0.25f},
                      DifficultyCase{AiDifficulty::Meduim, 0.8f, 0.1f, 0.25f, 0.25f, 0.75f},
                      DifficultyCase{AiDifficulty::Hard, 1.0f, 0.0f, 0.0f, 0.5f, 1.0f}));

TEST(OpponentDriving, CustomDifficultyKeepsTheAuthoredTuning) {
  OpponentTuning t;
  // Values no difficulty would produce here: 0.3 is no row's sensitivity, 0.9 lies above each
  // wander range, and a low draw gives nitro 0, 0.25 or 0.5 but not 0.05.
  t.accelerationSensitivity = 0.3f;
  t.accelerationWander = 0.9f;
  t.nitroProbability = 0.05f;
  int draws = 0;
  ApplyOpponentDifficulty(AiDifficulty::Custom, t, [&](float lo, float) {
    ++draws;
    return lo;
  });
  EXPECT_EQ(draws, 0);
  EXPECT_FLOAT_EQ(t.accelerationSensitivity, 0.3f);
  EXPECT_FLOAT_EQ(t.accelerationWander, 0.9f);
  EXPECT_FLOAT_EQ(t.nitroProbability, 0.05f);
}

// ---- speed and throttle ----

struct SpeedCase {
  const char* name;
  float approach, angularSpeed;  // degrees, rad/s
  // With a top speed of 100 this reads as a percentage.
  float required;                // of a top speed of 100
};

class OpponentCornering : public ::testing::TestWithParam<SpeedCase> {};

TEST_P(OpponentCornering, SlowsWithTheTurnAheadOrASpin) {
  const SpeedCase& c = GetParam();
  const OpponentTuning t;  // caution 0.3 at 45 degrees, spin × 30
  const float caution = OpponentCaution(t, c.approach, c.angularSpeed);
  // Halfway to full caution, 22.5 of 45 degrees, the speed lies halfway between 100 and 30, which
  // is 65.
  EXPECT_NEAR(OpponentRequiredSpeed(t, 100.0f, caution), c.required, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(OpponentDriving, OpponentCornering,
                         ::testing::Values(SpeedCase{"Straight", 0.0f, 0.0f, 100.0f},
                                           SpeedCase{"HalfCaution", 22.5f, 0.0f, 65.0f},
                                           SpeedCase{"FullCaution", 45.0f, 0.0f, 30.0f},
                                           SpeedCase{"BeyondFullIsClamped", 120.0f, 0.0f, 30.0f},
                                           // 1.5 rad/s × 30 = 45: a spin brakes like a hairpin.
                                           SpeedCase{"SpinningBody", 0.0f, 1.5f, 30.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OpponentDriving, ThrottleUsesTheSensitivityOfItsSideAndTheWander) {
  OpponentTuning t;
  t.accelerationSensitivity = 0.5f;
  t.brakeSensitivity = 0.25f;
  t.accelerationWander = 0.0f;
  // Arguments are the required speed, the current speed and the noise. Below the required speed
  // the acceleration sensitivity applies, above it the brake sensitivity.
  EXPECT_FLOAT_EQ(OpponentThrottle(t, 100.0f, 99.0f, 0.5f), 0.5f);    // 1 below × 0.5
  EXPECT_FLOAT_EQ(OpponentThrottle(t, 100.0f, 102.0f, 0.5f), -0.5f);  // 2 above × 0.25
  EXPECT_FLOAT_EQ(OpponentThrottle(t, 100.0f, 0.0f, 0.5f), 1.0f);     // clamped
  EXPECT_FLOAT_EQ(OpponentThrottle(t, 0.0f, 100.0f, 0.5f), -1.0f);
  // Wander 0.5: the throttle scales between 0.5 (noise 0) and 1 (noise 1).
  t.accelerationWander = 0.5f;
  // The clamp comes before the wander: 100 × 0.5 = 50 is cut to 1, then scaled to 0.5. Scaling
  // first would give 25, and the clamp would hide the wander.
  EXPECT_FLOAT_EQ(OpponentThrottle(t, 100.0f, 0.0f, 0.0f), 0.5f);
  EXPECT_FLOAT_EQ(OpponentThrottle(t, 100.0f, 0.0f, 1.0f), 1.0f);
}

// ---- steering and the feed ----

TEST(OpponentDriving, SteerFollowsTheTargetAngleAndSteersAtRest) {
  const OpponentTuning t;  // 0.01 per degree
  EXPECT_FLOAT_EQ(OpponentSteer(t, 30.0f, 50.0f), 0.3f);
  // -250 × 0.01 = -2.5, clamped to full lock.
  EXPECT_FLOAT_EQ(OpponentSteer(t, -250.0f, 50.0f), -1.0f);
  // sign(0) = +1: a driver at rest steers toward its target.
  EXPECT_FLOAT_EQ(OpponentSteer(t, 30.0f, 0.0f), 0.3f);
  // Rolling backwards flips the steer, since the wheels then turn the vehicle the other way.
  EXPECT_FLOAT_EQ(OpponentSteer(t, 30.0f, -5.0f), -0.3f);
}

TEST(OpponentDriving, FeedSplitsThrottleAndBacksOutWithTheSteerTurned) {
  OpponentFeed f = FeedOpponent(0.7f, 0.2f, 0.0f, false);
  EXPECT_FLOAT_EQ(f.motor, 0.7f);
  EXPECT_FLOAT_EQ(f.brake, 0.0f);
  EXPECT_FLOAT_EQ(f.steer, 0.2f);
  f = FeedOpponent(-0.4f, 0.2f, -0.05f, false);
  EXPECT_FLOAT_EQ(f.motor, 0.0f);
  EXPECT_FLOAT_EQ(f.brake, 0.4f);
  EXPECT_FLOAT_EQ(f.steer, 0.1f);  // + 2 × avoidance
  // Backing out ignores the throttle of 0.9 and holds full brake. The steer is negated but the
  // avoidance is not: -0.2 + 2 × 0.05 = -0.1.
  f = FeedOpponent(0.9f, 0.2f, 0.05f, true);
  EXPECT_FLOAT_EQ(f.motor, 0.0f);
  EXPECT_FLOAT_EQ(f.brake, 1.0f);
  EXPECT_FLOAT_EQ(f.steer, -0.1f);
}

// ---- stuck ----

// Frames of 0.1 s at `speed` with `front`; returns the respawn count.
int Watch(OpponentStuck& s, float seconds, float speed, bool front, float respawnTime = 10.0f) {
  int respawns = 0;
  // Adding 0.5 rounds to the nearest frame, so 2.9 s gives 29 frames even if the float product
  // falls just short.
  for (int i = 0; i < static_cast<int>(seconds * 10.0f + 0.5f); ++i)
    if (s.Update(0.1f, speed, front, respawnTime) == OpponentStuck::Action::Respawn) ++respawns;
  return respawns;
}

TEST(OpponentDriving, AStuckDriverBacksOutOnlyWithSomethingInFront) {
  OpponentStuck blocked;
  // Stops one frame short of 3 s, and the next call goes one beyond, so the result doesn't hang on
  // how 0.1 s steps add up in floats.
  Watch(blocked, 2.9f, 0.0f, true);
  EXPECT_FALSE(blocked.reverse);
  Watch(blocked, 0.2f, 0.0f, true);
  EXPECT_TRUE(blocked.reverse) << "3 s stuck against something";
  Watch(blocked, 3.0f, 0.0f, true);
  EXPECT_TRUE(blocked.reverse) << "backs out again at once while still stuck";

  OpponentStuck open;
  Watch(open, 5.0f, 0.0f, false);
  EXPECT_FALSE(open.reverse);

  OpponentStuck moving;
  // The two stretches add up to 5 s, well over the limit, so without the restart in between the
  // driver would back out.
  Watch(moving, 2.5f, 0.0f, true);
  Watch(moving, 0.1f, 3.1f, true);  // above 3 the watch starts over
  Watch(moving, 2.5f, 0.0f, true);
  EXPECT_FALSE(moving.reverse);
}

TEST(OpponentDriving, ABackingOutEndsAfterThreeSeconds) {
  OpponentStuck s;
  Watch(s, 3.1f, 0.0f, true);
  ASSERT_TRUE(s.reverse);
  // Neither a speed of 5 nor a clear front ends the backing out early; only its own 3 s do.
  Watch(s, 2.8f, 5.0f, false);
  EXPECT_TRUE(s.reverse);
  Watch(s, 0.3f, 5.0f, false);
  EXPECT_FALSE(s.reverse);
}

TEST(OpponentDriving, TheRaceRespawnsADriverStuckForItsRespawnTime) {
  OpponentStuck s;
  EXPECT_EQ(Watch(s, 9.9f, 0.0f, false), 0);
  EXPECT_EQ(Watch(s, 0.2f, 0.0f, false), 1);
  EXPECT_LT(s.stuckTimer, 0.2f) << "the timer starts over after the respawn";
  // The little time left on the timer carries over, so 8 s more reach the limit of 8 once; a
  // second respawn would need about another 8 s.
  EXPECT_EQ(Watch(s, 8.0f, 0.0f, false, 8.0f), 1) << "a shorter respawn time from the scene";
}

}  // namespace
