#pragma once
// The race scene's list of player vehicle templates and the number of career
// levels, held by the shell level controller (Zenn_GameController). The race
// finds it in the scene with FindPlayerVehicleCatalog().
#include <vector>

#include "engine/core/object.h"

namespace engine {
class GameObject;
}

class PlayerVehicleCatalog {
 public:
  virtual ~PlayerVehicleCatalog() = default;
  // In the order of the menu's vehicle catalogue ("PlayerVehicleIndex").
  virtual const std::vector<engine::Ref<engine::GameObject>>& PlayerVehicles() const = 0;
  // Career levels of the scene (the last career track is this − 1).
  virtual int CareerLevelCount() const = 0;
};

// The first active one in the running scenes, in creation order; null when
// there is none.
PlayerVehicleCatalog* FindPlayerVehicleCatalog();
