#pragma once
// Tweens: values that move over time without per-frame code in each screen
// (fades, slides, pulses, typing, count-ups). Every tween belongs to an
// owner object and stops silently when the owner is destroyed. They are
// ticked once per frame in the frame loop's tween phase (after LateUpdate),
// on game time (stops while the time scale is 0) or real time.
//
// A new Fade, Move, ScalePulse or Typing on an owner replaces the running
// one of the same kind there (a fade-in started during a fade-out wins).
// Killing a tween leaves the value where it is, or with `complete` sets the
// end value and runs onComplete; a killed pulse puts the scale back.
//
//   Tween::Fade(panelGroup, 0.0f, 0.3f).OnComplete([] { ... });
//   Tween::ScalePulse(go, 1.2f, 0.5f).SetLoops(-1);
//   Tween::Value(label, 0, 1500, 2.0f, [label](float v) { ... }).SetTime(TweenTime::Real);
#include <cstdint>
#include <functional>
#include <string>

#include "engine/math/vector.h"

namespace engine {

class CanvasGroup;
class GameObject;
class Graphic;
class Object;
class RectTransform;
class Text;

enum class TweenTime { Game, Real };
enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutBack };

// Eased progress for t in 0..1.
float Evaluate(Ease ease, float t);

class TweenHandle {
 public:
  TweenHandle() = default;
  explicit TweenHandle(uint64_t id) : id_(id) {}
  uint64_t id() const { return id_; }
  // Running (or waiting out its delay).
  bool IsActive() const;
  void Kill(bool complete = false) const;

  // Settings, for chaining right after the tween is made.
  const TweenHandle& SetTime(TweenTime time) const;
  const TweenHandle& SetEase(Ease ease) const;
  const TweenHandle& SetDelay(float seconds) const;
  // Plays `loops` times (-1: until killed); yoyo runs every other loop back.
  const TweenHandle& SetLoops(int loops, bool yoyo = false) const;
  const TweenHandle& OnComplete(std::function<void()> done) const;

 private:
  uint64_t id_ = 0;
};

class Tween {
 public:
  // Calls `apply` with the eased progress 0..1 each frame for `duration`
  // seconds (0: the end value on the next tick), the last call with 1.
  static TweenHandle Run(Object* owner, float duration, std::function<void(float)> apply,
                         std::string kind = {});
  // A value from `from` to `to` (count-ups, timers), passed to `apply`.
  static TweenHandle Value(Object* owner, float from, float to, float duration,
                           std::function<void(float)> apply);
  // Calls `done` after `seconds`.
  static TweenHandle Delay(Object* owner, float seconds, std::function<void()> done);

  // Alpha from its current value to `to` (0..1).
  static TweenHandle Fade(CanvasGroup* group, float to, float duration);
  static TweenHandle Fade(Graphic* graphic, float to, float duration);
  // anchoredPosition from where it is to `to`.
  static TweenHandle Move(RectTransform* rect, Vector2 to, float duration);
  // The object's scale up to `scale` × its own and back in `period` seconds,
  // once per loop; the scale returns to its own at the end or when killed.
  static TweenHandle ScalePulse(GameObject* object, float scale, float period);
  // Shows `fullText` a character (code point) at a time, `charsPerSecond`;
  // rich-text tags appear whole, so the shown text is always well formed.
  static TweenHandle Typing(Text* text, std::string fullText, float charsPerSecond);

  // Every tween of the owner.
  static void KillAll(const Object* owner, bool complete = false);
  static int activeCount();
  // Drops every tween (between tests).
  static void Reset();
};

}  // namespace engine
