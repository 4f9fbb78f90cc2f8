/*
 * Holds one shared instance whose constructor reads the catalogue, the looks and the stock
 * materials, while vehicle templates and tracks wait until an accessor asks for them. The
 * per-vehicle lists run parallel to the catalogue, so one index fits them all, faulty vehicles
 * included. Reset empties the slot, and the next Instance call loads everything afresh.
 */
#include "content/builder/scene/game_content.h"

#include "engine/core/assert.h"
#include "engine/core/log.h"
#include "engine/resources/resources.h"
#include "engine/scene/scene_manager.h"

namespace content {
namespace {
std::unique_ptr<GameContent>& Slot() {
  static std::unique_ptr<GameContent> slot;
  return slot;
}
}  // namespace

GameContent& GameContent::Instance() {
  auto& slot = Slot();
  if (!slot) slot.reset(new GameContent());
  return *slot;
}

void GameContent::Reset() {
  auto& slot = Slot();
  if (!slot) return;
  // The template objects belong to a scene, so dropping the refs alone would leave them there. A
  // ref whose object is already gone, or that was never filled, gives null and is passed over.
  for (auto* list : {&slot->players_, &slot->opponents_})
    for (const auto& ref : *list)
      if (engine::GameObject* go = ref.Get()) engine::DestroyImmediate(go);
  slot.reset();
}

GameContent::GameContent()
    : catalogue_(LoadContentCatalogue(engine::Resources::ContentDirectory())) {
  // Vehicles whose blueprint the car builder refuses are marked faulty now,
  // before anyone offers them; they keep their place (and number), and
  // their templates stay empty. The templates are built on first use.
  for (CatalogueVehicle& v : catalogue_.vehicles) {
    // A vehicle that already has a fault keeps that first one and is not logged twice.
    if (v.usable())
      if (std::optional<LoadError> fault = CheckVehicleBlueprint(v)) {
        engine::Log::Error(fault->ToString());
        catalogue_.errors.push_back(*fault);
        v.fault = fault;
      }
    // Done for faulty vehicles too; skipping one would shift the materials of every later vehicle.
    playerMaterials_.push_back(VehicleMaterials::Stock(v.data.look, v.entry.name));
    opponentMaterials_.push_back(
        VehicleMaterials::Stock(v.data.look, v.entry.name + " (opponent)"));
  }
  Loaded<std::vector<EnvironmentLook>> looks =
      LoadEnvironmentLooks(engine::Resources::ContentDirectory() + "/environments.json");
  if (looks) {
    looks_ = looks.value();
  } else {
    engine::Log::Error(looks.error().ToString());
    for (int i = 0; i < kEnvironmentCount; ++i) {
      looks_.emplace_back();
      looks_.back().name = kEnvironmentNames[i];
      looks_.back().number = i + 1;
    }
  }
  players_.resize(catalogue_.vehicles.size());
  opponents_.resize(catalogue_.vehicles.size());
  built_.resize(catalogue_.tracks.size());
}

void GameContent::EnsureTemplates() {
  engine::Scene& scene = engine::SceneManager::TemplatesScene();
  for (size_t i = 0; i < catalogue_.vehicles.size(); ++i) {
    // Its refs stay empty, which holds its place in both lists.
    if (!catalogue_.vehicles[i].usable()) continue;
    // The blueprints were checked when the catalogue loaded.
    if (!players_[i])
      players_[i] = BuildVehicleTemplate(scene, catalogue_.vehicles[i], VehicleRole::Player,
                                         playerMaterials_[i])
                        .value();
    if (!opponents_[i])
      opponents_[i] = BuildVehicleTemplate(scene, catalogue_.vehicles[i], VehicleRole::Opponent,
                                           opponentMaterials_[i])
                          .value();
  }
}

const std::vector<engine::Ref<engine::GameObject>>& GameContent::playerTemplates() {
  EnsureTemplates();
  return players_;
}

const std::vector<engine::Ref<engine::GameObject>>& GameContent::opponentTemplates() {
  EnsureTemplates();
  return opponents_;
}

const BuiltTrack& GameContent::track(size_t index) {
  // ForgetBuiltTracks leaves the list empty, and at() would then throw for every index. It also
  // ends the life of tracks handed out earlier, so a reference from here must not be kept across
  // it.
  if (built_.size() != catalogue_.tracks.size()) built_.resize(catalogue_.tracks.size());
  auto& slot = built_.at(index);
  ENGINE_ASSERT(catalogue_.tracks[index].usable(), "a faulty track is never built");
  if (!slot) slot = std::make_unique<BuiltTrack>(BuildTrack(catalogue_.tracks[index].layout));
  return *slot;
}

}  // namespace content
