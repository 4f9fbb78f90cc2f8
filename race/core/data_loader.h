#pragma once
// Copies the race set-up that the menu stored into the scene's race manager.
// Each key is optional; an absent key keeps the scene's value. The player's
// vehicle comes from the scene's vehicle list (PlayerVehicleCatalog) by
// "PlayerVehicleIndex".
#include "engine/scene/behaviour.h"

class RaceManager;

class DataLoader final : public engine::Behaviour {
  ENGINE_COMPONENT(DataLoader)
 public:
  // Reads into RaceManager::instance; nothing without one.
  void LoadRacePreferences();
  // The same, into the given race manager.
  static void LoadInto(RaceManager& race);
};
