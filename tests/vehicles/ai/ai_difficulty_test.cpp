/*
 * Checks how an opponent's tuning is derived from the player's: one percentage is drawn from the
 * difficulty's range and taken off both engine torque and top speed. Many seeded draws are
 * compared with each range's limits, and fixed numbers check the arithmetic. Custom has no range
 * and so yields no tuning.
 */
#include "vehicles/ai/ai_difficulty.h"

#include <gtest/gtest.h>

#include "engine/core/random.h"

namespace {

struct RangeCase {
  AiDifficulty difficulty;
  float minPercent;
  float maxPercent;
};

class DifficultyRanges : public ::testing::TestWithParam<RangeCase> {};

TEST_P(DifficultyRanges, OpponentIsSlowerThanThePlayerByTheDifficultysCut) {
  const RangeCase c = GetParam();
  const float playerTorque = 300.0f, playerMaxspeed = 220.0f;
  engine::Random::InitState(7);
  // The bounds start the wrong way round so that the first draw replaces both.
  float lowestCut = 100.0f, highestCut = 0.0f;
  for (int i = 0; i < 2000; ++i) {
    const std::optional<DifficultyTuning> t =
        DrawDifficultyTuning(c.difficulty, playerTorque, playerMaxspeed);
    ASSERT_TRUE(t);
    // The drawn percentage is worked back from the result: 294 out of 300 is a cut of 2.
    const float cut = (playerTorque - t->engineTorque) / playerTorque * 100.0f;
    // The same r cuts torque and top speed.
    EXPECT_NEAR((playerMaxspeed - t->maxspeed) / playerMaxspeed * 100.0f, cut, 1e-3f);
    EXPECT_FLOAT_EQ(t->brakeTorque, t->engineTorque);
    EXPECT_LT(t->engineTorque, playerTorque);
    EXPECT_LT(t->maxspeed, playerMaxspeed);
    lowestCut = std::min(lowestCut, cut);
    highestCut = std::max(highestCut, cut);
  }
  EXPECT_GE(lowestCut, c.minPercent - 1e-3f);
  EXPECT_LE(highestCut, c.maxPercent + 1e-3f);
  // The draws cover the range rather than sitting on one value.
  EXPECT_LT(lowestCut, c.minPercent + 0.1f * (c.maxPercent - c.minPercent));
  // For Easy, from 1 to 2, the lowest cut must be under 1.1 and the highest over 1.9.
  EXPECT_GT(highestCut, c.maxPercent - 0.1f * (c.maxPercent - c.minPercent));
}

INSTANTIATE_TEST_SUITE_P(AiDifficulty, DifficultyRanges,
                         ::testing::Values(RangeCase{AiDifficulty::Easy, 1.0f, 2.0f},
                                           RangeCase{AiDifficulty::Meduim, 0.8f, 1.0f},
                                           RangeCase{AiDifficulty::Hard, 0.5f, 0.8f}));

TEST(AiDifficulty, CustomKeepsTheAuthoredTuning) {
  EXPECT_FALSE(DifficultyCutRange(AiDifficulty::Custom));
  EXPECT_FALSE(DrawDifficultyTuning(AiDifficulty::Custom, 300.0f, 220.0f));
}

TEST(AiDifficulty, BrakeTorqueIsTheNewEngineTorqueNotAScaledPlayerBrake) {
  // 2 percent off 400 is 392, and off 200 is 196.
  const DifficultyTuning t = TuningBelowPlayer(400.0f, 200.0f, 2.0f);
  EXPECT_FLOAT_EQ(t.engineTorque, 392.0f);
  EXPECT_FLOAT_EQ(t.brakeTorque, 392.0f);
  EXPECT_FLOAT_EQ(t.maxspeed, 196.0f);
}

}  // namespace
