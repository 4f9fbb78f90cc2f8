#pragma once
// The full-screen fade: a black image over everything whose alpha is
// animated in real (unscaled) time, so fades run while the game is paused.
// One for the process: Create() puts it on a canvas of the persistent scene,
// so it survives scene loads; its image starts disabled.
//   FadeIn   0 -> 1 (covers the screen)
//   FadeOut  1 -> 0 (reveals it)
//   FadeInOut(duration, inBwDelay, inBwAction, onEnd): in over duration/2,
//     inBwAction at inBwDelay + duration/2 from the start, then out over
//     duration/2, the image disabled, onEnd.
#include <functional>

#include "engine/core/object.h"
#include "engine/scene/behaviour.h"
#include "engine/ui/image.h"

class ScreenFader final : public engine::Behaviour {
  ENGINE_COMPONENT(ScreenFader)
 public:
  using Action = std::function<void()>;
  static engine::Ref<ScreenFader> Instance;
  // The process's fader, made on first call (sorting above every canvas).
  static ScreenFader& Create();

  engine::Image* _image = nullptr;

  void Awake() override;
  void OnDestroy() override;

  void FadeIn(float duration, Action onEnd = {}, bool disableFaderOnEnd = false);
  void FadeOut(float duration, Action onEnd = {}, bool disableFaderOnEnd = false);
  void FadeInOut(float duration, float inBwDelay, Action inBwAction = {}, Action onEnd = {});

  float alpha() const;
  bool showing() const;

 private:
  engine::Routine DoFade(float from, float to, float duration, Action onEnd,
                         bool disableFaderOnEnd);
  engine::Routine DoFadeInOut(float duration, float inBwDelay, Action inBwAction, Action onEnd);
  void SetAlpha(float a);
  engine::RoutineHandle running_;
};
