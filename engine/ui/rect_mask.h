#pragma once
// Clips everything below its object to its rectangle (on screen, the box
// round its corners): parts outside are not drawn (the renderer's scissor),
// widgets wholly outside are skipped, and pointers outside it do not hit
// what it clips. A scroll view's viewport carries one. Masks nest: the
// clip is the overlap of every mask above.
#include "engine/scene/behaviour.h"

namespace engine {

class RectMask final : public Behaviour {
  ENGINE_COMPONENT(RectMask)
};

}  // namespace engine
