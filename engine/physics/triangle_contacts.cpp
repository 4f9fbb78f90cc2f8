#include "engine/physics/triangle_contacts.h"

#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <btBulletCollisionCommon.h>

#include <cmath>
#include <initializer_list>
#include <utility>

namespace engine::physics_detail {
namespace {

// A box against one triangle of a mesh: Bullet's general convex test (GJK,
// with extra perturbed passes for a new touch) runs only when no separating
// axis shows the pair further apart than contact distance. Such a pair
// gives no contact point in the general test either.
class BoxTriangleAlgorithm final : public btCollisionAlgorithm {
 public:
  explicit BoxTriangleAlgorithm(const btCollisionAlgorithmConstructionInfo& ci)
      : btCollisionAlgorithm(ci), ci_(ci) {}
  ~BoxTriangleAlgorithm() override {
    if (inner_) {
      inner_->~btCollisionAlgorithm();
      m_dispatcher->freeCollisionAlgorithm(inner_);
    }
  }

  void processCollision(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1,
                        const btDispatcherInfo& info, btManifoldResult* result) override {
    if (Apart(w0, w1, *result)) return;
    if (!inner_) {
      // The world's own algorithm for the pair, from its configuration (the
      // dispatcher's table holds this one instead).
      auto* dispatcher = static_cast<btCollisionDispatcher*>(m_dispatcher);
      btCollisionAlgorithmCreateFunc* f =
          dispatcher->getCollisionConfiguration()->getCollisionAlgorithmCreateFunc(
              w0->getCollisionShape()->getShapeType(), w1->getCollisionShape()->getShapeType());
      inner_ = f->CreateCollisionAlgorithm(ci_, w0, w1);
    }
    inner_->processCollision(w0, w1, info, result);
  }

  btScalar calculateTimeOfImpact(btCollisionObject* b0, btCollisionObject* b1,
                                 const btDispatcherInfo& info, btManifoldResult* result) override {
    return inner_ ? inner_->calculateTimeOfImpact(b0, b1, info, result) : btScalar(1);
  }

  void getAllContactManifolds(btManifoldArray& out) override {
    if (inner_) inner_->getAllContactManifolds(out);
  }

 private:
  static bool Apart(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1,
                    const btManifoldResult& result) {
    const btPersistentManifold* manifold = result.getPersistentManifold();
    if (!manifold) return false;
    const bool triangleFirst = w0->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE;
    const btCollisionObjectWrapper* triWrap = triangleFirst ? w0 : w1;
    const btCollisionObjectWrapper* boxWrap = triangleFirst ? w1 : w0;
    const auto* tri = static_cast<const btTriangleShape*>(triWrap->getCollisionShape());
    const auto* box = static_cast<const btBoxShape*>(boxWrap->getCollisionShape());

    const btTransform& triPose = triWrap->getWorldTransform();
    const btVector3 corners[3] = {triPose * tri->m_vertices1[0], triPose * tri->m_vertices1[1],
                                  triPose * tri->m_vertices1[2]};
    const btTransform& pose = boxWrap->getWorldTransform();
    const btMatrix3x3& basis = pose.getBasis();
    const btVector3 axes[3] = {basis.getColumn(0), basis.getColumn(1), basis.getColumn(2)};
    // The general test measures between the shapes' cores and counts a
    // contact closer than both margins plus the contact distance.
    const btScalar reach = box->getMargin() + tri->getMargin() +
                           manifold->getContactBreakingThreshold() +
                           result.m_closestPointDistanceThreshold + kBoxTriangleSlack;
    return BoxTriangleSeparated(pose.getOrigin(), axes, box->getHalfExtentsWithoutMargin(), corners,
                                reach);
  }

  btCollisionAlgorithmConstructionInfo ci_;
  btCollisionAlgorithm* inner_ = nullptr;
};

struct BoxTriangleCreateFunc final : btCollisionAlgorithmCreateFunc {
  btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                 const btCollisionObjectWrapper*,
                                                 const btCollisionObjectWrapper*) override {
    void* mem = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(BoxTriangleAlgorithm));
    return new (mem) BoxTriangleAlgorithm(ci);
  }
};

}  // namespace

// Worked out in the box's own frame: its axes are the coordinate axes
// there, first tried as the cheapest, then the triangle's normal, then
// each edge crossed with each box axis.
bool BoxTriangleSeparated(const btVector3& centre, const btVector3 axes[3], const btVector3& half,
                          const btVector3 tri[3], btScalar reach) {
  btVector3 v[3];
  for (int i = 0; i < 3; ++i) {
    const btVector3 d = tri[i] - centre;
    v[i] = btVector3(d.dot(axes[0]), d.dot(axes[1]), d.dot(axes[2]));
  }
  for (int k = 0; k < 3; ++k) {
    const btScalar lo = std::min(v[0][k], std::min(v[1][k], v[2][k]));
    const btScalar hi = std::max(v[0][k], std::max(v[1][k], v[2][k]));
    if (lo - half[k] > reach || -half[k] - hi > reach) return true;
  }
  const btVector3 edges[3] = {v[1] - v[0], v[2] - v[1], v[0] - v[2]};
  // Along `axis` (any length): the box's reach is half·|axis|.
  auto apart = [&](const btVector3& axis) {
    const btScalar len2 = axis.length2();
    if (!(len2 > btScalar(1e-12))) return false;
    const btScalar r = half.x() * std::abs(axis.x()) + half.y() * std::abs(axis.y()) +
                       half.z() * std::abs(axis.z());
    const btScalar p0 = axis.dot(v[0]), p1 = axis.dot(v[1]), p2 = axis.dot(v[2]);
    const btScalar lo = std::min(p0, std::min(p1, p2)), hi = std::max(p0, std::max(p1, p2));
    return std::max(lo - r, -r - hi) > reach * std::sqrt(len2);
  };
  if (apart(edges[0].cross(edges[1]))) return true;
  for (const btVector3& e : edges) {
    if (apart(btVector3(0, e.z(), -e.y())) || apart(btVector3(-e.z(), 0, e.x())) ||
        apart(btVector3(e.y(), -e.x(), 0)))
      return true;
  }
  return false;
}

namespace {

// A polygon of up to 12 points (a quad or a triangle cut by at most four
// planes never has more).
struct Polygon {
  btVector3 p[12];
  int n = 0;
};

// Keeps the part of `in` where plane·x <= offset.
void Clip(const Polygon& in, const btVector3& plane, btScalar offset, Polygon& out) {
  out.n = 0;
  if (in.n == 0) return;
  btVector3 a = in.p[in.n - 1];
  btScalar da = plane.dot(a) - offset;
  for (int i = 0; i < in.n; ++i) {
    const btVector3& b = in.p[i];
    const btScalar db = plane.dot(b) - offset;
    if ((da <= 0) != (db <= 0) && out.n < 12) out.p[out.n++] = a + (b - a) * (da / (da - db));
    if (db <= 0 && out.n < 12) out.p[out.n++] = b;
    a = b;
    da = db;
  }
}

// Nearest points of segments p0-p1 and q0-q1.
void SegmentsNearest(const btVector3& p0, const btVector3& p1, const btVector3& q0,
                     const btVector3& q1, btVector3& onP, btVector3& onQ) {
  const btVector3 d1 = p1 - p0, d2 = q1 - q0, r = p0 - q0;
  const btScalar a = d1.dot(d1), e = d2.dot(d2), f = d2.dot(r);
  btScalar s = 0, t = 0;
  if (a <= SIMD_EPSILON && e <= SIMD_EPSILON) {
  } else if (a <= SIMD_EPSILON) {
    t = btClamped(f / e, btScalar(0), btScalar(1));
  } else {
    const btScalar c = d1.dot(r);
    if (e <= SIMD_EPSILON) {
      s = btClamped(-c / a, btScalar(0), btScalar(1));
    } else {
      const btScalar b = d1.dot(d2), denom = a * e - b * b;
      s = denom > SIMD_EPSILON * a * e
              ? btClamped((b * f - c * e) / denom, btScalar(0), btScalar(1))
              : btScalar(0);
      t = (b * s + f) / e;
      if (t < 0) {
        t = 0;
        s = btClamped(-c / a, btScalar(0), btScalar(1));
      } else if (t > 1) {
        t = 1;
        s = btClamped((b - c) / a, btScalar(0), btScalar(1));
      }
    }
  }
  onP = p0 + d1 * s;
  onQ = q0 + d2 * t;
}

// Keeps at most kMaxPoints of the points: the deepest, the one furthest
// from it, and the two furthest from their line on either side.
int Reduce(btVector3* pts, btScalar* depth, int n, const btVector3& normal) {
  if (n <= BoxTriangleTouch::kMaxPoints) return n;
  int keep[4];
  keep[0] = 0;
  for (int i = 1; i < n; ++i)
    if (depth[i] < depth[keep[0]]) keep[0] = i;
  keep[1] = keep[0] == 0 ? 1 : 0;
  btScalar best = -1;
  for (int i = 0; i < n; ++i) {
    const btScalar d = (pts[i] - pts[keep[0]]).length2();
    if (d > best) best = d, keep[1] = i;
  }
  const btVector3 line = pts[keep[1]] - pts[keep[0]];
  btScalar most = 0, least = 0;
  keep[2] = keep[3] = -1;
  for (int i = 0; i < n; ++i) {
    const btScalar side = line.cross(pts[i] - pts[keep[0]]).dot(normal);
    if (side > most) most = side, keep[2] = i;
    if (side < least) least = side, keep[3] = i;
  }
  btVector3 p[4];
  btScalar d[4];
  int m = 0;
  for (int k : keep)
    if (k >= 0) p[m] = pts[k], d[m] = depth[k], ++m;
  for (int i = 0; i < m; ++i) pts[i] = p[i], depth[i] = d[i];
  return m;
}

}  // namespace

// Worked out in the box's own frame, where it spans -half..half.
bool BoxTriangleContacts(const BoxInFrame& box, const btVector3 tri[3], btScalar triangleMargin,
                         btScalar reach, BoxTriangleTouch& out) {
  out.count = 0;
  btVector3 v[3];
  for (int i = 0; i < 3; ++i) {
    const btVector3 d = tri[i] - box.centre;
    v[i] = btVector3(d.dot(box.axes[0]), d.dot(box.axes[1]), d.dot(box.axes[2]));
  }
  const btVector3& h = box.half;
  const btVector3 e[3] = {v[1] - v[0], v[2] - v[1], v[0] - v[2]};
  btVector3 nt = e[0].cross(e[1]);
  const btScalar area2 = nt.length2();
  if (!(area2 > btScalar(1e-20))) return false;
  nt /= std::sqrt(area2);

  // The gap along unit axis `a` (less the triangle's margin) and the
  // direction from the triangle towards the box along it.
  auto gapAlong = [&](const btVector3& a, btVector3& toward) {
    const btScalar r = h.x() * std::abs(a.x()) + h.y() * std::abs(a.y()) + h.z() * std::abs(a.z());
    const btScalar p0 = a.dot(v[0]), p1 = a.dot(v[1]), p2 = a.dot(v[2]);
    const btScalar lo = std::min(p0, std::min(p1, p2)), hi = std::max(p0, std::max(p1, p2));
    const btScalar above = lo - r, below = -r - hi;
    if (above > below) {
      toward = -a;
      return above - triangleMargin;
    }
    toward = a;
    return below - triangleMargin;
  };

  enum Kind { kTriangleFace, kBoxFace, kEdges };
  Kind kind = kTriangleFace;
  int which = 0, whichEdge = 0;
  btVector3 toward;
  btScalar gap = gapAlong(nt, toward);
  if (gap > reach) return false;
  // A later axis wins only by a clear margin, so a box lying on a face
  // keeps that face's normal from step to step.
  auto better = [&](btScalar g) {
    return g > gap + btScalar(0.02) * std::abs(gap) + btScalar(5e-4);
  };
  for (int k = 0; k < 3; ++k) {
    btVector3 a(0, 0, 0), t;
    a[k] = 1;
    const btScalar g = gapAlong(a, t);
    if (g > reach) return false;
    if (better(g)) gap = g, toward = t, kind = kBoxFace, which = k;
  }
  for (int j = 0; j < 3; ++j) {
    const btScalar len2e = e[j].length2();
    for (int k = 0; k < 3; ++k) {
      btVector3 unit(0, 0, 0), t;
      unit[k] = 1;
      btVector3 a = e[j].cross(unit);
      const btScalar len2 = a.length2();
      if (!(len2 > btScalar(1e-6) * len2e)) continue;  // edge along the box axis
      a /= std::sqrt(len2);
      const btScalar g = gapAlong(a, t);
      if (g > reach) return false;
      if (kind != kEdges ? better(g) : g > gap)
        gap = g, toward = t, kind = kEdges, which = k, whichEdge = j;
    }
  }

  btVector3 pts[12];
  btScalar depth[12];
  int n = 0;
  Polygon a, b;
  if (kind == kTriangleFace) {
    // The corners of the box face turned most against the normal, cut to
    // the triangle's prism, that lie within contact distance of its plane.
    int k = 0;
    for (int i = 1; i < 3; ++i)
      if (std::abs(toward[i]) > std::abs(toward[k])) k = i;
    const int i = (k + 1) % 3, j = (k + 2) % 3;
    btVector3 c(0, 0, 0);
    c[k] = toward[k] > 0 ? -h[k] : h[k];
    btVector3 di(0, 0, 0), dj(0, 0, 0);
    di[i] = h[i];
    dj[j] = h[j];
    a.n = 4;
    a.p[0] = c + di + dj;
    a.p[1] = c - di + dj;
    a.p[2] = c - di - dj;
    a.p[3] = c + di - dj;
    Polygon* in = &a;
    Polygon* cut = &b;
    for (int s = 0; s < 3; ++s) {
      const btVector3 outward = e[s].cross(nt);  // out of the triangle's side
      Clip(*in, outward, outward.dot(v[s]), *cut);
      std::swap(in, cut);
    }
    const btScalar base = toward.dot(v[0]) + triangleMargin;
    for (int p = 0; p < in->n; ++p) {
      const btScalar d = toward.dot(in->p[p]) - base;
      if (d > reach) continue;
      pts[n] = in->p[p] - toward * d;
      depth[n++] = d;
    }
  } else if (kind == kBoxFace) {
    // The corners of the triangle cut to the box face's sides that lie
    // within contact distance of the face.
    const int k = which, i = (k + 1) % 3, j = (k + 2) % 3;
    a.n = 3;
    for (int p = 0; p < 3; ++p) a.p[p] = v[p];
    btVector3 ui(0, 0, 0), uj(0, 0, 0);
    ui[i] = 1;
    uj[j] = 1;
    Clip(a, ui, h[i], b);
    Clip(b, -ui, h[i], a);
    Clip(a, uj, h[j], b);
    Clip(b, -uj, h[j], a);
    // The face meets the triangle with its outward normal -toward.
    const btVector3 face = -toward;
    for (int p = 0; p < a.n; ++p) {
      const btScalar d = face.dot(a.p[p]) - h[k] - triangleMargin;
      if (d > reach) continue;
      pts[n] = a.p[p] + toward * triangleMargin;
      depth[n++] = d;
    }
  } else {
    // The box edge along axis `which` nearest the triangle against the
    // triangle's edge.
    btVector3 mid(0, 0, 0);
    for (int i = 0; i < 3; ++i)
      if (i != which) mid[i] = toward[i] > 0 ? -h[i] : h[i];
    btVector3 along(0, 0, 0);
    along[which] = h[which];
    btVector3 onBox, onTri;
    SegmentsNearest(mid - along, mid + along, v[whichEdge], v[(whichEdge + 1) % 3], onBox, onTri);
    const btScalar d = toward.dot(onBox - onTri) - triangleMargin;
    if (d <= reach) {
      pts[n] = onTri + toward * triangleMargin;
      depth[n++] = d;
    }
  }
  n = Reduce(pts, depth, n, toward);
  out.normal = box.axes[0] * toward.x() + box.axes[1] * toward.y() + box.axes[2] * toward.z();
  for (int p = 0; p < n; ++p) {
    out.onTriangle[p] =
        box.centre + box.axes[0] * pts[p].x() + box.axes[1] * pts[p].y() + box.axes[2] * pts[p].z();
    out.depth[p] = depth[p];
  }
  out.count = n;
  return n > 0;
}

void InstallBoxTriangleContacts(btCollisionDispatcher& dispatcher) {
  // Stateless, so one serves every world.
  static BoxTriangleCreateFunc boxTriangle;
  dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, TRIANGLE_SHAPE_PROXYTYPE,
                                         &boxTriangle);
  dispatcher.registerCollisionCreateFunc(TRIANGLE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE,
                                         &boxTriangle);
}

}  // namespace engine::physics_detail
