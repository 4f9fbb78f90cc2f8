#include "vehicles/ai/stuck_recovery.h"

#include <gtest/gtest.h>

namespace {

constexpr float kStep = 0.02f;

// Runs `seconds` of physics steps at a constant speed; returns the direction.
int Drive(StuckRecovery& s, float seconds, float speedKmh, float forwardSpeed, int direction) {
  const int steps = static_cast<int>(seconds / kStep + 0.5f);
  for (int i = 0; i < steps; ++i) direction = s.Step(speedKmh, forwardSpeed, kStep, direction);
  return direction;
}

TEST(StuckRecovery, StuckAtRestReversesAfterTwoSecondsAndGoesForwardAtFour) {
  StuckRecovery s;
  int direction = Drive(s, 1.9f, 0.0f, 0.0f, 1);
  EXPECT_EQ(direction, 1);
  direction = Drive(s, 0.2f, 0.0f, 0.0f, direction);
  EXPECT_EQ(direction, -1);
  // Still pinned: reverse holds until the stuck time reaches 4 s in total.
  direction = Drive(s, 1.8f, 0.0f, 0.0f, direction);
  EXPECT_EQ(direction, -1);
  direction = Drive(s, 0.2f, 0.0f, 0.0f, direction);
  EXPECT_EQ(direction, 1);
  // The count starts over from the release.
  EXPECT_LT(s.resetTime, 0.2f);
}

TEST(StuckRecovery, ReachingTwentyFiveKmhInReverseDrivesForwardAgain) {
  StuckRecovery s;
  int direction = Drive(s, 2.5f, 0.0f, 0.0f, 1);
  ASSERT_EQ(direction, -1);
  // Backing away: faster than a crawl, so the time holds, and reverse stays.
  direction = Drive(s, 1.0f, 15.0f, -4.0f, direction);
  EXPECT_EQ(direction, -1);
  EXPECT_NEAR(s.resetTime, 2.5f, 1e-4f);
  direction = s.Step(25.0f, -7.0f, kStep, direction);
  EXPECT_EQ(direction, 1);
  EXPECT_EQ(s.resetTime, 0.0f);
}

TEST(StuckRecovery, ShortSlowMomentsAddUpUntilTwentyFiveKmh) {
  StuckRecovery s;
  int direction = Drive(s, 1.5f, 3.0f, 0.8f, 1);
  direction = Drive(s, 2.0f, 15.0f, 4.0f, direction);  // moving on, below 25 km/h
  EXPECT_NEAR(s.resetTime, 1.5f, 1e-4f);
  direction = Drive(s, 0.6f, 3.0f, 0.8f, direction);
  EXPECT_EQ(direction, -1);
}

TEST(StuckRecovery, RollingForwardAtOneMetrePerSecondIsNotStuck) {
  StuckRecovery s;
  // 3.6 km/h is a crawl by speed, but 1 m/s forward means it is moving.
  EXPECT_EQ(Drive(s, 3.0f, 3.6f, 1.0f, 1), 1);
  EXPECT_EQ(s.resetTime, 0.0f);
}

}  // namespace

namespace {

TEST(StandstillTimer, PutsTheCarBackAfterTheLimitOfStandingWhileItWantsToMove) {
  StandstillTimer t;
  int fired = 0;
  // 7.9 s of standing (backing out at a crawl included), then a short roll.
  for (int i = 0; i < 395; ++i) fired += t.Step(i % 100 < 50 ? 0.0f : 4.0f, true, kStep, 8.0f);
  EXPECT_EQ(fired, 0);
  fired += t.Step(6.0f, true, kStep, 8.0f);  // moving: the count starts over
  EXPECT_EQ(t.time, 0.0f);
  for (int i = 0; i < 395; ++i) fired += t.Step(0.0f, true, kStep, 8.0f);
  EXPECT_EQ(fired, 0);
  for (int i = 0; i < 10 && !fired; ++i) fired += t.Step(0.0f, true, kStep, 8.0f);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(t.time, 0.0f);
}

TEST(StandstillTimer, ACarAskedToStopIsNotStuck) {
  StandstillTimer t;
  int fired = 0;
  for (int i = 0; i < 1000; ++i) fired += t.Step(0.0f, false, kStep, 8.0f);
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(t.time, 0.0f);
}

}  // namespace
