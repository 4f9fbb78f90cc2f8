#include "vehicles/ai/stuck_recovery.h"

int StuckRecovery::Step(float speedKmh, float forwardSpeed, float dt, int direction) {
  if (speedKmh <= kCrawlSpeedKmh && forwardSpeed < kCrawlForwardSpeed) resetTime += dt;
  if (resetTime >= kReverseAfter) direction = -1;
  if (resetTime >= kForwardAfter || speedKmh >= kFreeSpeedKmh) {
    direction = 1;
    resetTime = 0.0f;
  }
  return direction;
}
