#pragma once
// The garage's catalogue records, made from content/catalogue.json when the
// menu scene is built (menu_catalogue.h): one MenuVehicle per catalogue
// vehicle and one MenuTrack per career track, in catalogue order (the order
// of the race scenes' `allPlayers` and level lists), and the body colour and
// rim options.
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/material.h"
#include "engine/ui/sprite.h"
#include "race/core/race_types.h"

namespace engine {
class Transform;
}

struct MenuVehicle {
  std::string name;                        // display name and unlock key
  std::string resourceName;                // stored as "PlayerVehicle"
  engine::Ref<engine::Transform> vehicle;  // the showroom model
  int price = 0;
  bool unlocked = false;  // configured owned; afterwards mirrors the store
  // The showroom model's own copies of the body and rim materials; their
  // main textures are what the colour and rim options replace.
  engine::MaterialPtr vehicleBody;
  engine::MaterialPtr VehicleRims;
  float speed = 0.0f, acceleration = 0.0f, handling = 0.0f, braking = 0.0f;  // 0..1
  // False when its content is faulty: it keeps its place (the indices stay
  // the race scenes' indices) but is neither sold nor raced.
  bool available = true;
};

struct MenuTrack {
  std::string name;         // display name and unlock key ("Track #N")
  std::string trackLength;  // shown text, e.g. "1.49 km"
  std::string sceneName;    // the race scene, through the scene registry
  engine::SpritePtr image;
  RaceType raceType = RaceType::Circuit;
  AiDifficulty aiDifficulty = AiDifficulty::Meduim;
  int laps = 3;
  int aiCount = 4;
  int price = 0;
  int coinsRewardAfterCompletion = 500;
  bool unlocked = false;
  bool available = true;  // as for vehicles
};

struct CustomizeItem {
  std::string name;
  int ID = 0;  // identity in the ownership keys
  int price = 0;
  engine::Ref<engine::GameObject> priceText;  // an object with a Text: price or "Owned"
  bool unlocked = false;                      // owned for the vehicle on display
};

struct BodyColorAndRims {
  std::string vehicle_name;
  engine::TexturePtr texture;
};

struct VisualUpgrade : CustomizeItem {
  std::vector<BodyColorAndRims> visualUpgrade;  // indexed by catalogue vehicle
};
