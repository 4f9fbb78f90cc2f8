#pragma once
// The race screen's touch-control panel for the game's own vehicles, made
// in code under a canvas (laid out for a 1920 × 1080 reference), for the
// scene builders and tests. Right-handed as authored: steer buttons, the
// steering wheel and the joystick bottom left; gas, brake, handbrake and
// NOS bottom right; the steering-method switch and the camera button top
// right; a drag area behind everything orbits the camera. Everything but
// the switch and camera buttons sits under "Controls", the part mirrored for
// left-handed players. Assembled inactive and then activated, so the panel
// starts with its controls set.
namespace engine {
class GameObject;
}
class Vexa_MobileButtons;

Vexa_MobileButtons* BuildTouchPanel(engine::GameObject& canvas);
