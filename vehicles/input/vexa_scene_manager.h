#pragma once
// Vexa_SceneManager: the per-scene bookkeeping of the game's own vehicles
// and the player's camera (one per race scene, `Instance`).
//   - Every vehicle that announces itself (OnVexaPlayerSpawned) and every
//     opponent driver's vehicle (OnVexaAISpawned) joins `allVehicles` once
//     and leaves it when destroyed.
//   - With `registerFirstVehicleAsPlayer`, each vehicle announcing itself
//     becomes `activePlayerVehicle` (only vehicles not driven by others
//     announce themselves, so opponents never do), gets a
//     Vexa_PlayerControl, and the active camera is pointed at it.
//   - The vehicle camera that was last enabled becomes `activePlayerCamera`.
// The two active ones are mirrored into Vexa_CarControllerV3 and
// Vexa_Camera's `activePlayerVehicle` / `activePlayerCamera`, which the
// touch panel, the cameras and the collision event read.
#include <vector>

#include "engine/scene/behaviour.h"

class Vexa_CarControllerV3;
class Vexa_Camera;
class Vexa_AICarController;

class Vexa_SceneManager final : public engine::Behaviour {
  ENGINE_COMPONENT(Vexa_SceneManager)
 public:
  static inline engine::Ref<Vexa_SceneManager> Instance;

  engine::Ref<Vexa_CarControllerV3> activePlayerVehicle;
  engine::Ref<Vexa_Camera> activePlayerCamera;
  bool registerFirstVehicleAsPlayer = true;
  std::vector<engine::Ref<Vexa_CarControllerV3>> allVehicles;

  // Makes `vehicle` the player's (camera pointed at it, player control on).
  void RegisterPlayer(Vexa_CarControllerV3* vehicle);
  void RegisterCamera(Vexa_Camera* camera);

  void Awake() override;
  void OnDestroy() override;

 private:
  void Add(Vexa_CarControllerV3* vehicle);
  void Remove(Vexa_CarControllerV3* vehicle);
  struct Subscriptions {
    int spawned = 0, destroyed = 0, aiSpawned = 0, aiDestroyed = 0, camera = 0;
  };
  engine::NotCopied<Subscriptions> subscriptions_;
};
