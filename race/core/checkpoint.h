#pragma once
// Race markers of the track: a checkpoint trigger, and the containers whose
// descendants (hierarchy order) are the checkpoints and the starting
// positions.
#include "engine/scene/behaviour.h"
#include "race/core/race_types.h"

// On each checkpoint trigger. The racer counts it (Statistics); the
// checkpoint itself only sounds when the player drives through.
class Checkpoint final : public engine::Behaviour {
  ENGINE_COMPONENT(Checkpoint)
 public:
  CheckpointType checkpointType = CheckpointType::Speedtrap;
  // Seconds a time checkpoint adds to the lap clock.
  float timeToAdd = 15.0f;

  void OnTriggerEnter(engine::Collider* other) override;
};

class CheckpointContainer final : public engine::Behaviour {
  ENGINE_COMPONENT(CheckpointContainer)
};

class SpawnpointContainer final : public engine::Behaviour {
  ENGINE_COMPONENT(SpawnpointContainer)
};
