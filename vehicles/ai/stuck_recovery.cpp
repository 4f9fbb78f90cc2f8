/*
 * Both steps keep their progress only in a public time field, so a caller may rebuild the object
 * each step if it carries that value over.
 */
#include "vehicles/ai/stuck_recovery.h"

int StuckRecovery::Step(float speedKmh, float forwardSpeed, float dt, int direction) {
  if (speedKmh <= kCrawlSpeedKmh && forwardSpeed < kCrawlForwardSpeed) resetTime += dt;
  if (resetTime >= kReverseAfter) direction = -1;
  // Tested after the reverse case, so release wins when both hold.
  if (resetTime >= kForwardAfter || speedKmh >= kFreeSpeedKmh) {
    direction = 1;
    resetTime = 0.0f;
  }
  return direction;
}

bool StandstillTimer::Step(float speedKmh, bool wantsToMove, float dt, float limit) {
  if (!wantsToMove || speedKmh > kMovingKmh) {
    time = 0.0f;
    return false;
  }
  time += dt;
  if (time < limit) return false;
  time = 0.0f;
  return true;
}
