#pragma once
// The stage of the won final: each time its object is enabled (5 s after the
// finish) the player's car is put on the stage and held there, the won
// tournament's trophy is shown beside it, and the race camera's audio
// listener goes (the stage brings its own camera and listener). Without a
// spawn point the stage is set where the car has stopped.
#include <vector>

#include "engine/scene/behaviour.h"

class TournamentWinCutscene final : public engine::Behaviour {
  ENGINE_COMPONENT(TournamentWinCutscene)
 public:
  engine::Ref<engine::GameObject> player;  // tagged "Player", looked up at creation
  engine::Ref<engine::Transform> playerSpawnPoint;
  // One per tournament, in the manager's order.
  std::vector<engine::Ref<engine::GameObject>> trophies;

  void Awake() override;
  void OnEnable() override;
};
