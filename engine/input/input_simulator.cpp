/*
 * Scripted calls become InputEvent records that go through Queue, so BeginFrame applies them with
 * the same rules as platform events, including holding back a release that follows its press in
 * one frame. Axis and tilt overrides skip the queue: they are written straight into the shared
 * State and stay there until the matching Clear call. Controller calls share one fixed device id,
 * and a GamepadConnect(true) must come before buttons or axes, because events for an unknown pad
 * are dropped.
 */
#include "engine/input/input_simulator.h"

#include "engine/input/input_state.h"

namespace engine {
namespace {
using input_detail::InputEvent;

void Send(InputEvent::Type type, int code = 0, bool down = false, int64_t device = 0,
          Vector2 position = Vector2(0.0f), float value = 0.0f) {
  InputEvent e;
  e.type = type;
  e.code = code;
  e.down = down;
  e.device = device;
  e.position = position;
  e.value = value;
  // A scripted key sits where a US layout has it.
  if (type == InputEvent::Type::Key) e.physical = code;
  input_detail::Queue(std::move(e));
}
}  // namespace

void InputSimulator::KeyDown(KeyCode key) {
  Send(InputEvent::Type::Key, static_cast<int>(key), true);
}
void InputSimulator::KeyUp(KeyCode key) { Send(InputEvent::Type::Key, static_cast<int>(key)); }
// Both events are queued at once, but ApplyKey refuses the release while keysDown is set. Two taps
// in a row thus last three frames: press, then release and second press, then the final release.
void InputSimulator::KeyTap(KeyCode key) {
  KeyDown(key);
  KeyUp(key);
}

void InputSimulator::MouseMove(Vector2 position) {
  Send(InputEvent::Type::MouseMove, 0, false, 0, position);
}
// Buttons outside 0..2 are ignored when applied. Button 0 may also begin a simulated touch at the
// last mouse position, so queue the move first.
void InputSimulator::MouseButton(int button, bool down) {
  Send(InputEvent::Type::MouseButton, button, down);
}
void InputSimulator::MouseWheel(float steps) {
  Send(InputEvent::Type::MouseWheel, 0, false, 0, Vector2(0.0f), steps);
}

// The id only identifies the finger between calls; the resulting Touch gets the lowest free id, so
// finger 7 alone is reported as 0.
void InputSimulator::TouchBegin(int fingerId, Vector2 position) {
  Send(InputEvent::Type::TouchBegin, 0, true, fingerId, position);
}
void InputSimulator::TouchMove(int fingerId, Vector2 position) {
  Send(InputEvent::Type::TouchMove, 0, true, fingerId, position);
}
void InputSimulator::TouchEnd(int fingerId) {
  Send(InputEvent::Type::TouchEnd, 0, false, fingerId);
}
void InputSimulator::SetTouchSupported(bool supported) {
  Input::Install();
  input_detail::SetTouchSupported(supported);
}

void InputSimulator::GamepadConnect(bool connected) {
  Send(connected ? InputEvent::Type::GamepadAdded : InputEvent::Type::GamepadRemoved, 0, false,
       input_detail::kScriptedPad);
}
void InputSimulator::GamepadButton(engine::GamepadButton button, bool down) {
  Send(InputEvent::Type::GamepadButton, static_cast<int>(button), down, input_detail::kScriptedPad);
}
void InputSimulator::GamepadAxis(engine::GamepadAxis axis, float value) {
  Send(InputEvent::Type::GamepadAxis, static_cast<int>(axis), false, input_detail::kScriptedPad,
       Vector2(0.0f), value);
}

void InputSimulator::SetAxis(std::string_view name, float value) {
  Input::Install();
  input_detail::S().axisOverride[std::string(name)] = value;
}
void InputSimulator::ClearAxis(std::string_view name) {
  Input::Install();
  auto& o = input_detail::S().axisOverride;
  // Clearing a name that has no override does nothing.
  if (auto it = o.find(name); it != o.end()) o.erase(it);
}

void InputSimulator::SetAcceleration(Vector3 g) {
  Input::Install();
  input_detail::S().accelOverride = g;
}
void InputSimulator::ClearAcceleration() {
  Input::Install();
  input_detail::S().accelOverride.reset();
}

void InputSimulator::Text(std::string_view utf8) {
  InputEvent e;
  e.type = InputEvent::Type::Text;
  e.text = std::string(utf8);
  input_detail::Queue(std::move(e));
}

void InputSimulator::Composition(std::string_view utf8, int cursor) {
  InputEvent e;
  e.type = InputEvent::Type::TextEditing;
  e.text = std::string(utf8);
  e.code = cursor;
  input_detail::Queue(std::move(e));
}
void InputSimulator::Quit() { Send(InputEvent::Type::Quit); }

}  // namespace engine
