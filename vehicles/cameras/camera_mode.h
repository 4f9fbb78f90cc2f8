#pragma once
// The views of the vehicle-following camera and the order its camera button
// cycles them in.
enum class CameraMode { TPS = 0, FPS = 1, WHEEL = 2, FIXED = 3, CINEMATIC = 4, TOP = 5 };

// Which views the cycle may stop at: the flag that offers each one and
// whether what it needs exists (a hood or wheel mount on the vehicle, a fixed
// or cinematic camera in the scene). The chase view (TPS) is always offered.
struct CameraModeOffers {
  bool hood = false;       // useHoodCameraMode and a hood mount
  bool wheel = false;      // useWheelCameraMode and a wheel mount
  bool fixed = false;      // useFixedCameraMode and a fixed camera
  bool cinematic = false;  // useCinematicCameraMode and a cinematic camera
  bool top = false;        // useTopCameraMode
};

struct CameraCycleStep {
  int switchCount;  // the new position in the cycle, 0..5
  CameraMode mode;
};

// The next offered view after position `switchCount`: TPS → FPS → WHEEL →
// FIXED → CINEMATIC → TOP → TPS, skipping views not offered. Past TOP the
// count returns to 0 (TPS).
CameraCycleStep NextCameraMode(int switchCount, const CameraModeOffers& offers);
