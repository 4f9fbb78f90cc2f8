#pragma once
// A plain race read-out until the full race display takes over: one line at
// the top of the screen with place, lap and the player's race time, and the
// countdown ("3", "2", "1", "冲!") in large type in the middle of the screen,
// as the race announces it (RaceEvents::countdownText; empty clears it).
#include "engine/scene/behaviour.h"

namespace engine {
class Text;
}

class RaceHudLine final : public engine::Behaviour {
  ENGINE_COMPONENT(RaceHudLine)
 public:
  // Makes the canvas with both texts and the read-out in the active scene,
  // listening to the race's countdown for as long as it lives.
  static RaceHudLine* Create();

  engine::Ref<engine::Text> label;      // the top line
  engine::Ref<engine::Text> countdown;  // the countdown in the middle
  void Update() override;
};
