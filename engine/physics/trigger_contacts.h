#pragma once
// Bodies of box parts inside box triggers (private to the physics module).
// A trigger only needs to know which parts overlap it, yet Bullet's
// compound pair builds the full box-box contact (clipped faces, up to
// eight points) for every part inside a checkpoint box, each step. Here a
// separating-axis test per part decides, and an overlapping part leaves
// one point in its own manifold, as deep as the overlap, so the contact
// tracker sees the same touching parts.
class btCollisionDispatcher;

namespace engine::physics_detail {

// Registers the compound-box pair in `dispatcher` (once, after it is made).
// Pairs where the box is not a trigger keep Bullet's algorithm.
void InstallTriggerContacts(btCollisionDispatcher& dispatcher);

}  // namespace engine::physics_detail
