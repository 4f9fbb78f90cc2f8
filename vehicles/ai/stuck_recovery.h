#pragma once
// Backing out when stuck. While the vehicle crawls (speed <= 5 km/h and
// less than 1 m/s forward along its body) the stuck time grows by the step
// time. From 2 s on the vehicle reverses; once the stuck time reaches 4 s,
// or the speed reaches 25 km/h, it drives forward again and the stuck time
// starts over. The time is not cleared when the vehicle merely moves on, so
// short slow moments add up.
class StuckRecovery {
 public:
  static constexpr float kCrawlSpeedKmh = 5.0f;
  static constexpr float kCrawlForwardSpeed = 1.0f;  // m/s along the body
  static constexpr float kReverseAfter = 2.0f;       // s
  static constexpr float kForwardAfter = 4.0f;       // s
  static constexpr float kFreeSpeedKmh = 25.0f;

  // One physics step of `dt` s. `speedKmh` is the vehicle's speed read-out,
  // `forwardSpeed` the body velocity along the vehicle's forward (m/s).
  // Returns the direction the vehicle should have: +1 forward, -1 reverse;
  // `direction` is returned unchanged when nothing applies.
  int Step(float speedKmh, float forwardSpeed, float dt, int direction);

  float resetTime = 0.0f;  // s spent crawling since the last release
};

// The last resort when backing out does not free the vehicle: a driver that
// wants to move while the vehicle stays at or below 5 km/h for `limit`
// seconds in a row has it put back on the track.
class StandstillTimer {
 public:
  static constexpr float kMovingKmh = 5.0f;

  // One physics step; true once each time the standstill reaches `limit`
  // (the time then starts over).
  bool Step(float speedKmh, bool wantsToMove, float dt, float limit);

  float time = 0.0f;  // s of the current standstill
};
