#pragma once
// The game's clocks. Game time is scaled by `timeScale` and stops at 0; real
// time always runs. The fixed physics step is `fixedDeltaTime` (0.02 s). The
// time scale is process-wide and survives scene loads.
#include <cstdint>

namespace engine {

class Time {
 public:
  // Seconds of game time this frame (fixedDeltaTime inside FixedUpdate).
  static float deltaTime;
  static float unscaledDeltaTime;
  static float fixedDeltaTime;
  static float timeScale;
  // Longest frame the clocks accept; a slower frame is counted as this long
  // so the physics cannot spiral.
  static float maximumDeltaTime;
  static double time;          // game seconds since start
  static double unscaledTime;  // real seconds since start, as the loop counts them
  static double fixedTime;     // game seconds of physics stepped
  static uint64_t frameCount;
  static bool inFixedTimeStep;

  // Real seconds as the loop counts them: in headless runs the fixed frame
  // time adds up, so real-time waits are as repeatable as game-time ones.
  static double realtimeSinceStartup() { return unscaledTime; }
  // Wall-clock seconds since the process started, for measuring.
  static double WallClockSeconds();

  // Puts every clock back to its start value (tests, new runs).
  static void Reset();
};

}  // namespace engine
