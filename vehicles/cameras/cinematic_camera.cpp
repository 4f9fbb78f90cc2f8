/*
 * Cuts a camera between viewpoints gathered once in Start, so transforms added below the parent
 * later are not considered. Update supplies the target and LateUpdate does the placing, which
 * waits until a target exists. Viewpoint positions are read afresh each frame, so moving ones are
 * followed.
 */
#include "vehicles/cameras/cinematic_camera.h"

#include "engine/math/mathf.h"
#include "engine/render/camera.h"
#include "engine/scene/find.h"
#include "engine/time/time.h"
#include "race/core/waypoint_circuit.h"
#include "vehicles/cameras/camera_follow_math.h"

namespace {
void CollectBelow(engine::Transform* parent, std::vector<engine::Ref<engine::Transform>>& out) {
  for (engine::Transform* child : parent->children()) {
    out.emplace_back(child);
    // Recursing right after adding the child lists parents before their descendants, and this
    // order settles ties between equally near viewpoints.
    CollectBelow(child, out);
  }
}
}  // namespace

void CinematicCamera::Start() {
  if (!CameraPositionsParent)
    if (WaypointCircuit* circuit = engine::FindObjectOfType<WaypointCircuit>())
      CameraPositionsParent = circuit->transform();
  cameraPositions.clear();
  if (engine::Transform* parent = CameraPositionsParent.Get())
    CollectBelow(parent, cameraPositions);
}

void CinematicCamera::Update() {
  // Retried each frame while the target is unset, so a player spawned after Start is still found.
  if (!target)
    if (engine::GameObject* player = engine::GameObject::FindWithTag("Player"))
      target = player->transform();
}

void CinematicCamera::LateUpdate() {
  engine::Transform* t = target.Get();
  if (!t) return;
  const engine::Vector3 at = t->position();
  engine::Transform* nearest = nullptr;
  float best = 0.0f;
  for (const auto& ref : cameraPositions) {
    engine::Transform* p = ref.Get();
    if (!p) continue;
    // SqrMagnitude spelt out: this runs for every camera spot each frame.
    const engine::Vector3 v = p->position() - at;
    const float d = v.x * v.x + v.y * v.y + v.z * v.z;
    if (!nearest || d < best) {
      nearest = p;
      best = d;
    }
  }
  // With no live viewpoint the camera keeps its last pose and field of view.
  if (!nearest) return;
  closestPosition = nearest;
  engine::Transform* self = transform();
  self->SetPosition(nearest->position());
  self->LookAt(at);
  if (auto* cam = GetComponent<engine::Camera>()) {
    const float wanted =
        camera_math::ReplayFieldOfView(engine::Vec3::Distance(nearest->position(), at));
    // At 60 m the wanted view is 45 degrees; from 60, a 0.02 s frame eases it to 59.7.
    cam->fieldOfView =
        engine::Mathf::Lerp(cam->fieldOfView, wanted, engine::Time::unscaledDeltaTime);
  }
}
