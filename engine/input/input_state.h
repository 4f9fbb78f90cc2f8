#pragma once
// Internal to engine_input: the state the input system keeps between frames,
// shared by the queries (input.cpp), the frame update (input_frame.cpp) and
// the scripted events (input_simulator.cpp).
#include <array>
#include <bitset>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/input/input.h"
#include "engine/input/input_event.h"

namespace engine::input_detail {

constexpr size_t kKeys = static_cast<size_t>(KeyCode::Count);
constexpr size_t kButtons = static_cast<size_t>(GamepadButton::Count);
constexpr size_t kAxes = static_cast<size_t>(GamepadAxis::Count);
constexpr int kMouseButtons = 3;
constexpr int64_t kMouseDevice = INT64_MIN;  // finger key of the mouse
constexpr int64_t kScriptedPad = -1;         // InputSimulator's controller

struct Pad {
  int64_t device = 0;
  std::bitset<kButtons> held;
  std::bitset<kButtons> pressedThisFrame;
  std::array<float, kAxes> axes{};
};

struct AxisState {
  InputAxis def;
  float value = 0.0f;  // smoothed digital part
  float raw = 0.0f;    // digital target this frame
};

struct FingerKey {
  int64_t device;
  bool fromMouse;
  bool operator<(const FingerKey& o) const {
    return fromMouse != o.fromMouse ? fromMouse < o.fromMouse : device < o.device;
  }
};

struct State {
  std::bitset<kKeys> keys, keysDown, keysUp;
  std::bitset<kKeys> physicalKeys;  // held, by place on the keyboard
  std::array<bool, kMouseButtons> mouse{}, mouseDown{}, mouseUp{};
  Vector2 mousePos{0.0f}, mouseDelta{0.0f};
  float wheel = 0.0f;
  bool mouseSeen = false;

  std::vector<Touch> touches;
  std::map<FingerKey, int> fingerIds;
  bool touchSupported = false;
  bool simulateTouchWithMouse = true;

  std::vector<Pad> pads;
  std::bitset<kButtons> padHeldBefore, padHeld, padDown, padUp;

  std::vector<AxisState> axes;
  std::unordered_map<std::string, size_t> axisIndex;
  std::map<std::string, float, std::less<>> axisOverride;
  std::set<std::string, std::less<>> reportedUnknown;

  std::optional<Vector3> sensorAccel;
  std::optional<Vector3> accelOverride;
  bool accelerometerPresent = false;

  std::string text;
  std::string composition;    // the input method's unfinished text
  int compositionCursor = 0;  // code points into it
  bool textInput = false;
  bool quit = false;

  std::vector<InputEvent> queue;
  std::vector<InputEvent> deferred;
};

State& S();
void RebuildAxes(std::vector<InputAxis> defs);
// Takes in this frame's events and updates the axes (the frame loop's
// BeginFrame).
void BeginFrame();

bool KeyHeld(KeyCode k);
bool PhysicalKeyHeld(KeyCode k);
bool PadHeld(GamepadButton b);
bool PadBit(const std::bitset<kButtons>& bits, GamepadButton b);
float PadAxis(GamepadAxis axis);
// Analog part of an axis: its strongest stick, trigger or mouse source.
float AnalogValue(const InputAxis& def);
float MaxAbs(float a, float b);

}  // namespace engine::input_detail
