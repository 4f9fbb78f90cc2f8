#pragma once
// Bodies of box parts inside box and sphere triggers (private to the physics
// module). A trigger only needs to know which parts overlap it, yet
// Bullet's compound pair builds the full contact for every part near it,
// each step: clipped faces for a part inside a checkpoint box, a distance
// search for every part of every car inside a driver's wide detector
// sphere. Here a separating-axis test (box) or the part's nearest point
// (sphere) decides, and an overlapping part leaves one point in its own
// manifold, as deep as the overlap, so the contact tracker sees the same
// touching parts.
class btCollisionDispatcher;

namespace engine::physics_detail {

// Registers the compound-box pair in `dispatcher` (once, after it is made).
// Pairs where the box is not a trigger keep Bullet's algorithm.
void InstallTriggerContacts(btCollisionDispatcher& dispatcher);

}  // namespace engine::physics_detail
