/*
 * Builds the axis sources and the table of default axes. Each factory sets the fields its kind
 * reads and leaves the rest at their defaults, and DefaultInputAxes combines them through three
 * local helpers: digital for ramped axes, button for instant ones and analog for a single
 * unsmoothed source. The input system looks axes up by name, so a name should appear once in the
 * table.
 */
#include "engine/input/input_axis.h"

namespace engine {

AxisSource AxisSource::Keys(KeyCode positive, KeyCode negative) {
  AxisSource s;
  s.kind = Kind::Keys;
  s.positiveKey = positive;
  s.negativeKey = negative;
  return s;
}

AxisSource AxisSource::Buttons(GamepadButton positive, GamepadButton negative) {
  AxisSource s;
  s.kind = Kind::GamepadButtons;
  s.positiveButton = positive;
  s.negativeButton = negative;
  return s;
}

// The dead zone stays at the default 0.19; the single-trigger axes lower it afterwards.
AxisSource AxisSource::Stick(GamepadAxis axis, float scale) {
  AxisSource s;
  s.kind = Kind::GamepadAxis;
  s.axis = axis;
  s.scale = scale;
  return s;
}

AxisSource AxisSource::AxisPair(GamepadAxis positive, GamepadAxis negative) {
  AxisSource s;
  s.kind = Kind::GamepadAxisPair;
  s.axis = positive;
  s.negativeAxis = negative;
  s.dead = 0.05f;  // triggers rest at 0 and need little dead zone
  return s;
}

// kind has to be one of the three mouse kinds, as the other kinds read fields that are not set
// here.
AxisSource AxisSource::Mouse(Kind kind, float scale) {
  AxisSource s;
  s.kind = kind;
  s.scale = scale;
  s.dead = 0.0f;
  return s;
}

std::vector<InputAxis> DefaultInputAxes() {
  using K = KeyCode;
  using B = GamepadButton;
  using A = GamepadAxis;
  std::vector<InputAxis> axes;

  auto digital = [&](std::string name, std::vector<AxisSource> sources, float gravity,
                     float sensitivity) {
    InputAxis a;
    a.name = std::move(name);
    a.sources = std::move(sources);
    a.gravity = gravity;
    a.sensitivity = sensitivity;
    axes.push_back(std::move(a));
  };
  // Buttons read at once: no ramp.
  auto button = [&](std::string name, std::vector<AxisSource> sources) {
    // At 1000 per second, a 60 Hz frame allows a step of about 16.7, so the value reaches 1 or 0
    // in one frame.
    digital(std::move(name), std::move(sources), 1000.0f, 1000.0f);
  };
  // gravity and sensitivity are left alone, as with no digital source the smoothed value stays 0.
  auto analog = [&](std::string name, AxisSource source) {
    InputAxis a;
    a.name = std::move(name);
    a.sources = {source};
    axes.push_back(std::move(a));
  };

  // At 3 per second a held key takes a third of a second to go from 0 to 1.
  digital("Horizontal",
          {AxisSource::Keys(K::RightArrow, K::LeftArrow), AxisSource::Keys(K::D, K::A),
           AxisSource::Buttons(B::DPadRight, B::DPadLeft), AxisSource::Stick(A::LeftX)},
          3.0f, 3.0f);
  digital("Vertical",
          {AxisSource::Keys(K::UpArrow, K::DownArrow), AxisSource::Keys(K::W, K::S),
           AxisSource::Buttons(B::DPadUp, B::DPadDown), AxisSource::Stick(A::LeftY),
           AxisSource::AxisPair(A::RightTrigger, A::LeftTrigger)},
          3.0f, 3.0f);
  button("Jump", {AxisSource::Keys(K::Space)});
  button("Submit", {AxisSource::Keys(K::Return), AxisSource::Keys(K::KeypadEnter)});
  button("Cancel", {AxisSource::Keys(K::Escape)});
  button("Fire1", {AxisSource::Keys(K::LeftControl)});
  // 10 pixels in one frame already give 1; GetAxis clamps anything beyond.
  analog("Mouse X", AxisSource::Mouse(AxisSource::Kind::MouseX, 0.1f));
  analog("Mouse Y", AxisSource::Mouse(AxisSource::Kind::MouseY, 0.1f));
  analog("Mouse ScrollWheel", AxisSource::Mouse(AxisSource::Kind::MouseWheel, 0.1f));

  analog("LeftAnalogHorizontal", AxisSource::Stick(A::LeftX));
  analog("LeftAnalogVertical", AxisSource::Stick(A::LeftY));
  analog("RightAnalogHorizontal", AxisSource::Stick(A::RightX));
  analog("RightAnalogVertical", AxisSource::Stick(A::RightY));
  {
    AxisSource rt = AxisSource::Stick(A::RightTrigger);
    // With 0.05 a trigger at 0.1 reads about 0.053, where the default 0.19 would give 0.
    rt.dead = 0.05f;
    analog("RT", rt);
    AxisSource lt = AxisSource::Stick(A::LeftTrigger);
    lt.dead = 0.05f;
    analog("LT", lt);
  }
  analog("Triggers", AxisSource::AxisPair(A::RightTrigger, A::LeftTrigger));

  button("A", {AxisSource::Buttons(B::A)});
  button("B", {AxisSource::Buttons(B::B)});
  button("X", {AxisSource::Buttons(B::X)});
  button("Y", {AxisSource::Buttons(B::Y)});
  button("LB", {AxisSource::Buttons(B::LeftShoulder)});
  button("RB", {AxisSource::Buttons(B::RightShoulder)});
  button("Back", {AxisSource::Buttons(B::Back)});
  button("Start", {AxisSource::Buttons(B::Start)});
  button("LeftAnalogueClick", {AxisSource::Buttons(B::LeftStick)});
  button("RightAnalogueClick", {AxisSource::Buttons(B::RightStick)});
  return axes;
}

}  // namespace engine
