#pragma once
// TextAlpha: a blinking text. While its text is enabled and not empty, its
// alpha follows a triangle wave of real time (0 → 1 → 0 once every
// 2 / `fadeSpeed` seconds), so it blinks on while the game is paused; the
// other colour channels stay.
#include "engine/scene/behaviour.h"

namespace engine {
class Text;
}

class TextAlpha final : public engine::Behaviour {
  ENGINE_COMPONENT(TextAlpha)
 public:
  float fadeSpeed = 2.0f;
  engine::Ref<engine::Text> text;

  void Start() override;
  void Update() override;
};
