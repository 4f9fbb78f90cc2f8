#pragma once
// InputManager: the race kit's shared input settings and device choice (one,
// `instance`; kept across scene loads when `dontDestroyOnLoad`). It names
// the keyboard's and the game controller's axes, keys and buttons, holds the
// touch buttons the mobile control manager wires, and, with
// `autoDetectInputDevice`, switches to the controller as soon as one is
// used ("Switched to Controller input") and back to the keyboard when a key
// goes down while the controller is idle ("Switched to Keyboard input").
//
// It also feeds the race kit's chase camera its commands (switch view, look
// left / right / back, orbit) from the current device.
#include <string>

#include "engine/input/key_code.h"
#include "engine/scene/behaviour.h"
#include "vehicles/input/kit_input_rules.h"

class UIButton;
struct KitCameraCommands;

struct KitKeyboardInput {
  std::string verticalAxis = "Vertical";
  std::string horizontalAxis = "Horizontal";
  std::string handbrakeAxis = "Jump";
  engine::KeyCode nitroKey = engine::KeyCode::LeftShift;
  engine::KeyCode respawnKey = engine::KeyCode::Return;
  engine::KeyCode pauseKey = engine::KeyCode::Escape;
  engine::KeyCode switchCamera = engine::KeyCode::V;
  engine::KeyCode cameraLookLEFT = engine::KeyCode::Q;
  engine::KeyCode cameraLookRIGHT = engine::KeyCode::E;
  engine::KeyCode cameraLookBACK = engine::KeyCode::C;
  std::string orbitYaxis = "Mouse Y";
  std::string orbitXaxis = "Mouse X";
};

// Axes and buttons by their input names (engine/input/input_axis.h).
struct KitControllerInput {
  std::string verticalAxis = "RT";
  std::string negativeVerticalAxis = "LT";
  std::string horizontalAxis = "LeftAnalogHorizontal";
  std::string handbrakeButton = "B";
  std::string nitroButton = "A";
  std::string respawnButton = "Y";
  std::string pauseButton = "Start";
  std::string switchCamera = "Back";
  std::string cameraLookLEFT = "LB";
  std::string cameraLookRIGHT = "RB";
  std::string cameraLookBACK = "RightAnalogueClick";
  std::string orbitYaxis = "RightAnalogVertical";
  std::string orbitXaxis = "RightAnalogHorizontal";
};

// The touch buttons of the driving actions (any may be missing).
struct KitMobileInput {
  engine::Ref<UIButton> accelerate, brake, handBrake, nitro, steerRight, steerLeft;
};

class InputManager final : public engine::Behaviour {
  ENGINE_COMPONENT(InputManager)
 public:
  static inline engine::Ref<InputManager> instance;

  InputDevice inputDevice = InputDevice::Keyboard;
  bool autoDetectInputDevice = true;
  KitKeyboardInput keyboardInput;
  KitControllerInput xboxControllerInput;
  KitMobileInput mobileInput;
  bool dontDestroyOnLoad = false;

  // Whether any controller button (0..19) is held or any stick or trigger
  // axis is off zero this frame.
  static bool ControllerInUse();
  // The chase camera's commands from the current device.
  KitCameraCommands CameraCommands() const;

  // A second manager (the one kept from an earlier scene is already there)
  // removes itself.
  void Awake() override;
  void Update() override;
  void OnDestroy() override;
};
