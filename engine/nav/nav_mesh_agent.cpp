#include "engine/nav/nav_mesh_agent.h"

#include <DetourCommon.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/nav/detail/nav_mesh_runtime.h"
#include "engine/nav/nav_mesh.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"

namespace engine {

using nav_detail::FromFloats;
using nav_detail::NavMeshRuntime;
using nav_detail::ToFloats;

namespace {

constexpr int kMaxCorridor = 512;  // polygons kept ahead of the agent
constexpr int kMaxCorners = 8;     // corners looked at per query
constexpr int kFirstCorners = 2;   // corners looked at first
constexpr float kMinCornerDistance = 0.1f;
// Moves up to this far (m, horizontally) slide along the surface from the
// last polygon; longer ones search round the new point.
constexpr float kSurfaceMoveLimit = 4.0f;
constexpr float kOnPolygonTolerance = 0.01f;  // m

float DistanceXZ(const Vector3& a, const Vector3& b) {
  const float dx = a.x - b.x, dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}

}  // namespace

struct NavMeshAgent::State {
  dtPathCorridor corridor;
  std::vector<dtPolyRef> scratch;
  uint32_t version = 0;  // mesh build this state belongs to; 0 = none

  bool synced = false;  // syncedPosition holds the position last located
  Vector3 syncedPosition{0.0f};
  bool onMesh = false;
  Vector3 meshPosition{0.0f};

  // Destination: as asked, and where it landed on the current mesh.
  bool wantPath = false;
  Vector3 requested{0.0f};
  dtPolyRef goalRef = 0;
  Vector3 goal{0.0f};
  bool hasPath = false;    // the corridor holds a path to the goal
  bool truncated = false;  // the path stopped at kMaxCorridor polygons
  NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;

  // Derived from the corridor, recomputed when asked after a change.
  bool steeringValid = false;
  Vector3 steering{0.0f};
  Vector3 desired{0.0f};
  bool steeringIsEnd = false;
  float remaining = -1.0f;

  // The corners last worked out, for cornerRefreshDistance: the path they
  // belong to (pathEdits when made), the corridor's first polygon and the
  // agent's point then.
  uint64_t pathEdits = 0;  // counts changes of the path other than moves
  bool cornersKept = false;
  uint64_t cornersEdits = 0;
  dtPolyRef cornersFirst = 0;
  Vector3 cornersFrom{0.0f};
  int cornerCount = 0;
  float corners[kMaxCorners * 3] = {};
  unsigned char cornerFlags[kMaxCorners] = {};

  Vector3 velocity{0.0f};
  // Pose at the end of the agent's last update, to notice other movers.
  bool hasPose = false;
  Vector3 posePosition{0.0f};
  Quaternion poseRotation{1.0f, 0.0f, 0.0f, 0.0f};

  State() {
    corridor.init(kMaxCorridor);
    scratch.resize(kMaxCorridor);
  }
  void Dirty() {
    steeringValid = false;
    remaining = -1.0f;
  }
  // The corridor's path was replaced or cut (not just moved along).
  void PathEdited() {
    ++pathEdits;
    Dirty();
  }
  void DropPath() {
    PathEdited();
    hasPath = false;
    status = NavMeshPathStatus::PathInvalid;
    Dirty();
  }
};

namespace {

// Plans the corridor from the agent's polygon to its goal.
void Plan(NavMeshAgent::State& s, NavMeshRuntime& rt) {
  s.DropPath();
  if (!s.onMesh || !s.wantPath) return;
  if (!s.goalRef) {
    // The mesh was rebuilt: find the destination on the new one.
    if (!rt.FindNearest(s.requested, NavMeshAgent::kDestinationExtents, s.goalRef, s.goal)) {
      s.wantPath = false;
      return;
    }
  }
  float start[3], goal[3], target[3];
  ToFloats(s.meshPosition, start);
  ToFloats(s.goal, goal);
  int count = 0;
  const dtStatus status = rt.query().findPath(s.corridor.getFirstPoly(), s.goalRef, start, goal,
                                              &rt.filter(), s.scratch.data(), &count, kMaxCorridor);
  if (dtStatusFailed(status) || count == 0) return;
  const bool complete = s.scratch[static_cast<size_t>(count) - 1] == s.goalRef;
  ToFloats(s.goal, target);
  if (!complete)
    rt.query().closestPointOnPoly(s.scratch[static_cast<size_t>(count) - 1], goal, target, nullptr);
  s.corridor.setCorridor(target, s.scratch.data(), count);
  s.PathEdited();
  s.hasPath = true;
  s.truncated = !complete && count == kMaxCorridor;
  s.status = complete ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial;
}

// The corridor's first corners (Detour's straightened path, points on the
// agent's own spot dropped, nothing after an off-mesh link).
int FindCorners(NavMeshAgent::State& s, NavMeshRuntime& rt, float* verts, unsigned char* flags,
                dtPolyRef* refs, int most) {
  return s.corridor.findCorners(verts, flags, refs, most, &rt.query(), &rt.filter());
}

// Moves the corridor's start to `point` along the mesh.
bool MoveCorridor(NavMeshAgent::State& s, NavMeshRuntime& rt, const float* point) {
  return s.corridor.movePosition(point, &rt.query(), &rt.filter());
}

// Finds the agent's polygon for a new transform position.
void Locate(NavMeshAgent::State& s, NavMeshRuntime& rt, const Vector3& pos) {
  s.Dirty();
  if (s.onMesh && DistanceXZ(pos, s.meshPosition) <= kSurfaceMoveLimit) {
    float p[3];
    ToFloats(pos, p);
    if (MoveCorridor(s, rt, p)) {
      const Vector3 moved = FromFloats(s.corridor.getPos());
      if (DistanceXZ(moved, pos) <= kOnPolygonTolerance &&
          std::abs(moved.y - pos.y) <= NavMesh::kOnMeshExtents.y) {
        s.meshPosition = moved;
        // A path cut short at the corridor's length goes on once its end is near.
        if (s.truncated && s.corridor.getPathCount() <= 2) Plan(s, rt);
        return;
      }
    }
  }
  dtPolyRef ref = 0;
  Vector3 nearest;
  // Searched from the polygon it was on, if it was on one (off the mesh the
  // search mostly fails, and a hint would only cost its own test).
  const dtPolyRef hint = s.onMesh ? s.corridor.getFirstPoly() : 0;
  if (!rt.FindNearest(pos, NavMesh::kOnMeshExtents, ref, nearest, hint)) {
    s.onMesh = false;
    s.meshPosition = pos;
    return;
  }
  s.onMesh = true;
  s.meshPosition = nearest;
  float at[3];
  ToFloats(nearest, at);
  // Keep the corridor when the new polygon lies on it.
  const dtPolyRef* path = s.corridor.getPath();
  const int count = s.hasPath ? s.corridor.getPathCount() : 0;
  const int index = static_cast<int>(std::find(path, path + count, ref) - path);
  if (index < count) {
    float target[3];
    ToFloats(FromFloats(s.corridor.getTarget()), target);
    std::copy(path + index, path + count, s.scratch.begin());
    s.corridor.reset(ref, at);
    s.corridor.setCorridor(target, s.scratch.data(), count - index);
    s.PathEdited();
    return;
  }
  s.corridor.reset(ref, at);
  s.PathEdited();
  if (s.wantPath) Plan(s, rt);
}

}  // namespace

NavMeshAgent::NavMeshAgent() { *state_ = std::make_unique<State>(); }

NavMeshAgent::NavMeshAgent(const NavMeshAgent& other)
    : Behaviour(other),
      radius(other.radius),
      height(other.height),
      avoidancePriority(other.avoidancePriority),
      speed(other.speed),
      acceleration(other.acceleration),
      angularSpeed(other.angularSpeed),
      stoppingDistance(other.stoppingDistance),
      autoBraking(other.autoBraking),
      isStopped(other.isStopped),
      updatePosition(other.updatePosition),
      updateRotation(other.updateRotation),
      cornerRefreshDistance(other.cornerRefreshDistance) {
  *state_ = std::make_unique<State>();
}

NavMeshAgent::~NavMeshAgent() = default;

NavMesh* NavMeshAgent::Mesh() const {
  GameObject* owner = gameObject();
  return owner && owner->scene() ? owner->scene()->GetSystem<NavMesh>() : nullptr;
}

void NavMeshAgent::Awake() {
  // Make sure the scene has a navigation mesh, so it is built at scene start.
  Scene* scene = gameObject()->scene();
  if (scene && scene->kind() != Scene::Kind::Templates) NavMesh::Of(*scene);
}

void NavMeshAgent::Sync() const {
  State& s = **state_;
  NavMesh* nav = isActiveAndEnabled() ? Mesh() : nullptr;
  NavMeshRuntime* rt = nav ? nav->runtime() : nullptr;
  const uint32_t version = nav ? nav->version() : 0;
  if (s.version != version) {
    s.version = version;
    s.synced = false;
    s.onMesh = false;
    s.goalRef = 0;
    s.DropPath();
  }
  const Vector3 pos = transform()->position();
  // Still where it was last located (always a finite point): nothing to do.
  if (rt && s.synced && pos == s.syncedPosition) return;
  if (!rt || !Vec3::IsFinite(pos)) {
    s.synced = false;
    s.onMesh = false;
    s.meshPosition = pos;
    s.DropPath();
    return;
  }
  s.synced = true;
  s.syncedPosition = pos;
  Locate(s, *rt, pos);
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
  Sync();
  State& s = **state_;
  NavMesh* nav = Mesh();
  NavMeshRuntime* rt = nav ? nav->runtime() : nullptr;
  if (!rt || !s.onMesh || !isActiveAndEnabled() || !Vec3::IsFinite(target)) return false;
  dtPolyRef ref = 0;
  Vector3 goal;
  if (!rt->FindNearest(target, kDestinationExtents, ref, goal, s.goalRef)) return false;
  if (s.wantPath && s.hasPath && ref == s.goalRef && Vec3::Distance(goal, s.goal) < 1e-3f) {
    s.requested = target;
    return true;
  }
  s.wantPath = true;
  s.requested = target;
  s.goalRef = ref;
  s.goal = goal;
  s.Dirty();
  // A goal that moved a little slides the end of the corridor along.
  if (s.hasPath && s.status == NavMeshPathStatus::PathComplete &&
      Vec3::Distance(goal, FromFloats(s.corridor.getTarget())) < kSurfaceMoveLimit) {
    float g[3];
    ToFloats(goal, g);
    const bool slid = s.corridor.moveTargetPosition(g, &rt->query(), &rt->filter());
    s.PathEdited();
    if (slid && DistanceXZ(FromFloats(s.corridor.getTarget()), goal) <= kOnPolygonTolerance)
      return true;
  }
  Plan(s, *rt);
  return s.hasPath;
}

void NavMeshAgent::ResetPath() {
  State& s = **state_;
  s.wantPath = false;
  s.goalRef = 0;
  s.DropPath();
  if (s.onMesh) {
    float at[3];
    ToFloats(s.meshPosition, at);
    s.corridor.reset(s.corridor.getFirstPoly(), at);
    s.PathEdited();
  }
}

bool NavMeshAgent::Warp(const Vector3& position) {
  State& s = **state_;
  Sync();
  NavMesh* nav = Mesh();
  NavMeshRuntime* rt = nav ? nav->runtime() : nullptr;
  if (!rt || !isActiveAndEnabled() || !Vec3::IsFinite(position)) return false;
  dtPolyRef ref = 0;
  Vector3 nearest;
  if (!rt->FindNearest(position, NavMesh::kOnMeshExtents, ref, nearest)) return false;
  Transform* t = transform();
  t->SetPosition(position);
  s.synced = true;
  s.syncedPosition = t->position();
  s.onMesh = true;
  s.meshPosition = nearest;
  float at[3];
  ToFloats(nearest, at);
  s.corridor.reset(ref, at);
  s.PathEdited();
  s.velocity = Vector3(0.0f);
  s.hasPose = true;
  s.posePosition = s.syncedPosition;
  s.poseRotation = t->rotation();
  Plan(s, *rt);
  return true;
}

bool NavMeshAgent::isOnNavMesh() const {
  Sync();
  return (*state_)->onMesh;
}

bool NavMeshAgent::hasPath() const {
  Sync();
  return (*state_)->hasPath;
}

NavMeshPathStatus NavMeshAgent::pathStatus() const {
  Sync();
  return (*state_)->status;
}

Vector3 NavMeshAgent::destination() const {
  Sync();
  const State& s = **state_;
  return s.wantPath ? s.goal : s.meshPosition;
}

Vector3 NavMeshAgent::nextPosition() const {
  Sync();
  return (*state_)->meshPosition;
}

Vector3 NavMeshAgent::velocity() const { return (*state_)->velocity; }

Vector3 NavMeshAgent::desiredVelocity() const {
  steeringTarget();
  return (*state_)->desired;
}

Vector3 NavMeshAgent::steeringTarget() const {
  Sync();
  State& s = **state_;
  if (s.steeringValid) return s.steering;
  s.steeringValid = true;
  s.steering = s.meshPosition;
  s.desired = Vector3(0.0f);
  s.steeringIsEnd = false;
  NavMesh* nav = Mesh();
  NavMeshRuntime* rt = nav ? nav->runtime() : nullptr;
  if (!rt || !s.onMesh || !s.hasPath) return s.steering;

  float* corners = s.corners;
  unsigned char* flags = s.cornerFlags;
  dtPolyRef refs[kMaxCorners];
  int count = 0, pick = -1;
  const auto pickFrom = [&] {
    for (int i = 0; i < count && pick < 0; ++i)
      if (Vec3::Distance(FromFloats(&corners[i * 3]), s.meshPosition) > kMinCornerDistance)
        pick = i;
  };
  // Kept corners serve while the agent is near where they were worked out,
  // on the same first polygon of the same path, and one of them is still
  // ahead of it.
  if (cornerRefreshDistance > 0.0f && s.cornersKept && s.cornersEdits == s.pathEdits &&
      s.cornersFirst == s.corridor.getFirstPoly() &&
      DistanceXZ(s.cornersFrom, s.meshPosition) < cornerRefreshDistance) {
    count = s.cornerCount;
    pickFrom();
  }
  if (pick < 0) {
    // The first corners nearly always hold the one steered at; the rest of
    // the path is walked only when they do not (and do not end it).
    for (const int most : {kFirstCorners, kMaxCorners}) {
      count = FindCorners(s, *rt, corners, flags, refs, most);
      pickFrom();
      if (pick >= 0 || (count > 0 && (flags[count - 1] & DT_STRAIGHTPATH_END))) break;
    }
    s.cornersKept = true;
    s.cornersEdits = s.pathEdits;
    s.cornersFirst = s.corridor.getFirstPoly();
    s.cornersFrom = s.meshPosition;
    s.cornerCount = count;
  }
  if (pick < 0) {
    // At the end of the path.
    s.steering =
        count > 0 ? FromFloats(&corners[(count - 1) * 3]) : FromFloats(s.corridor.getTarget());
    s.steeringIsEnd = true;
    return s.steering;
  }
  s.steering = FromFloats(&corners[pick * 3]);
  s.steeringIsEnd = (flags[pick] & DT_STRAIGHTPATH_END) != 0;
  const float distance = Vec3::Distance(s.steering, s.meshPosition);
  float length = std::max(speed, 0.0f);
  if (s.steeringIsEnd) {
    const float left = distance - std::max(stoppingDistance, 0.0f);
    if (left <= 0.0f) return s.steering;
    if (autoBraking)
      length = std::min(length, std::sqrt(2.0f * std::max(acceleration, 0.0f) * left));
  }
  s.desired = (s.steering - s.meshPosition) / distance * length;
  return s.steering;
}

float NavMeshAgent::remainingDistance() const {
  Sync();
  State& s = **state_;
  if (!s.hasPath) return 0.0f;
  if (s.remaining >= 0.0f) return s.remaining;
  NavMesh* nav = Mesh();
  NavMeshRuntime* rt = nav ? nav->runtime() : nullptr;
  if (!rt) return 0.0f;
  const int polys = s.corridor.getPathCount();
  std::vector<float> corners(static_cast<size_t>(polys + 2) * 3);
  int count = 0;
  if (dtStatusFailed(rt->query().findStraightPath(s.corridor.getPos(), s.corridor.getTarget(),
                                                  s.corridor.getPath(), polys, corners.data(),
                                                  nullptr, nullptr, &count, polys + 2)))
    return 0.0f;
  float total = 0.0f;
  Vector3 from = s.meshPosition;
  for (int i = 0; i < count; ++i) {
    const Vector3 corner = FromFloats(&corners[static_cast<size_t>(i) * 3]);
    total += Vec3::Distance(from, corner);
    from = corner;
  }
  s.remaining = total;
  return total;
}

void NavMeshAgent::Update() {
  State& s = **state_;
  Sync();
  Transform* t = transform();
  const float dt = Time::deltaTime;
  // Someone else moved the transform since the agent's last update (a parent
  // or a driver placing it): leave the pose to them this frame.
  const bool movedByOthers =
      s.hasPose && (t->position() != s.posePosition || t->rotation() != s.poseRotation);
  if (!s.onMesh) {
    s.velocity = Vector3(0.0f);
  } else if (dt > 0.0f) {
    steeringTarget();
    const Vector3 wanted = isStopped ? Vector3(0.0f) : s.desired;
    s.velocity = Vec3::MoveTowards(s.velocity, wanted, std::max(acceleration, 0.0f) * dt);
    if (updatePosition && !movedByOthers && Vec3::SqrMagnitude(s.velocity) > 0.0f) {
      Vector3 step = s.velocity * dt;
      if (s.steeringIsEnd)
        step = Vec3::ClampMagnitude(step, Vec3::Distance(s.steering, s.meshPosition));
      float next[3];
      ToFloats(s.meshPosition + step, next);
      NavMesh* nav = Mesh();
      NavMeshRuntime* rt = nav ? nav->runtime() : nullptr;
      if (rt && s.corridor.movePosition(next, &rt->query(), &rt->filter())) {
        s.meshPosition = FromFloats(s.corridor.getPos());
        t->SetPosition(s.meshPosition);
        s.syncedPosition = t->position();
        s.Dirty();
      }
    }
    const Vector3 flat(s.velocity.x, 0.0f, s.velocity.z);
    if (updateRotation && !movedByOthers && Vec3::Magnitude(flat) > 1e-3f) {
      const Quaternion facing = Quat::LookRotation(flat);
      t->SetRotation(Quat::RotateTowards(t->rotation(), facing, std::max(angularSpeed, 0.0f) * dt));
    }
  }
  s.hasPose = true;
  s.posePosition = t->position();
  s.poseRotation = t->rotation();
}

void NavMeshAgent::OnDisable() {
  State& s = **state_;
  s.wantPath = false;
  s.goalRef = 0;
  s.DropPath();
  s.onMesh = false;
  s.synced = false;
  s.velocity = Vector3(0.0f);
  s.hasPose = false;
}

}  // namespace engine
