#pragma once
// RacerPointer: a racer's marker for the map, held high above the racer
// (`height` metres over where the racer stood on the marker's first frame,
// kept at that one height, `wantedHeight`) at the racer's horizontal
// position and turned to its heading only. The race manager copies the
// scene's player and opponent templates for each racer when its
// `showRacerPointers` is set (SetTarget); the race screen's map draws a dot
// where each marker is. A marker without a target does nothing.
#include "engine/scene/behaviour.h"
#include "race/core/racer_marker.h"

class Statistics;

class RacerPointer final : public engine::Behaviour, public RacerMarker {
  ENGINE_COMPONENT(RacerPointer)
 public:
  engine::Ref<engine::Transform> target;
  float height = 25.0f;       // metres above the racer
  float wantedHeight = 0.0f;  // the marker's height, set on its first frame

  // Takes the racer and wakes the copy (the template stays inactive).
  void SetTarget(engine::GameObject* racer) override;
  void Update() override;

  // The racer's Statistics, or null.
  const Statistics* racer() const;

 private:
  engine::Ref<Statistics> stats_;
  bool placed_ = false;
};
