#pragma once
// A named input axis: keys and controller buttons smoothed towards -1, 0 or 1,
// plus analog sources (controller sticks and triggers, mouse motion) read as
// they are. The axis reads whichever of its sources is strongest.
//
// Digital smoothing, per frame of real time dt: while a positive (negative)
// key is held the value moves towards +1 (-1) by `sensitivity` × dt, jumping
// to 0 first when `snap` is set and it was on the other side; with no key
// held it falls towards 0 by `gravity` × dt. Values within `dead` of 0 read 0.
#include <string>
#include <vector>

#include "engine/input/key_code.h"

namespace engine {

struct AxisSource {
  enum class Kind {
    Keys,
    GamepadButtons,
    GamepadAxis,
    GamepadAxisPair,
    MouseX,
    MouseY,
    MouseWheel
  };
  Kind kind = Kind::Keys;
  KeyCode positiveKey = KeyCode::None;
  KeyCode negativeKey = KeyCode::None;
  GamepadButton positiveButton = GamepadButton::Count;  // Count = none
  GamepadButton negativeButton = GamepadButton::Count;
  GamepadAxis axis = GamepadAxis::LeftX;          // GamepadAxis, pair: positive part
  GamepadAxis negativeAxis = GamepadAxis::LeftX;  // pair: subtracted
  float scale = 1.0f;  // analog sources are multiplied by it (mouse: per pixel)
  float dead = 0.19f;  // analog dead zone

  static AxisSource Keys(KeyCode positive, KeyCode negative = KeyCode::None);
  static AxisSource Buttons(GamepadButton positive, GamepadButton negative = GamepadButton::Count);
  static AxisSource Stick(GamepadAxis axis, float scale = 1.0f);
  static AxisSource AxisPair(GamepadAxis positive, GamepadAxis negative);
  static AxisSource Mouse(Kind kind, float scale);
};

struct InputAxis {
  std::string name;
  std::vector<AxisSource> sources;
  float gravity = 3.0f;      // per second back to 0
  float sensitivity = 3.0f;  // per second towards the held direction
  float dead = 0.001f;
  bool snap = true;
};

// The axes every game starts with:
//   "Horizontal"  left/right arrows, A/D, controller left stick x, d-pad
//   "Vertical"    up/down arrows, W/S, controller left stick y, triggers
//                 (right minus left), d-pad
//   "Jump" space; "Submit" return; "Cancel" escape; "Fire1" left ctrl
//   "Mouse X", "Mouse Y" (0.1 per pixel), "Mouse ScrollWheel"
//   controller: "LeftAnalogHorizontal", "LeftAnalogVertical",
//   "RightAnalogHorizontal", "RightAnalogVertical", "RT", "LT", "Triggers"
//   (RT - LT), and the buttons "A", "B", "X", "Y", "LB", "RB", "Back",
//   "Start", "LeftAnalogueClick", "RightAnalogueClick".
std::vector<InputAxis> DefaultInputAxes();

}  // namespace engine
