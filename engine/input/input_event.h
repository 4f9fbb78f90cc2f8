#pragma once
// Internal to engine_input: the one event record that both the SDL back end
// and InputSimulator queue, and the queue the input system drains each frame.
#include <cstdint>
#include <string>

#include "engine/input/key_code.h"
#include "engine/math/vector.h"

namespace engine::input_detail {

struct InputEvent {
  enum class Type {
    Key,
    MouseMove,
    MouseButton,
    MouseWheel,
    TouchBegin,
    TouchMove,
    TouchEnd,
    TouchCancel,
    GamepadAdded,
    GamepadRemoved,
    GamepadButton,
    GamepadAxis,
    Acceleration,
    Text,
    Quit,
    TextEditing  // an input method's unfinished text: `text`, caret at `code`
  };
  Type type = Type::Key;
  bool down = false;
  int code = 0;  // key code, mouse button, gamepad button or axis
  // Key events: the key's place on the keyboard, named by what a US layout
  // prints on it (key_code.h), whatever the layout says it is.
  int physical = 0;
  int64_t device = 0;  // controller instance or finger id
  Vector2 position{0.0f};
  Vector3 vector{0.0f};
  float value = 0.0f;
  bool fromMouse = false;
  std::string text;
};

void Queue(InputEvent event);
void SetTouchSupported(bool supported);
void SetAccelerometerPresent(bool present);

// SDL back end (sdl_input_backend.cpp): opened by the window.
void PlatformOpen();
void PlatformPoll();
void PlatformClose();
bool PlatformOpened();
// Opens or closes the platform's text input (the input method's window)
// with the edited field at `area` (pixels, bottom-left origin).
void PlatformSetTextInput(bool on, Vector2 areaMin, Vector2 areaSize);

}  // namespace engine::input_detail
