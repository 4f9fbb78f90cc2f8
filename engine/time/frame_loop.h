#pragma once
// The frame loop. Each frame, in this order:
//   1. engine systems: BeginFrame (poll input)
//   2. the physics steps the scaled clock owes, each: EarlyFixedUpdate of
//      every enabled behaviour (drivers write inputs), then FixedUpdate of
//      every one (vehicles read them), routines waiting for a physics step,
//      the scene systems' FixedStep (the world step, then contact callbacks)
//   3. Start for components that are due, then Update
//   4. delayed calls and routines
//   5. LateUpdate
//   6. engine systems: LateFrame (tweens)
//   7. deferred destroys, then a pending scene switch
//   8. engine systems: Render (windowed only), then Audio
#include <cstdint>
#include <vector>

#include "engine/time/time.h"

namespace engine {

// A process-wide service driven by the loop (input, tweens, renderer, audio).
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void BeginFrame() {}
  virtual void LateFrame() {}
  virtual void Render() {}
  virtual void Audio() {}
};

struct RunStats {
  uint64_t frames = 0;
  double simulatedSeconds = 0.0;  // game time advanced
  double wallSeconds = 0.0;
  double ratio() const { return wallSeconds > 0.0 ? simulatedSeconds / wallSeconds : 0.0; }
};

class FrameLoop {
 public:
  // Most physics steps one frame may run; the rest of a slow frame is dropped.
  static constexpr int kMaxStepsPerFrame = 10;

  static void AddSystem(EngineSystem* system);
  static void RemoveSystem(EngineSystem* system);

  // One frame of `realSeconds` of real time.
  static void Frame(float realSeconds);

  // Headless: frames of a fixed real length, as fast as the machine allows,
  // until `frames` have run or `stop` returns true (checked after each frame).
  template <class Stop>
  static RunStats RunHeadless(uint64_t frames, float frameSeconds, Stop stop);
  static RunStats RunHeadless(uint64_t frames, float frameSeconds = 0.02f);

  // Resets clocks, routines and scenes (between tests and runs).
  static void Reset();

  static uint64_t fixedStepCount();

 private:
  static double BeginRun();
  static RunStats EndRun(double wallStart, uint64_t frames, double gameStart);
};

template <class Stop>
RunStats FrameLoop::RunHeadless(uint64_t frames, float frameSeconds, Stop stop) {
  const double wall = BeginRun();
  const double gameStart = Time::time;
  uint64_t n = 0;
  while (n < frames) {
    Frame(frameSeconds);
    ++n;
    if (stop()) break;
  }
  return EndRun(wall, n, gameStart);
}

}  // namespace engine
