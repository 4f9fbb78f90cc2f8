/*
 * Builds the replaying copy of a racer in a fixed order: clone under an inactive holder, strip and
 * restyle, start the playback, announce, then release into the scene. The race manager supplies
 * the look and holds the reference to the current ghost, while the racer's GhostVehicle supplies
 * the starting pose.
 */
#include "race/replay/ghost_maker.h"

#include "engine/render/mesh_renderer.h"
#include "engine/scene/instantiate.h"
#include "race/core/race_events.h"
#include "race/core/race_manager.h"
#include "race/replay/ghost_vehicle.h"
#include "vehicles/car/vexa_car_controller.h"

namespace {
void ChangeMaterial(engine::GameObject& root, const RaceManager& race) {
  for (engine::MeshRenderer* r : root.GetComponentsInChildren<engine::MeshRenderer>(true)) {
    if (race.useGhostMaterial && GhostLook::ghostMaterial) {
      r->sharedMaterial = GhostLook::ghostMaterial;
      continue;
    }
    // A fresh material for each renderer; setting the alpha on the shared one would fade the racer
    // as well.
    auto copy = std::make_shared<engine::Material>(r->drawMaterial());
    copy->renderMode = engine::RenderMode::Translucent;
    copy->color.a = race.ghostAlpha;
    r->sharedMaterial = std::move(copy);
  }
}
}  // namespace

engine::GameObject* CreateGhostVehicle(RaceManager& race, engine::GameObject& racer) {
  const GhostVehicle* recorder = racer.GetComponent<GhostVehicle>();
  // This check comes first, so a racer without a recorder leaves the previous ghost in place.
  if (!recorder) return nullptr;
  if (engine::GameObject* old = race.activeGhostCar.Get()) engine::Destroy(old);

  engine::Vector3 position = racer.transform()->position();
  engine::Quaternion rotation = racer.transform()->rotation();
  // Playback begins at frame 1, so frame 0 serves as the starting pose; with no frames the racer's
  // present pose is used.
  if (!recorder->vehicleState.empty()) {
    position = recorder->vehicleState.front().Position;
    rotation = recorder->vehicleState.front().Rotation;
  }
  engine::GameObject* holder = engine::GameObject::Create("Ghost Holder", *racer.scene());
  holder->SetActive(false);
  engine::GameObject* copy = engine::Instantiate(&racer, position, rotation, holder->transform());
  if (!copy) {
    engine::Destroy(holder);
    return nullptr;
  }
  copy->SetName("Ghost");
  copy->SetTag("Untagged");
  race.activeGhostCar = copy;
  race.ChangeLayer(copy->transform(), "IgnoreCollision");
  ChangeMaterial(*copy, race);
  if (Vexa_CarControllerV3* car = copy->GetComponent<Vexa_CarControllerV3>()) {
    car->canControl = false;
    car->externalController = true;
  }
  race.DisableRacerInput(copy);
  // Must come before the copy leaves the holder, because StartGhost removes components that must
  // not start.
  if (GhostVehicle* ghost = copy->GetComponent<GhostVehicle>()) ghost->StartGhost();
  RaceEvents::ghostMade.Emit(copy);
  // The copy is detached before the holder is destroyed, or it would go with its parent.
  copy->transform()->SetParent(nullptr, true);
  engine::Destroy(holder);
  return copy;
}
