/*
 * Holds the shared manager, picks the device in use each frame and answers the chase camera's
 * requests from that device. Awake gives PlayerCamera a callback that looks up `instance` on every
 * call, so it yields empty commands when no manager is there. OnDestroy takes both registrations
 * back.
 */
#include "vehicles/input/input_manager.h"

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "vehicles/cameras/player_camera.h"

void InputManager::Awake() {
  if (InputManager* existing = instance.Get(); existing && existing != this) {
    engine::Destroy(this);
    return;
  }
  instance = this;
  if (dontDestroyOnLoad) engine::DontDestroyOnLoad(transform()->root()->gameObject());
  PlayerCamera::commandSource = [] {
    const InputManager* manager = instance.Get();
    return manager ? manager->CameraCommands() : KitCameraCommands{};
  };
}

void InputManager::OnDestroy() {
  // A duplicate removed in Awake ends up here too; without this test it would clear the surviving
  // manager's instance and camera source.
  if (instance.Get() != this) return;
  instance = nullptr;
  PlayerCamera::commandSource = {};
}

bool InputManager::ControllerInUse() {
  using engine::Input;
  for (int i = 0; i < 20; ++i)
    if (Input::GetJoystickButton(i)) return true;
  for (const char* axis : {"LeftAnalogHorizontal", "LeftAnalogVertical", "Triggers",
                           "RightAnalogHorizontal", "RightAnalogVertical"})
    if (Input::GetAxisRaw(axis) != 0.0f) return true;
  return false;
}

void InputManager::Update() {
  if (!autoDetectInputDevice) return;
  const InputDevice next =
      kit_input::DetectDevice(inputDevice, ControllerInUse(), engine::Input::anyKeyDown());
  // Leaving when nothing changed keeps the log to one message per switch.
  if (next == inputDevice) return;
  inputDevice = next;
  engine::Log::Info(next == InputDevice::XboxController ? "Switched to Controller input"
                                                        : "Switched to Keyboard input");
}

KitCameraCommands InputManager::CameraCommands() const {
  using engine::Input;
  KitCameraCommands c;
  if (inputDevice == InputDevice::XboxController) {
    const KitControllerInput& x = xboxControllerInput;
    // Switching views reacts to the press alone, so holding the button does not cycle on every
    // frame; the look commands last as long as the button is held.
    c.switchCamera = Input::GetButtonDown(x.switchCamera);
    c.lookLeft = Input::GetButton(x.cameraLookLEFT);
    c.lookRight = Input::GetButton(x.cameraLookRIGHT);
    c.lookBack = Input::GetButton(x.cameraLookBACK);
    c.orbitX = Input::GetAxis(x.orbitXaxis);
    c.orbitY = Input::GetAxis(x.orbitYaxis);
  } else {
    const KitKeyboardInput& k = keyboardInput;
    c.switchCamera = Input::GetKeyDown(k.switchCamera);
    c.lookLeft = Input::GetKey(k.cameraLookLEFT);
    c.lookRight = Input::GetKey(k.cameraLookRIGHT);
    c.lookBack = Input::GetKey(k.cameraLookBACK);
    c.orbitX = Input::GetAxis(k.orbitXaxis);
    c.orbitY = Input::GetAxis(k.orbitYaxis);
  }
  return c;
}
