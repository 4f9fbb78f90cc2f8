#pragma once
// The player's input as the game reads it: keys, named axes and buttons,
// mouse, touches, game controllers and tilt.
//
// Input is gathered once per frame, at the start of the frame (the frame
// loop's BeginFrame), from the platform's events (SDL, when a window is open)
// and from events scripted with InputSimulator (tests, headless runs). Every
// query answers for the current frame: GetKeyDown is true during exactly the
// frame in which the key went down, even when it went down and up between two
// frames (the release is then seen one frame later).
//
// Screen positions are in pixels with the origin at the bottom-left corner of
// the window and y growing upwards.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input_axis.h"
#include "engine/input/key_code.h"
#include "engine/math/vector.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;        // small number, stable while the finger is down
  Vector2 position{0.0f};  // pixels, bottom-left origin
  Vector2 deltaPosition{0.0f};
  Vector2 pressPosition{0.0f};  // where the finger went down
  TouchPhase phase = TouchPhase::Began;
  bool fromMouse = false;  // the desktop mouse standing in for a finger
};

class Input {
 public:
  // Keys. Names as in key_code.h; an unknown name logs an error once and
  // reads as not pressed.
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static bool GetKey(std::string_view name);
  static bool GetKeyDown(std::string_view name);
  static bool GetKeyUp(std::string_view name);
  // Held, by the key's place on the keyboard: `key` names the place by what a
  // US layout prints there, so W/A/S/D are the same four keys on an AZERTY
  // keyboard (where they print Z/Q/S/D). Driving controls read keys so, and
  // so do the key sources of the named axes; shortcuts and text read what the
  // layout says (GetKey, text events).
  static bool GetPhysicalKey(KeyCode key);
  static bool GetPhysicalKey(std::string_view name);
  static bool anyKey();      // a key, mouse button or controller button held
  static bool anyKeyDown();  // one went down this frame

  // Named axes (input_axis.h lists the defaults): smoothed value in -1..1.
  // An unknown name logs an error once and reads 0.
  static float GetAxis(std::string_view name);
  // Without smoothing: -1, 0 or 1 for keys, the dead-zoned value for sticks.
  static float GetAxisRaw(std::string_view name);
  // Named buttons: any key or controller button of the axis held / pressed /
  // released this frame ("Jump", "Submit", the controller's "A", "Start").
  static bool GetButton(std::string_view name);
  static bool GetButtonDown(std::string_view name);
  static bool GetButtonUp(std::string_view name);
  static bool HasAxis(std::string_view name);
  // Adds an axis or replaces the one with the same name.
  static void SetAxisDefinition(const InputAxis& axis);
  static void ResetAxisDefinitions();

  // Mouse: buttons 0 left, 1 right, 2 middle.
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vector2 mousePosition();
  static bool mousePresent();       // a mouse has reported a position
  static Vector2 mouseDelta();      // pixels moved this frame
  static float mouseScrollDelta();  // wheel steps this frame, up positive

  // Touches of this frame, the mouse included as one finger while its left
  // button is down (when `simulateTouchWithMouse`, the default).
  static int touchCount();
  static Touch GetTouch(int index);  // index 0..touchCount()-1
  static const std::vector<Touch>& touches();
  static bool touchSupported();  // the platform reports a touch screen
  static void SetSimulateTouchWithMouse(bool on);
  static bool simulateTouchWithMouse();

  // Game controllers (any connected one; the strongest stick wins).
  static int connectedGamepads();
  static bool GetGamepadButton(GamepadButton button);
  static bool GetGamepadButtonDown(GamepadButton button);
  static bool GetGamepadButtonUp(GamepadButton button);
  static float GetGamepadAxis(GamepadAxis axis);
  // "joystick button N", 0..20; false outside that range.
  static bool GetJoystickButton(int index);

  // Tilt in g along the device axes (x right, y up the screen, z out of the
  // screen; lying flat face up reads (0, 0, -1)). From the device's
  // accelerometer when it has one; otherwise a stand-in: x = 0.5 × the
  // "Horizontal" axis (keys or controller stick), y = 0, z = -sqrt(1 - x²).
  static Vector3 acceleration();
  static bool hasAccelerometer();

  // Text typed this frame (UTF-8), for input fields: what the keyboard or an
  // input method committed.
  static const std::string& inputString();
  // An input method's unfinished text (pinyin being composed, UTF-8) and its
  // caret in code points; empty when nothing is being composed. It stays
  // until the method commits (inputString) or drops it.
  static const std::string& compositionString();
  static int compositionCursor();
  // Text input for an edited field at `area` (pixels, bottom-left origin):
  // with a window, the platform's input method opens next to it. Text and
  // composition events arrive only while it is on.
  static void StartTextInput(Vector2 areaMin, Vector2 areaSize);
  static void StopTextInput();
  static bool textInputActive();

  // The platform asked the game to close (window closed, SIGINT through SDL).
  static bool quitRequested();

  // Called by the window when it opens and closes: reads SDL's keyboard,
  // mouse, touch, controller (hot-plugged, SDL's built-in mapping database
  // plus /usr/share/sdl2/gamecontrollerdb.txt when present) and sensor events.
  static void OpenPlatformDevices();
  static void ClosePlatformDevices();

  // Forgets every state, scripted event and custom axis (between tests). The
  // input system stays registered with the frame loop.
  static void Reset();
  // Registers the input system with the frame loop (done on first use).
  static void Install();
};

}  // namespace engine
