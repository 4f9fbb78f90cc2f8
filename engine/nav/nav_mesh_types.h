#pragma once
// Results of navigation mesh queries.
#include <vector>

#include "engine/math/vector.h"

namespace engine {

// A point found on the navigation mesh.
struct NavMeshHit {
  Vector3 position{0.0f};  // on the mesh surface
  float distance = 0.0f;   // m from the query point
  bool hit = false;
};

enum class NavMeshPathStatus {
  PathComplete,  // reaches the destination
  PathPartial,   // the destination is not reachable; ends at the nearest reachable point
  PathInvalid,   // no path
};

// A path as its corners: the start, every turn, the end (all on the mesh).
struct NavMeshPath {
  std::vector<Vector3> corners;
  NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
  void Clear() {
    corners.clear();
    status = NavMeshPathStatus::PathInvalid;
  }
};

}  // namespace engine
