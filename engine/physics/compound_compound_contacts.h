#pragma once
// Two bodies of box parts (two cars) against each other (private to the
// physics module). Bullet's compound pair runs, per part of one body, a
// compound pair against the whole other body, and that one a box-box pair
// per part of it. Here one pair does it all: the parts' boxes are read once
// a step, a part pair keeps its own manifold over the same steps as Bullet's
// nested pairs would (so the solver sees the same manifolds in the same
// order), and the box-box contact runs only for a part that a separating
// axis does not keep clear of the other body's turned box.
class btCollisionDispatcher;

namespace engine::physics_detail {

// Registers the compound-compound pair in `dispatcher` (once, after it is made).
void InstallCompoundCompoundContacts(btCollisionDispatcher& dispatcher);

}  // namespace engine::physics_detail
