/*
 * Derives chase camera distances from a vehicle's combined mesh bounds, measured in a fixed
 * orientation so that its current heading does not alter the result.
 */
#include "vehicles/cameras/vexa_camera_config.h"

#include <algorithm>

#include "engine/render/mesh_renderer.h"

void Vexa_CameraConfig::OnEnable() {
  if (automatic) Measure();
}

void Vexa_CameraConfig::Measure() {
  engine::Transform* t = transform();
  const engine::Quaternion rotation = t->rotation();
  t->SetRotation(engine::Quat::identity);
  bool any = false;
  engine::Bounds all;
  for (engine::MeshRenderer* r : GetComponentsInChildren<engine::MeshRenderer>(true)) {
    engine::Bounds b;
    if (!r->GetWorldBounds(b)) continue;
    if (any) {
      all.Encapsulate(b);
    } else {
      all = b;
      any = true;
    }
  }
  t->SetRotation(rotation);
  if (!any) return;
  const engine::Vector3 e = all.extents();
  const float largest = std::max({e.x, e.y, e.z});
  // A largest half-extent of 2 m gives 5.5 and 1.2; with 1 m the height would be 0.6, so the
  // minimum of 1 applies.
  distance = 2.75f * largest;
  height = std::max(0.6f * largest, 1.0f);
}
