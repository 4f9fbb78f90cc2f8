// The box-triangle contact generator on its own: each case places a box
// against one triangle and names the normal, how many points, their depth
// and where they must lie. A wrong axis shows as a wrong normal, a wrong
// clip as points off the touching patch, a sign slip as depths of the
// wrong sign or a normal pointing into the box.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include <LinearMath/btMatrix3x3.h>
#include <LinearMath/btQuaternion.h>

#include "engine/physics/triangle_contacts.h"

namespace {

using engine::physics_detail::BoxInFrame;
using engine::physics_detail::BoxTriangleContacts;
using engine::physics_detail::BoxTriangleTouch;
using engine::physics_detail::BoxTrianglesSeparated;
using engine::physics_detail::BoxTriangleSeparated;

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
      {"resting on the face", Box({0, 0.49f, 0}, {1, 0.5f, 2}, none), {kFloor[0], kFloor[1], kFloor[2]},
       0, true, {0, 1, 0}, 4, -0.0101f, -0.0099f},
      // The same with the triangle's margin taking up the centimetre.
      {"resting on a grown face", Box({0, 0.5f, 0}, {1, 0.5f, 2}, none),
       {kFloor[0], kFloor[1], kFloor[2]}, 0.01f, true, {0, 1, 0}, 4, -0.0101f, -0.0099f},
      // Tilted by half a degree about z: still the face's normal, the
      // low side deeper than the high side, all four kept.
      {"near-parallel faces", Box({0, 0.495f, 0}, {1, 0.5f, 2}, btQuaternion(btVector3(0, 0, 1), 0.5f * kPi / 180)),
       {kFloor[0], kFloor[1], kFloor[2]}, 0, true, {0, 1, 0}, 4, -0.015f, 0.004f},
      // Hovering 5 mm over the face: points ahead of the touch.
      {"just above the face", Box({0, 0.505f, 0}, {1, 0.5f, 2}, none),
       {kFloor[0], kFloor[1], kFloor[2]}, 0, true, {0, 1, 0}, 4, 0.0049f, 0.0051f},
      // Upside down floor (wound the other way): the normal still points
      // at the box.
      {"face wound the other way", Box({0, 0.49f, 0}, {1, 0.5f, 2}, none),
       {kFloor[0], kFloor[2], kFloor[1]}, 0, true, {0, 1, 0}, 4, -0.0101f, -0.0099f},
      // Turned 45° about x, the lowest edge (along x) crosses the top edge
      // (along z) of an upright triangle in the plane x = 0.
      {"edge on edge", Box({0, 0.5f * std::sqrt(2.0f) - 0.01f, 0}, {0.5f, 0.5f, 0.5f}, btQuaternion(btVector3(1, 0, 0), 0.25f * kPi)),
       {{0, 0, -2}, {0, 0, 2}, {0, -2, 0}}, 0, true, {0, 1, 0}, 1, -0.0101f, -0.0099f},
      // A corner first into a wall at x = 0 (the box on the +x side).
      {"corner into a wall", Box({0.5f * std::sqrt(3.0f) - 0.02f, 1, 0}, {0.5f, 0.5f, 0.5f},
           shortestArcQuat(btVector3(1, 1, 1).normalized(), btVector3(-1, 0, 0))),
       {{0, -3, -3}, {0, 5, -3}, {0, -3, 5}}, 0, true, {1, 0, 0}, 1, -0.03f, -0.01f},
      // The box's side over all of a small upright triangle: its outline.
      {"side against a small wall", Box({0.49f, 0.2f, 0}, {0.5f, 0.5f, 0.5f}, none),
       {{0, 0, -0.2f}, {0, 0.3f, 0}, {0, 0, 0.2f}}, 0, true, {1, 0, 0}, 3, -0.0101f, -0.0099f},
      // Apart: well above the floor, and beside the triangle in its plane.
      {"above the face", Box({0, 0.6f, 0}, {1, 0.5f, 2}, none), {kFloor[0], kFloor[1], kFloor[2]}, 0,
       false, {0, 0, 0}, 0, 0, 0},
      {"beside the triangle", Box({0, 0.49f, 0}, {1, 0.5f, 1}, none),
       {{1.1f, 0, -1}, {1.1f, 0, 1}, {3, 0, 0}}, 0, false, {0, 0, 0}, 0, 0, 0},
      // The edge on edge case lifted 5 cm: only the edges' cross parts them.
      {"edge over edge", Box({0, 0.5f * std::sqrt(2.0f) + 0.05f, 0}, {0.5f, 0.5f, 0.5f}, btQuaternion(btVector3(1, 0, 0), 0.25f * kPi)),
       {{0, 0, -2}, {0, 0, 2}, {0, -2, 0}}, 0, false, {0, 0, 0}, 0, 0, 0},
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
        EXPECT_LE(edge.cross(n).normalized().dot(p - c.tri[s]) *
                      (e0.cross(e1).dot(n) > 0 ? 1 : -1),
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
            const btVector3 tri[3] = {
                {x0, 0, z0}, up ? btVector3(x0 + 1, 0, z0 + 1) : btVector3(x0, 0, z0 + 1),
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

// The four-lane separating test beside the one-triangle test, at the very
// step where that turns: a triangle under a slightly tilted box (a road
// under a car), or upright beside it (a wall), or at a slant across its
// edge, is moved towards it a float step at a time. Each lane must give the
// one-triangle answer at every step (a sum taken in another order or a min
// or max picking the other value moves the turn by a step), with fewer than
// four lanes too.
TEST(BoxTriangleContactsTest, FourLanesTurnWhereOneTriangleTurns) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  int turns = 0;
  for (int c = 0; c < 600; ++c) {
    const btQuaternion tilt(btVector3(unit(rng), 0.2f * unit(rng), unit(rng)).normalized(),
                            0.05f * unit(rng));
    const btVector3 half(0.8f + 0.2f * unit(rng), 0.3f, 2.0f + 0.3f * unit(rng));
    const btVector3 centre(200.0f * unit(rng), 30.0f * unit(rng), 200.0f * unit(rng));
    const btMatrix3x3 basis(tilt);
    const btVector3 axes[3] = {basis.getColumn(0), basis.getColumn(1), basis.getColumn(2)};
    const btScalar reach = 0.05f + 0.05f * (unit(rng) + 1.0f);
    const int kind = c % 3;  // floor, wall, slant
    for (int l = 0; l < 4; ++l) {
      // Corners well round the box, jittered (the floor's a few cm up and
      // down, so its face is tipped a little too).
      const btVector3 round[3] = {{-12, -5, -12}, {12, -5, -12}, {0, 6, 14}};
      btVector3 tri[3];
      for (int i = 0; i < 3; ++i) {
        const btVector3 r = round[i] + btVector3(2 * unit(rng), unit(rng), 2 * unit(rng));
        if (kind == 0)
          tri[i] = centre + btVector3(r.x(), -half.y() - 0.5f + 0.4f * unit(rng), r.z());
        else if (kind == 1)
          tri[i] = centre + btVector3(-half.x() - 0.5f, r.y(), r.z());
        else  // a kerb's slope under the box's long bottom edge
          tri[i] = centre + btVector3(-half.x() - 0.5f + 0.7f * r.y(), -half.y() - 0.7f - 0.7f * r.y(), r.z());
      }
      const btVector3 toward = kind == 0   ? btVector3(0, 1, 0)
                               : kind == 1 ? btVector3(1, 0, 0)
                                           : btVector3(1, 1, 0).normalized();
      auto moved = [&](btScalar s, btVector3 out[3]) {
        for (int i = 0; i < 3; ++i) out[i] = tri[i] + toward * s;
      };
      // The shift where the one-triangle test turns, to a float step.
      auto apart = [&](btScalar s) {
        btVector3 t[3];
        moved(s, t);
        return BoxTriangleSeparated(centre, axes, half, t, reach);
      };
      btScalar lo = 0.0f, hi = 0.8f;
      if (!apart(lo) || apart(hi)) continue;
      while (std::nextafter(lo, hi) < hi) {
        const btScalar mid = lo + (hi - lo) * 0.5f;
        (apart(mid) ? lo : hi) = mid;
      }
      ++turns;
      // Three steps either side of the turn, four a call (and one to three).
      btScalar shifts[8];
      shifts[3] = lo;
      shifts[4] = hi;
      for (int k = 2; k >= 0; --k) shifts[k] = std::nextafter(shifts[k + 1], -1.0f);
      for (int k = 5; k < 8; ++k) shifts[k] = std::nextafter(shifts[k - 1], 3.0f);
      btVector3 corners[8][3];
      const btVector3* lanes[8];
      for (int k = 0; k < 8; ++k) {
        moved(shifts[k], corners[k]);
        lanes[k] = corners[k];
      }
      for (int first = 0; first < 8; first += 4)
        for (int count = 1; count <= 4; ++count) {
          const unsigned bits =
              BoxTrianglesSeparated(centre, axes, half, lanes + first, count, reach);
          EXPECT_EQ(bits >> count, 0u);
          for (int k = 0; k < count; ++k) {
            SCOPED_TRACE("case " + std::to_string(c) + " triangle " + std::to_string(l) +
                         " shift " + std::to_string(first + k));
            const btVector3* t = lanes[first + k];
            EXPECT_EQ((bits >> k & 1u) != 0, BoxTriangleSeparated(centre, axes, half, t, reach));
          }
        }
    }
  }
  EXPECT_GT(turns, 1500);
}

}  // namespace
