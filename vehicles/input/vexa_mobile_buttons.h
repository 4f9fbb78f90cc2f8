#pragma once
// Vexa_MobileButtons: the race screen's touch-control panel for the game's
// own vehicles (one per race scene). Late in each frame (after its controls
// have taken this frame's touches) it reads its buttons, the
// steering wheel, the joystick or the tilt, by the steering method in the
// vehicle settings (`mobileController`), and writes gas, brake, steer,
// handbrake and boost into the player's active vehicle while that vehicle is
// controllable and not driven by others.
//
// At start:
//   - On a device with a touch screen the vehicle settings' controller type
//     becomes Mobile and the panel drives. Elsewhere a Mobile type becomes
//     Keyboard (the vehicle reads keys and game controllers itself; Custom
//     is left alone), every control is hidden and the panel writes nothing
//     (the race's keys, RaceKeys, pause the race there).
//   - The stored "MobileControlType" chooses the method ("Tilt" the tilt,
//     "Touch" the buttons); "AutoAcceleration" = "True" gives the player's
//     vehicle permanent gas.
//   - "LEFT_HANDED" ≥ 1 mirrors `controllerBtnsParent` (scale −1, 1, 1) and
//     exchanges the left and right buttons, so the button on the left of the
//     screen still steers left.
// The method can change at any time (SwitchControls, SetMobileController);
// it lives in the vehicle settings for the rest of the run and is not stored.
#include "engine/math/vector.h"
#include "engine/scene/behaviour.h"
#include "engine/ui/sprite.h"

class Vexa_UIController;
class Vexa_UISteeringWheelController;
class Vexa_UIJoystick;
class Vexa_CarControllerV3;

class Vexa_MobileButtons final : public engine::Behaviour {
  ENGINE_COMPONENT(Vexa_MobileButtons)
 public:
  engine::Ref<engine::GameObject> controllerBtnsParent;
  engine::Ref<Vexa_UIController> gasButton, gradualGasButton, brakeButton, leftButton, rightButton,
      handbrakeButton, NOSButton, NOSButtonSteeringWheel;
  engine::Ref<Vexa_UISteeringWheelController> steeringWheel;
  engine::Ref<engine::GameObject> drag, gearButton;
  engine::Ref<Vexa_UIJoystick> joystick;
  // The switch button's object (its Image shows the icon) and the icons.
  engine::Ref<engine::GameObject> controlsSwitchBtn;
  engine::SpritePtr steeringSelectSprite, touchSelectSprite, tiltSelectSprite;

  // This frame's readings.
  float gasInput = 0.0f, brakeInput = 0.0f, leftInput = 0.0f, rightInput = 0.0f;
  float steeringWheelInput = 0.0f, handbrakeInput = 0.0f, NOSInput = 1.0f, gyroInput = 0.0f;
  float joystickInput = 0.0f;
  bool canUseNos = false;
  engine::Vector2 orgBrakeButtonPos{0.0f};  // canvas units
  engine::Ref<Vexa_UIController> tempLeftBtn, tempRightBtn;

  // Whether the panel drives (a touch screen) or only shows nothing.
  bool drivesVehicle() const { return drives_; }

  // 0..3: TouchScreen, Gyro, SteeringWheel, Joystick; other values ignored.
  void SetMobileController(int index);
  // TouchScreen → SteeringWheel → Gyro → TouchScreen (Joystick → TouchScreen).
  void SwitchControls();
  // The active vehicle camera's next view.
  void ChangeCamera();

  void Start() override;
  void LateUpdate() override;

 private:
  void ApplyLayout();
  void RefreshSwitchIcon();
  void Feed(Vexa_CarControllerV3& car);
  void HideEverything();
  float steer_ = 0.0f;  // the four steering sources summed
  bool autoAcceleration_ = false;
  bool drives_ = false;
};
