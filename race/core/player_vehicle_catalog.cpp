/*
 * Picks the active catalog with the lowest serial across the running scenes, so the result does
 * not depend on the order of the scan.
 */
#include "race/core/player_vehicle_catalog.h"

#include "engine/scene/scene_manager.h"

PlayerVehicleCatalog* FindPlayerVehicleCatalog() {
  PlayerVehicleCatalog* best = nullptr;
  uint64_t bestSerial = 0;
  for (engine::Scene* scene : engine::SceneManager::RunningScenes()) {
    for (engine::Component* c : scene->liveComponents()) {
      if (!c || c->IsDestroying() || !c->gameObject()->activeInHierarchy()) continue;
      // The catalog interface is not itself a component type, hence the cross-cast at run time.
      auto* catalog = dynamic_cast<PlayerVehicleCatalog*>(c);
      if (catalog && (!best || c->serial() < bestSerial)) {
        best = catalog;
        bestSerial = c->serial();
      }
    }
  }
  return best;
}
