/*
 * Switches on the finish decoration's effect objects, skipping references that no longer resolve,
 * and ends the race when a collider under a Player-tagged root enters a fail volume.
 */
#include "race/core/finish_point.h"

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "race/core/race_events.h"
#include "race/core/race_manager.h"

void FinishPoint::PlayVictoryEffectsParticles() {
  for (const auto& effect : sparklesParticles)
    if (engine::GameObject* go = effect.Get()) go->SetActive(true);
}

void LevelFailTrigger::OnTriggerEnter(engine::Collider* other) {
  if (!other) return;
  engine::Transform* root = other->transform()->root();
  if (!root || !root->gameObject()->CompareTag("Player")) return;
  engine::Log::Info("Level Failed!");
  if (RaceManager* race = RaceManager::instance.Get()) {
    // A direct write, as the race display's panels are asked for below.
    race->raceState = RaceState::Complete;
    // Sent after the write, so a handler that reads the manager's state already sees Complete.
    RaceEvents::stateChanged.Emit(race->raceState);
  }
}
