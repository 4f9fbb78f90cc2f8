/*
 * Drives a text's alpha from real time each frame, using the Text on its own object when none is
 * assigned.
 */
#include "race_ui/text_alpha.h"

#include <cmath>

#include "engine/time/time.h"
#include "engine/ui/text.h"

void TextAlpha::Start() {
  if (!text) text = GetComponent<engine::Text>();
}

void TextAlpha::Update() {
  engine::Text* t = text.Get();
  if (!t || !t->enabled() || t->text.empty()) return;
  // pingpong(x, 1): up from 0 to 1, then back down.
  const double x = std::fmod(engine::Time::unscaledTime * static_cast<double>(fadeSpeed), 2.0);
  // At fadeSpeed 2 and 0.75 s, x is 1.5 and alpha 0.5.
  t->color.a = static_cast<float>(x <= 1.0 ? x : 2.0 - x);
}
