/*
 * Stateless rules that choose the input device and map touch, keyboard or controller readings to
 * KitDriverInputs. The three From functions may return throttle and brake together; ForSending
 * settles that conflict as a separate last step.
 */
#include "vehicles/input/kit_input_rules.h"

#include "engine/math/mathf.h"

using engine::Mathf::Clamp;
using engine::Mathf::Clamp01;

namespace kit_input {

InputDevice DetectDevice(InputDevice current, bool controllerActive, bool anyKeyDown) {
  // The controller wins a frame in which both devices are used, since going back to the keyboard
  // requires an idle controller.
  if (current != InputDevice::XboxController && controllerActive)
    return InputDevice::XboxController;
  if (current == InputDevice::XboxController && !controllerActive && anyKeyDown)
    return InputDevice::Keyboard;
  return current;
}

bool UsesTouch(PlayerInputType type, bool touchScreen) {
  switch (type) {
    case PlayerInputType::Desktop:
      return false;
    case PlayerInputType::Mobile:
      return true;
    case PlayerInputType::Automatic:
      return touchScreen;
  }
  return false;
}

KitDriverInputs FromTouch(const TouchButtons& b, MobileSteerType steerType, float tiltX,
                          bool autoAcceleration) {
  KitDriverInputs in;
  // With just one steering button, steer keeps its default 0. Left at 0.25 and right at 1 give
  // 0.75, and two full presses cancel out.
  if (steerType == MobileSteerType::TiltToSteer)
    in.steer = tiltX;
  else if (b.hasLeft && b.hasRight)
    in.steer = b.right - b.left;
  in.motor = autoAcceleration ? 1.0f : (b.hasAccelerate ? b.accelerate : 0.0f);
  in.brake = b.hasBrake ? b.brake : 0.0f;
  in.handbrake = b.hasHandbrake ? b.handbrake : 0.0f;
  in.nitro = b.nitroHeld;
  return in;
}

KitDriverInputs FromKeyboard(float vertical, float horizontal, float handbrakeAxis, bool nitroKey,
                             bool autoAcceleration) {
  KitDriverInputs in;
  // One axis carries both pedals: a vertical of -0.6 gives motor 0 and brake 0.6. With auto
  // acceleration motor stays 1 beside that brake.
  in.motor = autoAcceleration ? 1.0f : Clamp01(vertical);
  in.brake = Clamp01(-vertical);
  in.handbrake = Clamp01(handbrakeAxis);
  in.steer = Clamp(horizontal, -1.0f, 1.0f);
  in.nitro = nitroKey;
  return in;
}

KitDriverInputs FromController(float rightTrigger, float leftTrigger, float horizontal,
                               bool handbrakeButton, bool nitroButton, bool autoAcceleration) {
  KitDriverInputs in;
  in.motor = autoAcceleration ? 1.0f : Clamp01(rightTrigger);
  in.brake = Clamp01(leftTrigger);
  in.steer = Clamp(horizontal, -1.0f, 1.0f);
  in.handbrake = handbrakeButton ? 1.0f : 0.0f;
  in.nitro = nitroButton;
  return in;
}

KitDriverInputs ForSending(KitDriverInputs inputs) {
  // Even a light brake cuts the throttle fully: motor 1 with brake 0.1 becomes 0 and 0.1. This is
  // what lets a driver slow down under auto acceleration.
  if (inputs.brake > 0.0f) inputs.motor = 0.0f;
  return inputs;
}

}  // namespace kit_input
