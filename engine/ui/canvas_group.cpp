/*
 * Combines the settings of the canvas groups on an object and its ancestors; the three queries
 * share one upward walk and differ only in how they fold the values.
 */
#include "engine/ui/canvas_group.h"

#include <algorithm>

#include "engine/scene/game_object.h"

namespace engine {
namespace {
// A group with ignoreParentGroups ends the walk only after the other groups on its own object are
// visited. A disabled group neither counts nor stops it.
template <class F>
void ForGroups(const GameObject* object, F f) {
  for (const Transform* t = object ? object->transform() : nullptr; t; t = t->parent()) {
    bool stop = false;
    for (CanvasGroup* g : t->gameObject()->GetComponents<CanvasGroup>()) {
      if (!g->enabled()) continue;
      f(*g);
      stop = stop || g->ignoreParentGroups;
    }
    if (stop) return;
  }
}
}  // namespace

float CanvasGroup::AlphaOf(const GameObject* object) {
  float a = 1.0f;
  // An alpha of 0.5 here and 0.5 on a parent give 0.25.
  ForGroups(object, [&](const CanvasGroup& g) { a *= std::clamp(g.alpha, 0.0f, 1.0f); });
  return a;
}

bool CanvasGroup::InteractableOf(const GameObject* object) {
  bool on = true;
  ForGroups(object, [&](const CanvasGroup& g) { on = on && g.interactable; });
  return on;
}

bool CanvasGroup::BlocksRaycastsOf(const GameObject* object) {
  bool on = true;
  ForGroups(object, [&](const CanvasGroup& g) { on = on && g.blocksRaycasts; });
  return on;
}

}  // namespace engine
