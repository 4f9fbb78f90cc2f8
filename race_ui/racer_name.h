#pragma once
// RacerName: the name tag over an opponent (3D texts: rank, name and the
// distance in metres). The race manager copies the scene's tag template for
// each opponent and calls SetTarget and Initialize; the tag then rides on
// its racer. It shows while the race is Racing, the racer is no more than
// `visibleDistance` from the player and not behind the player, and, in
// OnlyRankAhead mode, is the racer directly ahead in the standings;
// AlwaysDisplay shows every racer that meets the first two.
#include "engine/math/vector.h"
#include "engine/scene/behaviour.h"
#include "race/core/racer_marker.h"

namespace engine {
class TextMesh;
}
class Statistics;

enum class RacerNameDisplayMode { OnlyRankAhead = 0, AlwaysDisplay = 1 };

class RacerName final : public engine::Behaviour, public RacerMarker {
  ENGINE_COMPONENT(RacerName)
 public:
  RacerNameDisplayMode displayMode = RacerNameDisplayMode::OnlyRankAhead;
  engine::Ref<engine::Transform> target;
  engine::Ref<Statistics> target_stats;
  engine::Ref<engine::TextMesh> racerPosition, racerName, racerDistance;
  engine::Vector3 positionOffset{0.0f, 1.5f, 0.5f};
  float visibleDistance = 30.0f;
  engine::Ref<engine::GameObject> player;

  void SetTarget(engine::GameObject* racer) override;
  void Initialize() override;
  void Update() override;

  // Whether the tag shows this frame (condition V, before the race state).
  bool Visible() const;
};
