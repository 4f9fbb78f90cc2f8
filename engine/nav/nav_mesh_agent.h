#pragma once
// An agent that follows paths on its scene's navigation mesh (NavMesh).
//
// The agent finds its polygon from its transform's world position whenever
// it is used: after a small move it slides along the surface from where it
// was (cheap), after a jump it searches round the point. So an object moved
// by someone else every frame (a car's navigator placed on its front axle)
// stays correct without Warp. Such an agent does not fight its mover: while
// its transform changes between two of its updates, it writes neither
// position nor rotation.
//
// The agent is "on the mesh" when a polygon lies within
// NavMesh::kOnMeshExtents of its position. SetDestination plans a path
// (findPath) and keeps it as a corridor of polygons; desiredVelocity points
// from the agent's point on the mesh to the first corner of the straightened
// path more than 0.1 m away, with length `speed` (less when braking for the
// end). Off the mesh, or without a path, it is zero.
//
// With updatePosition the agent also moves itself along the path each
// frame (velocity changes by at most `acceleration`), and with
// updateRotation it turns to face its motion at `angularSpeed`.
// radius, height and avoidancePriority are kept as data: the mesh is built
// for NavMeshBuildSettings' agent size, and agents do not avoid each other.
#include <memory>

#include "engine/math/vector.h"
#include "engine/nav/nav_mesh_types.h"
#include "engine/scene/behaviour.h"

namespace engine {

class NavMesh;

class NavMeshAgent final : public Behaviour {
  ENGINE_COMPONENT(NavMeshAgent)
 public:
  NavMeshAgent();
  // Copies the settings; the path and the place on the mesh are not copied.
  NavMeshAgent(const NavMeshAgent& other);
  ~NavMeshAgent() override;

  float radius = 0.5f;            // m (data)
  float height = 2.0f;            // m (data)
  int avoidancePriority = 50;     // 0 most important .. 99 (data)
  float speed = 3.5f;             // m/s along the path; the length of desiredVelocity
  float acceleration = 8.0f;      // m/s², change of velocity per second
  float angularSpeed = 120.0f;    // degrees/s, when updateRotation
  float stoppingDistance = 0.0f;  // m; desiredVelocity is zero this close to the end
  bool autoBraking = true;        // slow down to arrive at the end
  bool isStopped = false;         // keep the path but do not move
  bool updatePosition = true;     // move the transform along the path
  bool updateRotation = true;     // turn the transform to face its motion
  // The straightened path's corners are worked out again once the agent is
  // this far (m, horizontally) from where they last were, has reached
  // another polygon, or its path changed; in between the kept corners are
  // steered at from where it is now. 0: worked out at every move.
  float cornerRefreshDistance = 0.0f;

  // Plans a path to the point of the mesh nearest `target` (searched within
  // kDestinationExtents). False when the agent is not on the mesh, is
  // disabled, or the target has no mesh near it; the old path is then kept.
  bool SetDestination(const Vector3& target);
  // Forgets the path.
  void ResetPath();
  // Places the agent at `position` (the transform goes there) when the mesh
  // is there; keeps and replans the destination. False, and nothing moved,
  // when `position` is off the mesh.
  bool Warp(const Vector3& position);

  // Half extents (m) searched round a destination for the mesh.
  static constexpr Vector3 kDestinationExtents{10.0f, 10.0f, 10.0f};

  bool isOnNavMesh() const;
  // A path is kept (complete or partial), even while off the mesh.
  bool hasPath() const;
  NavMeshPathStatus pathStatus() const;
  // The end of the path on the mesh (where SetDestination's target landed).
  Vector3 destination() const;
  Vector3 desiredVelocity() const;
  // The agent's own simulated velocity (m/s).
  Vector3 velocity() const;
  // The corner desiredVelocity points to; the agent's position without a path.
  Vector3 steeringTarget() const;
  // The agent's point on the mesh (its position when off the mesh).
  Vector3 nextPosition() const;
  // Length of the rest of the path along its corners (m); 0 without a path.
  float remainingDistance() const;

  void Awake() override;
  void Update() override;
  void OnDisable() override;

  // Runtime state (polygon, corridor, velocity); defined in the source file.
  struct State;

 private:
  // Finds the polygon again if the transform or the mesh changed.
  void Sync() const;
  NavMesh* Mesh() const;
  NotCopied<std::unique_ptr<State>> state_;
};

}  // namespace engine
