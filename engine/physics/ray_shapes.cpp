#include "engine/physics/ray_shapes.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/world_impl.h"

namespace engine::physics_detail {
namespace {

// Ray (unit direction, `length` long) against a box centred at the origin:
// the entry distance and the face normal. A ray starting inside, or
// missing, gives false.
bool Slab(const btVector3& from, const btVector3& dir, float length, const btVector3& half,
          float& distance, btVector3& normal) {
  float enter = 0.0f, leave = length;
  int axis = -1;
  float sign = 0.0f;
  for (int k = 0; k < 3; ++k) {
    if (std::abs(dir[k]) < 1e-12f) {
      if (from[k] < -half[k] || from[k] > half[k]) return false;
      continue;
    }
    const float inv = 1.0f / dir[k];
    float t0 = (-half[k] - from[k]) * inv, t1 = (half[k] - from[k]) * inv;
    float s = -1.0f;
    if (t0 > t1) std::swap(t0, t1), s = 1.0f;
    if (t0 > enter) enter = t0, axis = k, sign = s;
    leave = std::min(leave, t1);
    if (enter > leave) return false;
  }
  if (axis < 0) return false;
  normal.setValue(0, 0, 0);
  normal[axis] = sign;
  distance = enter;
  return true;
}

// Whether the segment from..to (in the box's frame) meets the box of
// half size `half` about `centre`, starting inside included.
bool SegmentMeetsBox(const btVector3& from, const btVector3& to, const btVector3& centre,
                     const btVector3& half) {
  float enter = 0.0f, leave = 1.0f;
  for (int k = 0; k < 3; ++k) {
    const float lo = centre[k] - half[k] - from[k], hi = centre[k] + half[k] - from[k];
    const float d = to[k] - from[k];
    if (std::abs(d) < 1e-12f) {
      if (lo > 0.0f || hi < 0.0f) return false;
      continue;
    }
    float t0 = lo / d, t1 = hi / d;
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    if (enter > leave) return false;
  }
  return true;
}

// A box's frame as rays from one point see it: the turn into the frame and
// the point in it.
struct BoxFrame {
  btMatrix3x3 inv;
  btVector3 from;
};

BoxFrame FrameOf(const btVector3& from, const btTransform& pose) {
  BoxFrame f;
  f.inv = pose.getBasis().transpose();
  f.from = f.inv * (from - pose.getOrigin());
  return f;
}

// Reports a box hit of `part` (the child index, or -1) to the callback: a ray
// along `unit` (world space), `length` long, from the frame's point.
void BoxRayIn(const BoxFrame& frame, const btVector3& unit, float length,
              const btCollisionObject* object, const btBoxShape& box, const btTransform& pose,
              int part, btCollisionWorld::RayResultCallback& callback) {
  const btVector3 dir = frame.inv * unit;
  float distance;
  btVector3 normal;
  if (!Slab(frame.from, dir, length, box.getHalfExtentsWithMargin(), distance, normal)) return;
  const float fraction = distance / length;
  if (fraction >= callback.m_closestHitFraction) return;
  btCollisionWorld::LocalShapeInfo info;
  info.m_shapePart = -1;
  info.m_triangleIndex = part;
  const btVector3 worldNormal = pose.getBasis() * normal;
  btCollisionWorld::LocalRayResult result(object, part >= 0 ? &info : nullptr, worldNormal,
                                          fraction);
  callback.addSingleResult(result, true);
}

// A ray's direction and length as BoxRay takes them; false for a ray of no
// length.
bool UnitAndLength(const btVector3& from, const btVector3& to, btVector3& unit, float& length) {
  const btVector3 delta = to - from;
  length = delta.length();
  if (length <= 0.0f) return false;
  unit = delta / length;
  return true;
}

void BoxRay(const btVector3& from, const btVector3& to, const btCollisionObject* object,
            const btBoxShape& box, const btTransform& pose, int part,
            btCollisionWorld::RayResultCallback& callback) {
  btVector3 unit;
  float length;
  if (!UnitAndLength(from, to, unit, length)) return;
  BoxRayIn(FrameOf(from, pose), unit, length, object, box, pose, part, callback);
}

// Passes a child's hits on with its index, as Bullet does for compounds.
struct ChildHits final : btCollisionWorld::RayResultCallback {
  btCollisionWorld::RayResultCallback* outer;
  int index;
  ChildHits(btCollisionWorld::RayResultCallback* o, int i) : outer(o), index(i) {
    m_closestHitFraction = o->m_closestHitFraction;
    m_flags = o->m_flags;
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    btCollisionWorld::LocalShapeInfo info;
    info.m_shapePart = -1;
    info.m_triangleIndex = index;
    if (!r.m_localShapeInfo) r.m_localShapeInfo = &info;
    const btScalar f = outer->addSingleResult(r, normalInWorldSpace);
    m_closestHitFraction = outer->m_closestHitFraction;
    return f;
  }
};

// A compound against the ray. The box around all parts (their margins
// included) comes first: a ray that misses it, as most rays near a turned
// car do, misses every part.
void CompoundRay(const btVector3& from, const btVector3& to, const btCollisionObject* object,
                 btCollisionWorld::RayResultCallback& callback) {
  const auto* compound = static_cast<const btCompoundShape*>(object->getCollisionShape());
  const btTransform& pose = object->getWorldTransform();
  btVector3 lo, hi;
  compound->getAabb(btTransform::getIdentity(), lo, hi);
  const btTransform toLocal = pose.inverse();
  const btVector3 slack(1e-3f, 1e-3f, 1e-3f);
  const btVector3 localFrom = toLocal * from, localTo = toLocal * to;
  const btVector3 centre = (lo + hi) * 0.5f, half = (hi - lo) * 0.5f + slack;
  if (!SegmentMeetsBox(localFrom, localTo, centre, half)) return;
  btVector3 unit;
  float length;
  const bool boxRay = UnitAndLength(from, to, unit, length);  // of some length, for box parts
  // A box part's own box in the body's frame, grown well past the rounding
  // between that frame and the part's: a ray that misses it misses the part.
  const btVector3 partSlack(1e-2f, 1e-2f, 1e-2f);
  for (int c = 0; c < compound->getNumChildShapes(); ++c) {
    const btCollisionShape* child = compound->getChildShape(c);
    if (child->getShapeType() == BOX_SHAPE_PROXYTYPE) {
      if (!boxRay) continue;
      btVector3 partLo, partHi;
      child->getAabb(compound->getChildTransform(c), partLo, partHi);
      const btVector3 partCentre = (partLo + partHi) * 0.5f;
      const btVector3 partHalf = (partHi - partLo) * 0.5f + partSlack;
      if (!SegmentMeetsBox(localFrom, localTo, partCentre, partHalf)) continue;
      const btTransform childPose = pose * compound->getChildTransform(c);
      const auto& box = *static_cast<const btBoxShape*>(child);
      BoxRayIn(FrameOf(from, childPose), unit, length, object, box, childPose, c, callback);
      continue;
    }
    const btTransform childPose = pose * compound->getChildTransform(c);
    ChildHits hits(&callback, c);
    btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                    btTransform(btQuaternion::getIdentity(), to),
                                    const_cast<btCollisionObject*>(object), child, childPose, hits);
  }
}

}  // namespace

void RayTestObject(const btVector3& from, const btVector3& to, const btCollisionObject* object,
                   btCollisionWorld::RayResultCallback& callback) {
  const btCollisionShape* shape = object->getCollisionShape();
  const btTransform& pose = object->getWorldTransform();
  switch (shape->getShapeType()) {
    case BOX_SHAPE_PROXYTYPE:
      BoxRay(from, to, object, *static_cast<const btBoxShape*>(shape), pose, -1, callback);
      return;
    case COMPOUND_SHAPE_PROXYTYPE:
      CompoundRay(from, to, object, callback);
      return;
    default:
      btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                      btTransform(btQuaternion::getIdentity(), to),
                                      const_cast<btCollisionObject*>(object), shape, pose,
                                      callback);
  }
}

}  // namespace engine::physics_detail
