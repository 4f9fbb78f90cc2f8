// The box-triangle contact generator on its own: each case places a box
// against one triangle and names the normal, how many points, their depth
// and where they must lie. A wrong axis shows as a wrong normal, a wrong
// clip as points off the touching patch, a sign slip as depths of the
// wrong sign or a normal pointing into the box.
#include <LinearMath/btMatrix3x3.h>
#include <LinearMath/btQuaternion.h>
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "engine/physics/triangle_contacts.h"

namespace {

using engine::physics_detail::BoxInFrame;
using engine::physics_detail::BoxTriangleContacts;
using engine::physics_detail::BoxTriangleSeparated;
using engine::physics_detail::BoxTriangleTouch;

constexpr btScalar kReach = 0.02f;  // contact distance of the cases
constexpr btScalar kPi = 3.14159265f;

BoxInFrame Box(const btVector3& centre, const btVector3& half, const btQuaternion& turn) {
  const btMatrix3x3 basis(turn);
  return {centre, {basis.getColumn(0), basis.getColumn(1), basis.getColumn(2)}, half};
}

// A large floor triangle at y = 0 (x-z from -10 to 10), facing up.
constexpr btScalar kBig = 10.0f;
const btVector3 kFloor[3] = {{-kBig, 0, -kBig}, {-kBig, 0, 3 * kBig}, {3 * kBig, 0, -kBig}};

struct Case {
  std::string name;
  BoxInFrame box;
  btVector3 tri[3];
  btScalar margin;
  bool touches;
  btVector3 normal;  // expected, from the triangle towards the box
  int points;        // expected count
  btScalar depthLo, depthHi;
};

TEST(BoxTriangleContactsTest, CasesGiveTheNormalPointsAndDepths) {
  const btQuaternion none = btQuaternion::getIdentity();
  const Case cases[] = {
      // Resting 1 cm into the floor: the four bottom corners.
      {"resting on the face",
       Box({0, 0.49f, 0}, {1, 0.5f, 2}, none),
       {kFloor[0], kFloor[1], kFloor[2]},
       0,
       true,
       {0, 1, 0},
       4,
       -0.0101f,
       -0.0099f},
      // The same with the triangle's margin taking up the centimetre.
      {"resting on a grown face",
       Box({0, 0.5f, 0}, {1, 0.5f, 2}, none),
       {kFloor[0], kFloor[1], kFloor[2]},
       0.01f,
       true,
       {0, 1, 0},
       4,
       -0.0101f,
       -0.0099f},
      // Tilted by half a degree about z: still the face's normal, the
      // low side deeper than the high side, all four kept.
      {"near-parallel faces",
       Box({0, 0.495f, 0}, {1, 0.5f, 2}, btQuaternion(btVector3(0, 0, 1), 0.5f * kPi / 180)),
       {kFloor[0], kFloor[1], kFloor[2]},
       0,
       true,
       {0, 1, 0},
       4,
       -0.015f,
       0.004f},
      // Hovering 5 mm over the face: points ahead of the touch.
      {"just above the face",
       Box({0, 0.505f, 0}, {1, 0.5f, 2}, none),
       {kFloor[0], kFloor[1], kFloor[2]},
       0,
       true,
       {0, 1, 0},
       4,
       0.0049f,
       0.0051f},
      // Upside down floor (wound the other way): the normal still points
      // at the box.
      {"face wound the other way",
       Box({0, 0.49f, 0}, {1, 0.5f, 2}, none),
       {kFloor[0], kFloor[2], kFloor[1]},
       0,
       true,
       {0, 1, 0},
       4,
       -0.0101f,
       -0.0099f},
      // Turned 45° about x, the lowest edge (along x) crosses the top edge
      // (along z) of an upright triangle in the plane x = 0.
      {"edge on edge",
       Box({0, 0.5f * std::sqrt(2.0f) - 0.01f, 0}, {0.5f, 0.5f, 0.5f},
           btQuaternion(btVector3(1, 0, 0), 0.25f * kPi)),
       {{0, 0, -2}, {0, 0, 2}, {0, -2, 0}},
       0,
       true,
       {0, 1, 0},
       1,
       -0.0101f,
       -0.0099f},
      // A corner first into a wall at x = 0 (the box on the +x side).
      {"corner into a wall",
       Box({0.5f * std::sqrt(3.0f) - 0.02f, 1, 0}, {0.5f, 0.5f, 0.5f},
           shortestArcQuat(btVector3(1, 1, 1).normalized(), btVector3(-1, 0, 0))),
       {{0, -3, -3}, {0, 5, -3}, {0, -3, 5}},
       0,
       true,
       {1, 0, 0},
       1,
       -0.03f,
       -0.01f},
      // The box's side over all of a small upright triangle: its outline.
      {"side against a small wall",
       Box({0.49f, 0.2f, 0}, {0.5f, 0.5f, 0.5f}, none),
       {{0, 0, -0.2f}, {0, 0.3f, 0}, {0, 0, 0.2f}},
       0,
       true,
       {1, 0, 0},
       3,
       -0.0101f,
       -0.0099f},
      // Apart: well above the floor, and beside the triangle in its plane.
      {"above the face",
       Box({0, 0.6f, 0}, {1, 0.5f, 2}, none),
       {kFloor[0], kFloor[1], kFloor[2]},
       0,
       false,
       {0, 0, 0},
       0,
       0,
       0},
      {"beside the triangle",
       Box({0, 0.49f, 0}, {1, 0.5f, 1}, none),
       {{1.1f, 0, -1}, {1.1f, 0, 1}, {3, 0, 0}},
       0,
       false,
       {0, 0, 0},
       0,
       0,
       0},
      // The edge on edge case lifted 5 cm: only the edges' cross parts them.
      {"edge over edge",
       Box({0, 0.5f * std::sqrt(2.0f) + 0.05f, 0}, {0.5f, 0.5f, 0.5f},
           btQuaternion(btVector3(1, 0, 0), 0.25f * kPi)),
       {{0, 0, -2}, {0, 0, 2}, {0, -2, 0}},
       0,
       false,
       {0, 0, 0},
       0,
       0,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BoxTriangleTouch touch;
    const bool touches = BoxTriangleContacts(c.box, c.tri, c.margin, kReach, touch);
    ASSERT_EQ(touches, c.touches);
    if (!touches) {
      EXPECT_EQ(touch.count, 0);
      continue;
    }
    EXPECT_NEAR(touch.normal.dot(c.normal), 1.0f, 1e-4f);
    ASSERT_EQ(touch.count, c.points);
    const btVector3 e0 = c.tri[1] - c.tri[0], e1 = c.tri[2] - c.tri[0];
    const btVector3 n = e0.cross(e1).normalized();
    for (int k = 0; k < touch.count; ++k) {
      EXPECT_GE(touch.depth[k], c.depthLo) << "point " << k;
      EXPECT_LE(touch.depth[k], c.depthHi) << "point " << k;
      const btVector3 p = touch.onTriangle[k];
      // On the triangle's surface (grown by its margin), within its edges.
      EXPECT_NEAR(std::abs(n.dot(p - c.tri[0])), c.margin, 1e-4f) << "point " << k;
      for (int s = 0; s < 3; ++s) {
        const btVector3 edge = c.tri[(s + 1) % 3] - c.tri[s];
        EXPECT_LE(edge.cross(n).normalized().dot(p - c.tri[s]) * (e0.cross(e1).dot(n) > 0 ? 1 : -1),
                  1e-4f)
            << "point " << k << " edge " << s;
      }
      // The point moved along the normal by its depth lies on the box.
      const btVector3 onBox = p + touch.normal * touch.depth[k];
      const btVector3 d = onBox - c.box.centre;
      btScalar outside = -1e9f;
      for (int a = 0; a < 3; ++a)
        outside = std::max(outside, std::abs(d.dot(c.box.axes[a])) - c.box.half[a]);
      EXPECT_NEAR(outside, 0.0f, 1e-3f) << "point " << k;
    }
  }
}

// Lying flat across the joints of a floor of small triangles, a box gets
// the floor's normal from every triangle it lies on. A triangle it only
// reaches at the side gives points on that triangle's edge (where the
// world's inner-edge smoothing turns the normal to the face's), never
// inside it.
TEST(BoxTriangleContactsTest, AFlatBoxOverFloorJointsTakesTheFloorNormalInsideTriangles) {
  const btVector3 half(0.9f, 0.3f, 2.0f);
  int inside = 0;
  for (btScalar x = -1.0f; x <= 1.0f; x += 0.0625f) {
    for (btScalar sink : {0.002f, 0.01f, 0.03f}) {
      const BoxInFrame box =
          Box({x, half.y() - sink, 0.3f}, half, btQuaternion(btVector3(0, 1, 0), 0.1f));
      // 1 m squares split along their diagonal, around the box.
      for (int i = -3; i < 3; ++i)
        for (int j = -4; j < 4; ++j)
          for (int up = 0; up < 2; ++up) {
            const btScalar x0 = static_cast<btScalar>(i), z0 = static_cast<btScalar>(j);
            const btVector3 tri[3] = {{x0, 0, z0},
                                      up ? btVector3(x0 + 1, 0, z0 + 1) : btVector3(x0, 0, z0 + 1),
                                      up ? btVector3(x0 + 1, 0, z0) : btVector3(x0 + 1, 0, z0 + 1)};
            BoxTriangleTouch touch;
            if (!BoxTriangleContacts(box, tri, 0, kReach, touch)) continue;
            SCOPED_TRACE("box at x " + std::to_string(x) + " sunk " + std::to_string(sink) +
                         ", square " + std::to_string(i) + "," + std::to_string(j));
            if (std::abs(touch.normal.y() - 1.0f) < 1e-5f) {
              ++inside;
              for (int k = 0; k < touch.count; ++k) EXPECT_NEAR(touch.depth[k], -sink, 1e-4f);
              continue;
            }
            for (int k = 0; k < touch.count; ++k) {
              btScalar toEdge = 1e9f;
              for (int s = 0; s < 3; ++s) {
                const btVector3 a = tri[s], d = tri[(s + 1) % 3] - a;
                const btScalar t = btClamped((touch.onTriangle[k] - a).dot(d) / d.length2(),
                                             btScalar(0), btScalar(1));
                toEdge = std::min(toEdge, (touch.onTriangle[k] - (a + d * t)).length());
              }
              EXPECT_LT(toEdge, 1e-4f) << "point " << k;
            }
          }
    }
  }
  EXPECT_GT(inside, 0);
}

}  // namespace
