// The input system's frame update: drains the platform's and the scripted
// events, keeps the per-frame edges (down/up this frame, touch phases) and
// smooths the named axes.
#include <algorithm>
#include <cmath>

#include "engine/input/input_state.h"
#include "engine/math/mathf.h"
#include "engine/time/time.h"

namespace engine::input_detail {
namespace {

Touch* FindTouch(int fingerId) {
  for (Touch& t : S().touches)
    if (t.fingerId == fingerId) return &t;
  return nullptr;
}

// Fingers 0 and 2 down give 1. Ids come from fingerIds, so one is free again as soon as its finger
// lifts.
int LowestFreeFingerId() {
  std::set<int> used;
  for (const auto& entry : S().fingerIds) used.insert(entry.second);
  int id = 0;
  while (used.count(id)) ++id;
  return id;
}

// Each Apply returns false when the event must wait for the next frame: the
// release of something that went down in this same frame, so that every
// press is seen for at least one frame.
bool ApplyTouch(InputEvent::Type type, int64_t device, bool fromMouse, Vector2 pos) {
  State& s = S();
  // fromMouse is part of the key, so the mouse cannot collide with a real finger of the same
  // device number.
  const FingerKey key{device, fromMouse};
  auto it = s.fingerIds.find(key);
  switch (type) {
    case InputEvent::Type::TouchBegin: {
      if (it != s.fingerIds.end()) return true;  // already down
      Touch t;
      t.fingerId = LowestFreeFingerId();
      t.position = t.pressPosition = pos;
      t.phase = TouchPhase::Began;
      t.fromMouse = fromMouse;
      s.fingerIds[key] = t.fingerId;
      s.touches.push_back(t);
      return true;
    }
    case InputEvent::Type::TouchMove: {
      if (it == s.fingerIds.end()) return true;
      if (Touch* t = FindTouch(it->second)) {
        // Several moves in one frame add up, so 10 to 12 to 15 gives a delta of 5.
        t->deltaPosition += pos - t->position;
        t->position = pos;
        // Began is kept, so a finger that lands and moves in one frame still shows its start.
        if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
      }
      return true;
    }
    case InputEvent::Type::TouchEnd:
    case InputEvent::Type::TouchCancel: {
      if (it == s.fingerIds.end()) return true;
      Touch* t = FindTouch(it->second);
      if (t && t->phase == TouchPhase::Began) return false;
      if (t)
        t->phase = type == InputEvent::Type::TouchEnd ? TouchPhase::Ended : TouchPhase::Canceled;
      // The finger is forgotten now, but its Touch stays listed with the final phase until the
      // next ClearFrameEdges.
      s.fingerIds.erase(it);
      return true;
    }
    default:
      return true;
  }
}

Pad* FindPad(int64_t device) {
  for (Pad& p : S().pads)
    if (p.device == device) return &p;
  return nullptr;
}

bool ApplyKey(const InputEvent& e) {
  State& s = S();
  if (e.code > 0 && e.code < static_cast<int>(kKeys)) {
    const auto k = static_cast<size_t>(e.code);
    if (e.down) {
      if (!s.keys[k]) s.keysDown[k] = true;
      s.keys[k] = true;
    } else if (s.keys[k]) {
      // Released in the frame it went down: the release waits a frame.
      if (s.keysDown[k]) return false;
      s.keys[k] = false;
      s.keysUp[k] = true;
    }
  }
  if (e.physical > 0 && e.physical < static_cast<int>(kKeys))
    s.physicalKeys[static_cast<size_t>(e.physical)] = e.down;
  return true;
}

bool ApplyMouseButton(const InputEvent& e) {
  State& s = S();
  if (e.code < 0 || e.code >= kMouseButtons) return true;
  const auto b = static_cast<size_t>(e.code);
  if (e.down) {
    if (s.mouse[b]) return true;
    s.mouse[b] = true;
    s.mouseDown[b] = true;
    if (b == 0 && s.simulateTouchWithMouse)
      ApplyTouch(InputEvent::Type::TouchBegin, kMouseDevice, true, s.mousePos);
  } else if (s.mouse[b]) {
    if (s.mouseDown[b]) return false;
    s.mouse[b] = false;
    s.mouseUp[b] = true;
    // The mouseDown test above has already held back a same-frame release, so this call is not
    // refused and its result can be ignored.
    if (b == 0) ApplyTouch(InputEvent::Type::TouchEnd, kMouseDevice, true, s.mousePos);
  }
  return true;
}

bool ApplyPadButton(const InputEvent& e) {
  Pad* p = FindPad(e.device);
  if (!p || e.code < 0 || e.code >= static_cast<int>(kButtons)) return true;
  const auto b = static_cast<size_t>(e.code);
  if (e.down) {
    if (!p->held[b]) p->pressedThisFrame[b] = true;
    p->held[b] = true;
  } else if (p->held[b]) {
    if (p->pressedThisFrame[b]) return false;
    p->held[b] = false;
  }
  return true;
}

bool Apply(const InputEvent& e) {
  State& s = S();
  switch (e.type) {
    case InputEvent::Type::Key:
      return ApplyKey(e);
    case InputEvent::Type::MouseMove:
      if (s.mouseSeen) s.mouseDelta += e.position - s.mousePos;
      s.mouseSeen = true;
      s.mousePos = e.position;
      if (s.simulateTouchWithMouse && s.mouse[0])
        ApplyTouch(InputEvent::Type::TouchMove, kMouseDevice, true, e.position);
      return true;
    case InputEvent::Type::MouseButton:
      return ApplyMouseButton(e);
    case InputEvent::Type::MouseWheel:
      s.wheel += e.value;
      return true;
    case InputEvent::Type::TouchBegin:
    case InputEvent::Type::TouchMove:
    case InputEvent::Type::TouchEnd:
    case InputEvent::Type::TouchCancel:
      return ApplyTouch(e.type, e.device, false, e.position);
    case InputEvent::Type::GamepadAdded:
      if (!FindPad(e.device)) s.pads.push_back(Pad{e.device});
      return true;
    case InputEvent::Type::GamepadRemoved:
      std::erase_if(s.pads, [&](const Pad& p) { return p.device == e.device; });
      return true;
    case InputEvent::Type::GamepadButton:
      return ApplyPadButton(e);
    case InputEvent::Type::GamepadAxis:
      if (Pad* p = FindPad(e.device); p && e.code >= 0 && e.code < static_cast<int>(kAxes))
        p->axes[static_cast<size_t>(e.code)] = std::clamp(e.value, -1.0f, 1.0f);
      return true;
    case InputEvent::Type::Acceleration:
      s.sensorAccel = e.vector;
      return true;
    case InputEvent::Type::Text:
      s.text += e.text;
      s.composition.clear();  // committed
      s.compositionCursor = 0;
      return true;
    case InputEvent::Type::TextEditing:
      s.composition = e.text;
      s.compositionCursor = std::max(0, e.code);
      return true;
    case InputEvent::Type::Quit:
      s.quit = true;
      return true;
  }
  return true;
}

// Digital target of an axis: -1, 0 or 1 from its keys and buttons.
float DigitalTarget(const InputAxis& def) {
  int sum = 0;
  for (const AxisSource& src : def.sources) {
    if (src.kind == AxisSource::Kind::Keys)  // by place: W/A/S/D on any layout
      sum +=
          (PhysicalKeyHeld(src.positiveKey) ? 1 : 0) - (PhysicalKeyHeld(src.negativeKey) ? 1 : 0);
    else if (src.kind == AxisSource::Kind::GamepadButtons)
      sum += (PadHeld(src.positiveButton) ? 1 : 0) - (PadHeld(src.negativeButton) ? 1 : 0);
  }
  return static_cast<float>(std::clamp(sum, -1, 1));
}

void UpdateAxes(float dt) {
  for (AxisState& a : S().axes) {
    const float target = DigitalTarget(a.def);
    a.raw = target;
    if (target != 0.0f) {
      // A negative product means the value is on the other side: from -0.6, pressing right
      // restarts at 0.
      if (a.def.snap && a.value * target < 0.0f) a.value = 0.0f;
      // With sensitivity 3 and dt 0.02 the step is 0.06, so going from 0 to 1 takes 17 frames.
      a.value = Mathf::MoveTowards(a.value, target, a.def.sensitivity * dt);
    } else {
      a.value = Mathf::MoveTowards(a.value, 0.0f, a.def.gravity * dt);
    }
  }
}

void ClearFrameEdges() {
  State& s = S();
  s.keysDown.reset();
  s.keysUp.reset();
  s.mouseDown.fill(false);
  s.mouseUp.fill(false);
  s.mouseDelta = Vector2(0.0f);
  s.wheel = 0.0f;
  s.text.clear();
  for (Pad& p : s.pads) p.pressedThisFrame.reset();
  // Saved before BeginFrame rebuilds padHeld, because the edges come from comparing the two.
  s.padHeldBefore = s.padHeld;
  // Touches that ended last frame are gone; the others rest until they move.
  std::erase_if(s.touches, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  for (Touch& t : s.touches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = Vector2(0.0f);
  }
}

}  // namespace

void BeginFrame() {
  State& s = S();
  ClearFrameEdges();
  if (PlatformOpened()) PlatformPoll();

  std::vector<InputEvent> events;
  events.swap(s.deferred);
  events.insert(events.end(), std::make_move_iterator(s.queue.begin()),
                std::make_move_iterator(s.queue.end()));
  s.queue.clear();
  // An event that must wait a frame (a release in the frame of its press)
  // holds back every event after it too, so the order is kept: a second tap
  // of the same key is then a press of its own, not lost under the first.
  for (InputEvent& e : events)
    if (!s.deferred.empty() || !Apply(e)) s.deferred.push_back(std::move(e));

  s.padHeld.reset();
  for (const Pad& p : s.pads) s.padHeld |= p.held;
  s.padDown = s.padHeld & ~s.padHeldBefore;
  s.padUp = s.padHeldBefore & ~s.padHeld;
  for (const Pad& p : s.pads) s.padDown |= p.pressedThisFrame;

  UpdateAxes(Time::unscaledDeltaTime);
}

}  // namespace engine::input_detail
