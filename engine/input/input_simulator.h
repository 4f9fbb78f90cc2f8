#pragma once
// Scripted input for tests and headless runs, without SDL. Each call queues an
// event that the input system takes in at the start of the next frame, in the
// order given, exactly like a platform event. Overrides (axis values, tilt)
// hold until cleared.
#include <string_view>

#include "engine/input/key_code.h"
#include "engine/math/vector.h"

namespace engine {

class InputSimulator {
 public:
  static void KeyDown(KeyCode key);
  static void KeyUp(KeyCode key);
  // Down now and up in the frame after (a quick tap).
  static void KeyTap(KeyCode key);

  static void MouseMove(Vector2 position);
  static void MouseButton(int button, bool down);
  static void MouseWheel(float steps);

  // Fingers by the caller's own id; positions in pixels, bottom-left origin.
  static void TouchBegin(int fingerId, Vector2 position);
  static void TouchMove(int fingerId, Vector2 position);
  static void TouchEnd(int fingerId);
  static void SetTouchSupported(bool supported);

  // A scripted controller: connecting makes connectedGamepads() count it.
  static void GamepadConnect(bool connected);
  static void GamepadButton(engine::GamepadButton button, bool down);
  static void GamepadAxis(engine::GamepadAxis axis, float value);

  // Forces a named axis (GetAxis and GetAxisRaw) to `value` until cleared.
  static void SetAxis(std::string_view name, float value);
  static void ClearAxis(std::string_view name);

  // Forces the tilt reading (in g) until cleared.
  static void SetAcceleration(Vector3 g);
  static void ClearAcceleration();

  static void Text(std::string_view utf8);
  // An input method's unfinished text with its caret (code points); ""
  // ends the composition.
  static void Composition(std::string_view utf8, int cursor);
  static void Quit();
};

}  // namespace engine
