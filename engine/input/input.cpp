/*
 * Answers the game's queries about keys, named axes, mouse, touches, controllers, tilt and text
 * from the one State held by S(). Queue stores incoming events there, and the frame loop drives
 * the per-frame update through InputSystem::BeginFrame. Queries by axis or button name look up the
 * definition with FindAxis, then combine stored key state with analog sources read on the spot.
 * Public calls generally run Install first, so the default axes exist and the system is registered
 * before the state is used.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine_context.h"
#include "engine/core/log.h"
#include "engine/input/input_state.h"
#include "engine/time/frame_loop.h"

namespace engine {
namespace input_detail {

State& S() {
  static State state;
  return state;
}

// Replaces the axes and restarts their smoothing from a fresh AxisState. The index entry must be
// written before d is moved from, as it needs d.name. If two definitions share a name, the index
// leads to the later one.
void RebuildAxes(std::vector<InputAxis> defs) {
  State& s = S();
  s.axes.clear();
  s.axisIndex.clear();
  for (auto& d : defs) {
    s.axisIndex[d.name] = s.axes.size();
    s.axes.push_back(AxisState{std::move(d)});
  }
}

bool KeyHeld(KeyCode k) { return k != KeyCode::None && S().keys[static_cast<size_t>(k)]; }

bool PhysicalKeyHeld(KeyCode k) {
  return k != KeyCode::None && S().physicalKeys[static_cast<size_t>(k)];
}

bool PadHeld(GamepadButton b) { return PadBit(S().padHeld, b); }

// Count stands for "no button" in axis sources, so it reads as not pressed instead of being used
// as a bit index.
bool PadBit(const std::bitset<kButtons>& bits, GamepadButton b) {
  return b != GamepadButton::Count && bits[static_cast<size_t>(b)];
}

// Picks the stronger value and keeps its sign: 0.3 and -0.8 give -0.8. On a tie the first argument
// wins.
float MaxAbs(float a, float b) { return std::fabs(b) > std::fabs(a) ? b : a; }

float PadAxis(GamepadAxis axis) {
  if (axis == GamepadAxis::Count) return 0.0f;
  float best = 0.0f;
  for (const Pad& p : S().pads) best = MaxAbs(best, p.axes[static_cast<size_t>(axis)]);
  return best;
}

namespace {
// Values inside the dead zone read 0; the rest is stretched back to 0..1.
float ApplyDeadZone(float v, float dead) {
  const float a = std::fabs(v);
  if (a <= dead) return 0.0f;
  if (dead <= 0.0f) return v;
  // With a dead zone of 0.19, a reading of -0.595 becomes -(0.405 / 0.81) = -0.5, so output rises
  // smoothly from 0 at the edge of the zone.
  return (v < 0.0f ? -1.0f : 1.0f) * std::min(1.0f, (a - dead) / (1.0f - dead));
}
}  // namespace

// Returns the strongest analog source, scaled but not clamped; the callers clamp after merging it
// with the key state.
float AnalogValue(const InputAxis& def) {
  const State& s = S();
  float v = 0.0f;
  for (const AxisSource& src : def.sources) {
    switch (src.kind) {
      case AxisSource::Kind::GamepadAxis:
        v = MaxAbs(v, ApplyDeadZone(PadAxis(src.axis), src.dead) * src.scale);
        break;
      case AxisSource::Kind::GamepadAxisPair:
        // The subtraction comes before the dead zone, so two triggers both pulled to 0.8 cancel to
        // 0.
        v = MaxAbs(
            v, ApplyDeadZone(PadAxis(src.axis) - PadAxis(src.negativeAxis), src.dead) * src.scale);
        break;
      case AxisSource::Kind::MouseX:
        // Mouse motion has no dead zone here: at a scale of 0.1, 10 pixels read as 1.
        v = MaxAbs(v, s.mouseDelta.x * src.scale);
        break;
      case AxisSource::Kind::MouseY:
        v = MaxAbs(v, s.mouseDelta.y * src.scale);
        break;
      case AxisSource::Kind::MouseWheel:
        v = MaxAbs(v, s.wheel * src.scale);
        break;
      case AxisSource::Kind::Keys:
      // Digital sources add nothing here; GetAxis and GetAxisRaw take them from the axis's stored
      // value and raw.
      case AxisSource::Kind::GamepadButtons:
        break;
    }
  }
  return v;
}

void Queue(InputEvent event) {
  // Makes sure the input system is in the frame loop before an event waits in the queue.
  Input::Install();
  S().queue.push_back(std::move(event));
}
void SetTouchSupported(bool supported) { S().touchSupported = supported; }
void SetAccelerometerPresent(bool present) { S().accelerometerPresent = present; }

}  // namespace input_detail

using namespace input_detail;

namespace {

class InputSystem final : public EngineSystem {
 public:
  void BeginFrame() override { input_detail::BeginFrame(); }
};

void ReportUnknown(std::string_view what, std::string_view name) {
  // The kind is part of the key, so one name can be reported once as a button and once as an axis.
  // Reset replaces the set, after which names are reported again.
  std::string key = std::string(what) + ":" + std::string(name);
  if (S().reportedUnknown.insert(key).second)
    Log::Error("Input " + std::string(what) + " '" + std::string(name) + "' is not set up");
}

// The pointer leads into the axes vector, which SetAxisDefinition and RebuildAxes can reallocate
// or clear. Use it at once and do not keep it.
const AxisState* FindAxis(std::string_view name) {
  Input::Install();
  State& s = S();
  auto it = s.axisIndex.find(std::string(name));
  return it == s.axisIndex.end() ? nullptr : &s.axes[it->second];
}

std::optional<KeyCode> NamedKey(std::string_view name) {
  Input::Install();
  auto k = KeyCodeFromName(name);
  if (!k) ReportUnknown("key", name);
  return k;
}

const float* Override(std::string_view name) {
  const auto& o = S().axisOverride;
  auto it = o.find(name);
  return it == o.end() ? nullptr : &it->second;
}

// Applies the predicates to both directions of a source, so holding either left or right makes
// GetButton("Horizontal") true. Analog sources are ignored.
template <class KeyPred, class PadPred>
bool AnyButtonOf(std::string_view name, KeyPred keyPred, PadPred padPred) {
  const AxisState* a = FindAxis(name);
  if (!a) {
    ReportUnknown("button", name);
    return false;
  }
  for (const AxisSource& src : a->def.sources) {
    if (src.kind == AxisSource::Kind::Keys &&
        (keyPred(src.positiveKey) || keyPred(src.negativeKey)))
      return true;
    if (src.kind == AxisSource::Kind::GamepadButtons &&
        (padPred(src.positiveButton) || padPred(src.negativeButton)))
      return true;
  }
  return false;
}

bool KeyBit(const std::bitset<kKeys>& bits, KeyCode k) {
  return k != KeyCode::None && k != KeyCode::Count && bits[static_cast<size_t>(k)];
}

}  // namespace

void Input::Install() {
  static bool installed = false;
  if (installed) return;
  // Set before the work below, so a call that re-enters during it returns at once.
  installed = true;
  // Static because its address is handed to the frame loop and must outlive this call.
  static InputSystem system;
  if (S().axes.empty()) RebuildAxes(DefaultInputAxes());
  FrameLoop::AddSystem(&system);
  // A context that starts or ends forgets every key, button, touch and
  // scripted value and puts the default axes back.
  EngineContext::RegisterService(&system, [] { Input::Reset(); });
}

void Input::Reset() {
  Install();
  State& s = S();
  const bool platform = PlatformOpened();
  // Built aside because the fields kept below must be read from the old state before it is
  // overwritten.
  State fresh;
  // Device flags survive only while the platform is open; a value set by a headless run is
  // dropped.
  fresh.touchSupported = platform && s.touchSupported;
  fresh.accelerometerPresent = platform && s.accelerometerPresent;
  // Stick readings come along inside the pads, while held buttons live in padHeld and are
  // forgotten.
  if (platform) fresh.pads = s.pads;  // real controllers stay connected
  s = std::move(fresh);
  RebuildAxes(DefaultInputAxes());
}

bool Input::GetKey(KeyCode key) {
  Install();
  return KeyBit(S().keys, key);
}

bool Input::GetPhysicalKey(KeyCode key) {
  Install();
  return KeyBit(S().physicalKeys, key);
}
bool Input::GetKeyDown(KeyCode key) {
  Install();
  return KeyBit(S().keysDown, key);
}
bool Input::GetKeyUp(KeyCode key) {
  Install();
  return KeyBit(S().keysUp, key);
}
// An unknown name yields no key code, so the test stops there and reads false.
bool Input::GetKey(std::string_view name) {
  auto k = NamedKey(name);
  return k && GetKey(*k);
}
bool Input::GetPhysicalKey(std::string_view name) {
  auto k = NamedKey(name);
  return k && GetPhysicalKey(*k);
}
bool Input::GetKeyDown(std::string_view name) {
  auto k = NamedKey(name);
  return k && GetKeyDown(*k);
}
bool Input::GetKeyUp(std::string_view name) {
  auto k = NamedKey(name);
  return k && GetKeyUp(*k);
}

// Stick and trigger axis readings and touches are not consulted.
bool Input::anyKey() {
  Install();
  const State& s = S();
  return s.keys.any() || s.padHeld.any() ||
         std::any_of(s.mouse.begin(), s.mouse.end(), [](bool b) { return b; });
}
bool Input::anyKeyDown() {
  Install();
  const State& s = S();
  return s.keysDown.any() || s.padDown.any() ||
         std::any_of(s.mouseDown.begin(), s.mouseDown.end(), [](bool b) { return b; });
}

float Input::GetAxis(std::string_view name) {
  const AxisState* a = FindAxis(name);
  if (!a) {
    ReportUnknown("axis", name);
    return 0.0f;
  }
  // A scripted value is returned as it is, without dead zone or clamping. The axis must still
  // exist, since the lookup comes first.
  if (const float* o = Override(name)) return *o;
  // Keys smoothed to 0.4 against a stick at -0.7 give -0.7; the two are not added.
  const float v = MaxAbs(a->value, AnalogValue(a->def));
  return std::fabs(v) < a->def.dead ? 0.0f : std::clamp(v, -1.0f, 1.0f);
}

float Input::GetAxisRaw(std::string_view name) {
  const AxisState* a = FindAxis(name);
  if (!a) {
    ReportUnknown("axis", name);
    return 0.0f;
  }
  if (const float* o = Override(name)) return *o;
  // Skips the axis's own dead threshold, though the dead zones of its stick sources still apply.
  return std::clamp(MaxAbs(a->raw, AnalogValue(a->def)), -1.0f, 1.0f);
}

bool Input::GetButton(std::string_view name) { return AnyButtonOf(name, KeyHeld, PadHeld); }
// Looks at single keys, so pressing a second key of the button while the first is held reads as
// another press.
bool Input::GetButtonDown(std::string_view name) {
  return AnyButtonOf(
      name, [](KeyCode k) { return KeyBit(S().keysDown, k); },
      [](GamepadButton b) { return PadBit(S().padDown, b); });
}
// True when one key of the button is released, even if another still holds it.
bool Input::GetButtonUp(std::string_view name) {
  return AnyButtonOf(
      name, [](KeyCode k) { return KeyBit(S().keysUp, k); },
      [](GamepadButton b) { return PadBit(S().padUp, b); });
}

// Does not report a missing name, so it suits probing for optional axes.
bool Input::HasAxis(std::string_view name) { return FindAxis(name) != nullptr; }

void Input::SetAxisDefinition(const InputAxis& axis) {
  Install();
  State& s = S();
  if (auto it = s.axisIndex.find(axis.name); it != s.axisIndex.end()) {
    // Replaces in place: the index stays valid, but the smoothed value starts over.
    s.axes[it->second] = AxisState{axis};
  } else {
    s.axisIndex[axis.name] = s.axes.size();
    s.axes.push_back(AxisState{axis});
  }
}

void Input::ResetAxisDefinitions() {
  Install();
  RebuildAxes(DefaultInputAxes());
}

bool Input::GetMouseButton(int button) {
  Install();
  return button >= 0 && button < kMouseButtons && S().mouse[static_cast<size_t>(button)];
}
bool Input::GetMouseButtonDown(int button) {
  Install();
  return button >= 0 && button < kMouseButtons && S().mouseDown[static_cast<size_t>(button)];
}
bool Input::GetMouseButtonUp(int button) {
  Install();
  return button >= 0 && button < kMouseButtons && S().mouseUp[static_cast<size_t>(button)];
}
Vector2 Input::mousePosition() {
  Install();
  return S().mousePos;
}
bool Input::mousePresent() {
  Install();
  return S().mouseSeen;
}
Vector2 Input::mouseDelta() {
  Install();
  return S().mouseDelta;
}
float Input::mouseScrollDelta() {
  Install();
  return S().wheel;
}

int Input::touchCount() {
  Install();
  return static_cast<int>(S().touches.size());
}
// A bad index returns a default Touch, whose phase is Began, so check touchCount() first rather
// than judging by the result.
Touch Input::GetTouch(int index) {
  Install();
  const auto& t = S().touches;
  if (index < 0 || index >= static_cast<int>(t.size())) return Touch{};
  return t[static_cast<size_t>(index)];
}
// Refers to the live list, which Reset replaces; copy what must last.
const std::vector<Touch>& Input::touches() {
  Install();
  return S().touches;
}
bool Input::touchSupported() {
  Install();
  return S().touchSupported;
}
void Input::SetSimulateTouchWithMouse(bool on) {
  Install();
  S().simulateTouchWithMouse = on;
}
bool Input::simulateTouchWithMouse() { return S().simulateTouchWithMouse; }

int Input::connectedGamepads() {
  Install();
  return static_cast<int>(S().pads.size());
}
bool Input::GetGamepadButton(GamepadButton button) {
  Install();
  return PadHeld(button);
}
bool Input::GetGamepadButtonDown(GamepadButton button) {
  Install();
  return PadBit(S().padDown, button);
}
bool Input::GetGamepadButtonUp(GamepadButton button) {
  Install();
  return PadBit(S().padUp, button);
}
float Input::GetGamepadAxis(GamepadAxis axis) {
  Install();
  return PadAxis(axis);
}
bool Input::GetJoystickButton(int index) {
  // Checked before the cast, so a number outside the button range does not become a GamepadButton.
  if (index < 0 || index >= static_cast<int>(kButtons)) return false;
  return GetGamepadButton(static_cast<GamepadButton>(index));
}

Vector3 Input::acceleration() {
  Install();
  const State& s = S();
  if (s.accelOverride) return *s.accelOverride;
  if (s.accelerometerPresent && s.sensorAccel) return *s.sensorAccel;
  const float x = 0.5f * GetAxis("Horizontal");
  // Full right gives x = 0.5 and z = -sqrt(0.75), about -0.87, keeping the length at 1 g. The max
  // matters for scripted axis values: 3 gives x = 1.5, and 1 - 2.25 would be a negative square
  // root.
  return {x, 0.0f, -std::sqrt(std::max(0.0f, 1.0f - x * x))};
}
bool Input::hasAccelerometer() {
  Install();
  return S().accelerometerPresent;
}

const std::string& Input::inputString() {
  Install();
  return S().text;
}

const std::string& Input::compositionString() {
  Install();
  return S().composition;
}

int Input::compositionCursor() {
  Install();
  return S().compositionCursor;
}

void Input::StartTextInput(Vector2 areaMin, Vector2 areaSize) {
  Install();
  // Recorded even without a window, so textInputActive() also answers in headless runs.
  S().textInput = true;
  if (PlatformOpened()) PlatformSetTextInput(true, areaMin, areaSize);
}

void Input::StopTextInput() {
  Install();
  State& s = S();
  s.textInput = false;
  // Drops unfinished composition, so the next edited field does not start with this one's
  // leftovers.
  s.composition.clear();
  s.compositionCursor = 0;
  if (PlatformOpened()) PlatformSetTextInput(false, {}, {});
}

bool Input::textInputActive() {
  Install();
  return S().textInput;
}

bool Input::quitRequested() {
  Install();
  return S().quit;
}

void Input::OpenPlatformDevices() {
  Install();
  PlatformOpen();
}
void Input::ClosePlatformDevices() { PlatformClose(); }

}  // namespace engine
