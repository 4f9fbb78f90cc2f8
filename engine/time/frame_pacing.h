#pragma once
// The process's frame pacing, set by the game (the splash) and read by the
// window's loop:
//   targetFrameRate  frames per second at most while the buffer swap does
//                    not wait for the display (vsync off or refused); -1:
//                    no cap. With vsync the display paces the frames.
//   sleepTimeout     NeverSleep keeps the screen on (no screen saver, no
//                    display sleep) while the game runs; SystemSetting
//                    leaves it to the system.
namespace engine {

struct FramePacing {
  static constexpr int NeverSleep = -1;
  static constexpr int SystemSetting = -2;
  static inline int targetFrameRate = -1;
  static inline int sleepTimeout = SystemSetting;

  // Seconds to wait after a frame that took `frameSeconds` so that frames
  // come no faster than `target` per second; 0 with vsync, without a cap or
  // when the frame took longer.
  static double SecondsToWait(double frameSeconds, int target, bool vsync) {
    if (vsync || target <= 0) return 0.0;
    const double wait = 1.0 / target - frameSeconds;
    return wait > 0.0 ? wait : 0.0;
  }
};

}  // namespace engine
