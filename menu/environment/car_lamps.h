#pragma once
// The lamps of one car: its "lit" group (the headlights' spot lights and
// the glowing lenses of the head and tail lamps) is active exactly while the
// scene's race environment lights the cars. SkyboxSwitcher sets that per
// scene (SetAll), and a car that enters the scene later (the racers are
// spawned after the sky is chosen) takes the scene's state when it wakes.
// No per-frame work.
#include "engine/scene/behaviour.h"
#include "engine/scene/scene.h"

class CarLamps final : public engine::Behaviour {
  ENGINE_COMPONENT(CarLamps)
 public:
  engine::Ref<engine::GameObject> lit;

  void Awake() override;
  void SetLit(bool on);

  // Lights or darkens every car of `scene`, now and when they wake later.
  static void SetAll(engine::Scene& scene, bool on);
  static bool LitIn(engine::Scene& scene);
};
