#pragma once
// CinematicCamera: the replay camera. It jumps between fixed viewpoints
// along the route: late in each frame it stands at the viewpoint nearest the
// target (the object tagged "Player"; the first of equally near ones wins),
// looks at it, and eases its field of view (in real time, so a paused replay
// still settles) towards lerp(60, 30, 30 / distance). The viewpoints are
// every transform below `CameraPositionsParent` (not the parent itself); the
// route's WaypointCircuit serves when no parent is set.
#include <vector>

#include "engine/scene/behaviour.h"

class CinematicCamera final : public engine::Behaviour {
  ENGINE_COMPONENT(CinematicCamera)
 public:
  engine::Ref<engine::Transform> target;
  engine::Ref<engine::Transform> CameraPositionsParent;
  std::vector<engine::Ref<engine::Transform>> cameraPositions;
  engine::Ref<engine::Transform> closestPosition;

  void Start() override;
  void Update() override;
  void LateUpdate() override;
};
