#include "vehicles/cameras/camera_mode.h"

CameraCycleStep NextCameraMode(int switchCount, const CameraModeOffers& offers) {
  int count = switchCount < 0 ? 0 : switchCount;
  // At most one lap: every step either lands on an offered view or, past the
  // last one, wraps to the always-offered chase view.
  for (;;) {
    ++count;
    switch (count) {
      case 1:
        if (offers.hood) return {count, CameraMode::FPS};
        break;
      case 2:
        if (offers.wheel) return {count, CameraMode::WHEEL};
        break;
      case 3:
        if (offers.fixed) return {count, CameraMode::FIXED};
        break;
      case 4:
        if (offers.cinematic) return {count, CameraMode::CINEMATIC};
        break;
      case 5:
        if (offers.top) return {count, CameraMode::TOP};
        break;
      default:
        return {0, CameraMode::TPS};
    }
  }
}
