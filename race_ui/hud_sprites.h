#pragma once
// The race screen's few pictures, drawn in code once per process: a soft
// disc (lamps, dial face, map dots), a ring (the dial's rim) and an arrow
// head (the map's player marker). White, so an image's colour tints them.
#include "engine/ui/sprite.h"

struct HudSprites {
  engine::SpritePtr disc;
  engine::SpritePtr ring;
  engine::SpritePtr arrowHead;  // pointing up
  static const HudSprites& Get();
};
