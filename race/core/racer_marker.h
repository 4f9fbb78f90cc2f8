#pragma once
// A floating marker or name label put over a racer (RacerPointer, RacerName).
// Found on the copy of the race manager's marker templates.
namespace engine {
class GameObject;
}

class RacerMarker {
 public:
  virtual ~RacerMarker() = default;
  virtual void SetTarget(engine::GameObject* racer) = 0;
  // Name labels read the racer's name here.
  virtual void Initialize() {}
};
