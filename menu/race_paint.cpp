/*
 * Gives the player's spawned car its stored paint at the moment a race announces its racers. A
 * single component in the persistent scene subscribes to that event and unsubscribes when
 * destroyed. The handler finds the catalogue vehicle, reads its stored options, and swaps stock
 * materials for private copies only if there is something to paint.
 */
#include "menu/race_paint.h"

#include <algorithm>

#include "content/builder/scene/game_content.h"
#include "engine/prefs/player_prefs.h"
#include "engine/scene/find.h"
#include "engine/scene/scene_manager.h"
#include "menu/vehicle_paint.h"
#include "race/core/race_events.h"
#include "race/core/race_manager.h"

namespace {
engine::Ref<RacePaint>& Installed() {
  static engine::Ref<RacePaint> installed;
  return installed;
}
}  // namespace

void RacePaint::Awake() {
  RaceEvents::racersSpawned.Subscribe(this, [] { PaintSpawnedPlayer(); });
}

void RacePaint::OnDestroy() { RaceEvents::racersSpawned.Unsubscribe(this); }

void RacePaint::PaintSpawnedPlayer() {
  RaceManager* race = RaceManager::instance.Get();
  engine::GameObject* car = race ? race->GetSpawnedPlayer() : nullptr;
  if (!car) return;
  content::GameContent& game = content::GameContent::Instance();
  const content::ContentCatalogue& catalogue = game.catalogue();
  if (catalogue.vehicles.empty()) return;
  // The same index the race's DataLoader took its template by.
  int index = engine::PlayerPrefs::GetInt("PlayerVehicleIndex", 0);
  // With five vehicles, a stored 5 or -1 falls back to vehicle 0, so the lookups below stay in
  // range.
  if (index < 0 || index >= static_cast<int>(catalogue.vehicles.size())) index = 0;
  const std::string& name = catalogue.vehicles[static_cast<size_t>(index)].entry.name;
  const std::optional<int> color = StoredOwnedOption(false, name, catalogue.bodyColors);
  const std::optional<int> rim = StoredOwnedOption(true, name, catalogue.rims);
  // With neither option stored, the car keeps sharing the stock materials and no copies are made.
  if (!color && !rim) return;
  const content::VehicleMaterials& stock = game.materials(static_cast<size_t>(index));
  const PaintMaterials own = GivePaintMaterials(*car, stock.body, stock.rims);
  // The copy is null when no renderer on the car used that stock material.
  if (color && own.body)
    own.body->mainTexture = PaintTexture(catalogue.bodyColors[static_cast<size_t>(*color)].color);
  if (rim && own.rims)
    own.rims->mainTexture = PaintTexture(catalogue.rims[static_cast<size_t>(*rim)].color);
}

void InstallRacePaint() {
  if (Installed().Get()) return;
  engine::GameObject* go =
      engine::GameObject::Create("Garage Paint", engine::SceneManager::PersistentScene());
  Installed() = go->AddComponent<RacePaint>();
}
