#pragma once
// Scene pieces the race manager works with: the finish decoration and the
// volumes that fail the player's race.
#include <vector>

#include "engine/scene/behaviour.h"

// A decoration at the finish; the player's win switches its effects on.
class FinishPoint final : public engine::Behaviour {
  ENGINE_COMPONENT(FinishPoint)
 public:
  std::vector<engine::Ref<engine::GameObject>> sparklesParticles;
  void PlayVictoryEffectsParticles();
};

// A trigger volume: the player's vehicle entering it ends the race as
// Complete (logs "Level Failed!").
class LevelFailTrigger final : public engine::Behaviour {
  ENGINE_COMPONENT(LevelFailTrigger)
 public:
  void OnTriggerEnter(engine::Collider* other) override;
};
