#pragma once
// Paints the player's car in a race with the colour and rim the garage
// stored for that vehicle, when the race spawns its racers. Lives in the
// persistent scene for the whole run; InstallRacePaint() creates it once
// (the menu does, each time it starts).
#include "engine/scene/behaviour.h"

class RacePaint final : public engine::Behaviour {
  ENGINE_COMPONENT(RacePaint)
 public:
  void Awake() override;
  void OnDestroy() override;
  // Paints the race's spawned player car, if there is one.
  static void PaintSpawnedPlayer();
};

void InstallRacePaint();
