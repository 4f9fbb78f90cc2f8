/*
 * Signals the checkpoint's sound when the root above the entering collider is tagged Player, so
 * colliders on child objects count too.
 */
#include "race/core/checkpoint.h"

#include "engine/physics/collider.h"
#include "race/core/race_events.h"

void Checkpoint::OnTriggerEnter(engine::Collider* other) {
  if (!other) return;
  engine::Transform* root = other->transform()->root();
  if (root && root->gameObject()->CompareTag("Player"))
    RaceEvents::checkpointSound.Emit(gameObject());
}
