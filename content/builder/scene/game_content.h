#pragma once
// The game's content, loaded once per process: the checked catalogue, the
// vehicle templates (player and opponent, in catalogue order) and the
// materials the garage recolours, and each track built on first use.
//
// A vehicle whose car blueprint does not read is marked faulty here too
// and keeps its place, so catalogue numbers, the menu's list (made from
// catalogue()) and the race scenes' `allPlayers` (made from
// playerTemplates(), an empty handle for a faulty vehicle) keep the same
// indices. Templates live in the engine's templates scene; when that scene
// is cleared (tests), they are built again on the next use.
#include <memory>
#include <vector>

#include "content/builder/catalogue/content_catalogue.h"
#include "content/builder/environment/environment_look.h"
#include "content/builder/scene/vehicle_template.h"
#include "content/builder/track/built_track.h"

namespace content {

class GameContent {
 public:
  // Loads from engine::Resources::ContentDirectory() on first use.
  static GameContent& Instance();
  // Forgets everything and destroys the templates (tests, the end of the
  // game, or after the content folder changed).
  static void Reset();

  const ContentCatalogue& catalogue() const { return catalogue_; }
  // The four environment looks of environments.json (Day first); when that
  // file is broken, its error is logged and plain looks of the four names
  // stand in.
  const std::vector<EnvironmentLook>& environmentLooks() const { return looks_; }
  // Entry i is the catalogue's vehicle i (empty for a faulty one).
  const std::vector<engine::Ref<engine::GameObject>>& playerTemplates();
  const std::vector<engine::Ref<engine::GameObject>>& opponentTemplates();
  // Shared by the player's template and the garage's showroom model.
  const VehicleMaterials& materials(size_t vehicle) const { return playerMaterials_.at(vehicle); }
  // The catalogue's track i, built on first use and kept; never a faulty one.
  const BuiltTrack& track(size_t index);
  // Drops the built tracks (the benchmark measures cold builds).
  void ForgetBuiltTracks() { built_.clear(); }

 private:
  GameContent();
  void EnsureTemplates();

  ContentCatalogue catalogue_;
  std::vector<EnvironmentLook> looks_;
  std::vector<VehicleMaterials> playerMaterials_, opponentMaterials_;
  std::vector<engine::Ref<engine::GameObject>> players_, opponents_;
  std::vector<std::unique_ptr<BuiltTrack>> built_;
};

}  // namespace content
