#pragma once
// Boxes against the triangles of static meshes (private to the physics
// module). A car body's box parts make their contact points with a
// triangle here (BoxTriangleContacts: a separating-axis test, then the
// touching features clipped), not through Bullet's general convex test
// with its perturbed passes. A box that meets a mesh some other way (in a
// body with a part that is not convex, which takes Bullet's compound pair)
// still goes through Bullet's pair, guarded by a separating-axis test that
// turns away a pair further apart than contact distance.
#include <LinearMath/btVector3.h>

class btCollisionDispatcher;

namespace engine::physics_detail {

// Registers the box-triangle pair in `dispatcher` (once, after it is made).
void InstallBoxTriangleContacts(btCollisionDispatcher& dispatcher);

// Rounding slack the pair adds to the contact distance (m).
inline constexpr btScalar kBoxTriangleSlack = btScalar(1e-3);

// True when some axis separates the box's core (`centre`, unit `axes`,
// half extents without margin) from the triangle by more than `reach`: the
// pair is too far apart for a contact point. The same test the box-triangle
// pair runs first.
bool BoxTriangleSeparated(const btVector3& centre, const btVector3 axes[3], const btVector3& half,
                          const btVector3 tri[3], btScalar reach);

}  // namespace engine::physics_detail

namespace engine::physics_detail {

// A box in some frame: centre, unit axes and its full half extents (its
// margin included).
struct BoxInFrame {
  btVector3 centre;
  btVector3 axes[3];
  btVector3 half;
};

// The contact points of a box with one triangle, in the frame of both.
struct BoxTriangleTouch {
  static constexpr int kMaxPoints = 4;
  btVector3 normal;  // unit, from the triangle towards the box
  int count = 0;
  btVector3 onTriangle[kMaxPoints];  // on the triangle's surface (its margin out)
  btScalar depth[kMaxPoints];        // along the normal, negative when they overlap
};

// The box against a triangle grown by `triangleMargin`: false when some
// axis keeps them further apart than `reach`. Else the axis along which
// they overlap least (the triangle's face, a box face, or an edge crossed
// with an edge, in that order of preference) gives the normal, and the
// points are the box face clipped to the triangle, the triangle clipped to
// the box face, or the two edges' nearest points; only points nearer than
// `reach` are kept, at most four (the deepest and the widest spread).
bool BoxTriangleContacts(const BoxInFrame& box, const btVector3 tri[3], btScalar triangleMargin,
                         btScalar reach, BoxTriangleTouch& out);

}  // namespace engine::physics_detail
