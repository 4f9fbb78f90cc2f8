#pragma once
// The race kit's input rules, apart from the components: which device the
// player uses, and how the touch buttons, the keyboard or a game controller
// become the kit vehicle's driver inputs.
#include "vehicles/input/kit_driver_inputs.h"

enum class InputDevice { Keyboard = 0, XboxController = 1 };
enum class PlayerInputType { Desktop = 0, Mobile = 1, Automatic = 2 };
enum class MobileSteerType { TiltToSteer = 0, TouchSteer = 1 };

namespace kit_input {

// The device after this frame's input: any controller input switches to the
// controller; with the controller chosen, a key going down while the
// controller is idle switches back to the keyboard.
InputDevice DetectDevice(InputDevice current, bool controllerActive, bool anyKeyDown);

// Whether the touch buttons drive: always for Mobile, never for Desktop,
// and for Automatic only on a device with a touch screen (a desktop drives
// with its keyboard or controller).
bool UsesTouch(PlayerInputType type, bool touchScreen);

// The touch buttons' values (0..1); a missing button is absent.
struct TouchButtons {
  bool hasAccelerate = false, hasBrake = false, hasHandbrake = false, hasLeft = false,
       hasRight = false;
  float accelerate = 0.0f, brake = 0.0f, handbrake = 0.0f, left = 0.0f, right = 0.0f;
  bool nitroHeld = false;
};
// Steer: the tilt's x for TiltToSteer, else right − left when both buttons
// exist, else 0. Accelerate: 1 with auto acceleration, else the button.
KitDriverInputs FromTouch(const TouchButtons& buttons, MobileSteerType steerType, float tiltX,
                          bool autoAcceleration);
// Accelerate: 1 with auto acceleration, else clamp01(vertical); brake
// clamp01(−vertical); handbrake clamp01(handbrake axis); steer clamped.
KitDriverInputs FromKeyboard(float vertical, float horizontal, float handbrakeAxis, bool nitroKey,
                             bool autoAcceleration);
// Accelerate: 1 with auto acceleration, else clamp01(right trigger); brake
// clamp01(left trigger); handbrake 1 while its button is held.
KitDriverInputs FromController(float rightTrigger, float leftTrigger, float horizontal,
                               bool handbrakeButton, bool nitroButton, bool autoAcceleration);
// What is sent: no throttle at all while any brake is applied.
KitDriverInputs ForSending(KitDriverInputs inputs);

}  // namespace kit_input
