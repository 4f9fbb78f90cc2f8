/*
 * Finds the target in Update and moves the rig in LateUpdate, so the map shows where the target
 * ended up this frame.
 */
#include "race_ui/minimap_follow_target.h"

#include "engine/math/quaternion.h"
#include "engine/render/camera.h"
#include "engine/scene/find.h"
#include "engine/scene/game_object.h"

void MinimapFollowTarget::Update() {
  if (target) return;
  if (engine::GameObject* p = engine::GameObject::FindWithTag("Player")) target = p->transform();
}

void MinimapFollowTarget::LateUpdate() {
  const engine::Transform* t = target.Get();
  if (!t) return;
  engine::Transform* own = transform();
  if (followRotation) {
    const engine::Vector3 mine = engine::Quat::EulerAngles(own->rotation());
    // Only the yaw is taken, so a target that pitches or rolls does not tilt the map.
    own->SetRotation(engine::Quat::Euler(mine.x, engine::Quat::EulerYaw(t->rotation()), mine.z));
  }
  if (followPosition) {
    const engine::Vector3 at = t->position();
    // The height is absolute: a target at y = 12 still leaves the rig at 100 by default.
    own->SetPosition({at.x, height, at.z});
  }
}

void MinimapCameraSizeModifier::Start() {
  MinimapFollowTarget* rig = engine::FindObjectOfType<MinimapFollowTarget>();
  engine::Camera* camera = rig ? rig->GetComponent<engine::Camera>() : nullptr;
  if (camera) camera->orthographicSize = sizeToSet;
}
