#pragma once
// A one-line race read-out at the top of the screen: place, lap and the
// player's race time, until the full race display takes over.
#include "engine/scene/behaviour.h"

namespace engine {
class Text;
}

class RaceHudLine final : public engine::Behaviour {
  ENGINE_COMPONENT(RaceHudLine)
 public:
  // Makes the canvas with the text and the read-out in the active scene.
  static RaceHudLine* Create();

  engine::Ref<engine::Text> label;
  void Update() override;
};
