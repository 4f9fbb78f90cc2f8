/*
 * Keeps one lit flag per scene and mirrors it onto the cars' lamp groups. SetAll stores the flag
 * and then visits the cars already there; a car that wakes later reads the same flag through
 * LitIn.
 */
#include "menu/environment/car_lamps.h"

#include "engine/scene/find.h"
#include "engine/scene/game_object.h"

namespace {

// Whether the scene's environment lights the cars; off until told.
struct CarLampState final : engine::SceneSystem {
  explicit CarLampState(engine::Scene&) {}
  bool on = false;
};

}  // namespace

void CarLamps::Awake() {
  if (engine::Scene* s = gameObject()->scene()) SetLit(LitIn(*s));
}

void CarLamps::SetLit(bool on) {
  if (engine::GameObject* group = lit.Get()) group->SetActive(on);
}

void CarLamps::SetAll(engine::Scene& scene, bool on) {
  scene.GetOrAddSystem<CarLampState>().on = on;
  // Cars of another scene are skipped, as their lamps follow that scene's own flag.
  for (CarLamps* lamps : engine::FindObjectsOfType<CarLamps>(true))
    if (lamps->gameObject()->scene() == &scene) lamps->SetLit(on);
}

bool CarLamps::LitIn(engine::Scene& scene) { return scene.GetOrAddSystem<CarLampState>().on; }
