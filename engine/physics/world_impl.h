#pragma once
// Inside of the physics world (private to the physics module): the Bullet
// objects and the records that tie them to the scene's components.
#include <BulletCollision/BroadphaseCollision/btAxisSweep3.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/layer_matrix.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/ray_index.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"

namespace engine::physics_detail {

struct BodyRecord;
struct ColliderRecord;
struct WorldImpl;

// What every Bullet collision object points back to (its user pointer).
struct ObjectInfo {
  BodyRecord* body = nullptr;          // the body it moves with, if any
  ColliderRecord* collider = nullptr;  // single-collider objects; null for a body's compound
  layer_matrix::LayerSet layers;
  bool trigger = false;
  bool dynamic = false;  // a non-kinematic body's compound
};

inline ObjectInfo* InfoOf(const btCollisionObject* o) {
  return o ? static_cast<ObjectInfo*>(o->getUserPointer()) : nullptr;
}
// The collider a shape was made for (compound children and standalone
// shapes carry it as their user pointer).
inline ColliderRecord* ColliderOfShape(const btCollisionShape* s) {
  return s ? static_cast<ColliderRecord*>(s->getUserPointer()) : nullptr;
}
// The collider behind part `childIndex` of an object (-1 or a triangle
// index for single-collider objects).
ColliderRecord* ColliderOfPart(const btCollisionObject* o, int childIndex);

enum class ShapeKind { Box, Sphere, Capsule, Mesh };

// What a collider's shape was built from; a difference means a rebuild.
struct ShapeParams {
  ShapeKind kind = ShapeKind::Box;
  Vector3 center{0.0f};
  Vector3 size{1.0f};
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;
  const Mesh* mesh = nullptr;
  float sectionSize = 0.0f;
  bool operator==(const ShapeParams&) const = default;
};

// Triangle data of one static mesh section, owned with its shape.
struct MeshSection {
  std::vector<float> vertices;  // xyz, scaled to the collider's object
  std::vector<int> indices;
  std::unique_ptr<btTriangleIndexVertexArray> array;
  std::unique_ptr<btBvhTriangleMeshShape> shape;
  std::unique_ptr<btTriangleInfoMap> edges;  // smooths contacts over inner edges
  std::unique_ptr<btCollisionObject> object;
  ObjectInfo info;
};

struct ColliderRecord {
  WorldImpl* world = nullptr;
  Collider* collider = nullptr;    // the owner, valid while registered
  Transform* transform = nullptr;  // its object's, lives as long as it
  GameObject* owner = nullptr;     // its object (for the layer), lives as long as it
  Ref<Collider> ref;
  Ref<MeshFilter> filter;  // where a MeshCollider without a mesh found one
  uint32_t id = 0;         // unique in the world, for contact pairs
  // Taken in from the component at the last sync.
  ShapeParams params;
  Vector3 scale{1.0f};
  int layer = 0;
  bool trigger = false;
  const PhysicMaterial* material = nullptr;
  PhysicMaterialPtr materialHold;  // keeps `material` alive
  // Where it lives: a solid collider under a body is a child of the body's
  // compound; otherwise it has its own object(s).
  BodyRecord* body = nullptr;               // nearest enabled body up the parents
  std::unique_ptr<btCollisionShape> shape;  // child or standalone shape
  std::vector<std::unique_ptr<btCollisionShape>> ownedShapes;  // helpers of `shape`
  std::unique_ptr<btCollisionObject> object;                   // standalone (static or trigger)
  ObjectInfo info;
  std::vector<std::unique_ptr<MeshSection>> sections;  // static meshes
  int childIndex = -1;
  // Pose relative to the body's root (unscaled, root rotation frame).
  Vector3 localPosition{0.0f};
  Quaternion localRotation{1.0f, 0.0f, 0.0f, 0.0f};
  float volume = 0.0f;  // for the automatic centre of mass
  bool built = false;

  bool staticDefault() const { return !body && !trigger && layer == Layers::Default; }
  bool IsChild() const { return body && !trigger; }
};

struct WheelRecord {
  WorldImpl* world = nullptr;
  WheelCollider* wheel = nullptr;
  Transform* transform = nullptr;
  BodyRecord* body = nullptr;
  float omega = 0.0f;       // rad/s
  float spinAngle = 0.0f;   // rad, visual
  float extension = -1.0f;  // m below the suspension top; < 0 before the first step
  float lastCompression = 0.0f;
  bool grounded = false;
  bool wasGrounded = false;
  float sprungMass = 0.0f;
  float appliedSteer = 0.0f;  // degrees, as used in the last step
  WheelHit hit;               // collider left null: see groundRef
  Ref<Collider> groundRef;
  // The wheel object's place on its body (root frame, unscaled), taken
  // from the transforms when attached or moved.
  btVector3 localTop{0, 0, 0};
  btMatrix3x3 localBasis = btMatrix3x3::getIdentity();
  Vector3 poseCenter{0.0f};
};

struct BodyRecord {
  WorldImpl* world = nullptr;
  Rigidbody* rb = nullptr;
  Transform* transform = nullptr;
  Ref<Rigidbody> ref;
  uint32_t id = 0;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btEmptyShape> empty;
  ObjectInfo info;
  std::vector<ColliderRecord*> children;  // solid colliders, compound order
  std::vector<ColliderRecord*> triggers;  // triggers moving with the body
  std::vector<WheelRecord*> wheels;
  bool inWorld = false;
  bool shapeDirty = true;
  bool layersDirty = true;
  // Centre of mass offset from the root origin, root rotation frame, metres.
  Vector3 comOffset{0.0f};
  Vector3 rootScale{1.0f};
  Vector3 unitInertia{0.1f};  // inertia per kg
  // Settings as applied.
  float mass = -1.0f;
  float drag = -1.0f;
  float angularDrag = -1.0f;
  float dampingDt = -1.0f;
  bool useGravity = true;
  bool kinematic = false;
  btVector3 gravityApplied{0, 0, 0};
  // Acceleration-mode inputs, applied as velocity at the next step.
  Vector3 pendingAcceleration{0.0f};
  Vector3 pendingAngularAcceleration{0.0f};
  Vector3 preStepVelocity{0.0f};
  int depth = 0;  // hierarchy depth of the root, for write-back order

  btTransform RootPose() const;  // pose of the root object from the body
  void SetRootPose(const Vector3& p, const Quaternion& q, bool teleport);
};

// Friend helper: the physics module reaches the components' private parts
// through here.
struct Access {
  static ColliderRecord*& Record(Collider& c) { return *c.record_; }
  static BodyRecord*& Record(Rigidbody& r) { return *r.record_; }
  static WheelRecord*& Record(WheelCollider& w) { return *w.record_; }
  static ColliderRecord* Record(const Collider& c) { return *c.record_; }
  static BodyRecord* Record(const Rigidbody& r) { return *r.record_; }
  static WheelRecord* Record(const WheelCollider& w) { return *w.record_; }
  static Vector3& PendingVelocity(Rigidbody& r) { return *r.pendingVelocity_; }
  static Vector3& PendingAngularVelocity(Rigidbody& r) { return *r.pendingAngularVelocity_; }
  static bool CustomCom(const Rigidbody& r) { return r.customCenterOfMass_; }
  static Vector3 Com(const Rigidbody& r) { return r.centerOfMass_; }
};

// The dynamics world with the maximum angular velocity applied just before
// the bodies move.
class GameDynamicsWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

 protected:
  void integrateTransforms(btScalar timeStep) override;
  // Swept contacts only for bodies with a swept-contact threshold; without
  // any, only the bodies' hit fractions are reset (Bullet would work out
  // every body's next pose just to compare its motion with no threshold).
  void createPredictiveContacts(btScalar timeStep) override;
};

// Pairs the broadphase keeps: layers that touch, not two static parts, not
// two parts of one body.
struct PairFilter final : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

// Collects touching pairs each step and turns them into enter, stay and
// exit callbacks.
class ContactTracker {
 public:
  void Collect(WorldImpl& world);
  // A collider left the world: its partners get an exit at the next
  // delivery.
  void Forget(const ColliderRecord& gone);
  void Deliver();
  void Clear();

 private:
  enum class Kind { TriggerEnter, TriggerExit, CollisionEnter, CollisionStay, CollisionExit };
  struct Event {
    Kind kind;
    Ref<Collider> self;
    Ref<Collider> other;
    Vector3 relativeVelocity{0.0f};
    Vector3 impulse{0.0f};
    std::vector<ContactPoint> contacts;
  };
  struct Pair {
    Ref<Collider> a, b;
    uint32_t idA = 0, idB = 0;
    bool trigger = false;
    uint64_t seen = 0;
  };
  // What two colliders touch with in one step. Kept from step to step (only
  // the entries of the current step count), so a lasting touch reuses its
  // entry and its points' storage.
  struct Touch {
    ColliderRecord* a = nullptr;
    ColliderRecord* b = nullptr;
    uint64_t step = 0;  // the step it was last seen in
    bool trigger = false;
    Vector3 impulse{0.0f};             // on a, from b
    std::vector<ContactPoint> points;  // as seen by a
  };
  void Emit(Kind kind, const Ref<Collider>& self, const Ref<Collider>& other, const Touch* touch,
            bool selfIsA);
  std::unordered_map<uint64_t, Pair> pairs_;
  std::unordered_map<uint64_t, Touch> touching_;
  std::vector<Event> events_;
  std::vector<Event> delivering_;
  uint64_t step_ = 0;
};

struct WorldImpl {
  explicit WorldImpl(Scene& scene);
  ~WorldImpl();

  Scene& scene;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher;
  // Bullet's sweep-and-prune broadphase: a race world is a few hundred
  // still objects and a few moving ones, and a moving box passes few
  // others' ends in a step. Its room is fixed (see Admit); boxes beyond
  // the bounds are held at them (they still meet what they should).
  static constexpr int kMaxObjects = 4095;
  bt32BitAxisSweep3 broadphase{btVector3(-50000, -10000, -50000), btVector3(50000, 10000, 50000),
                               kMaxObjects + 1, nullptr, /*disableRaycastAccelerator=*/true};
  btSequentialImpulseConstraintSolver solver;
  GameDynamicsWorld world;
  PairFilter filter;
  ContactTracker contacts;

  std::vector<std::unique_ptr<BodyRecord>> bodies;
  std::vector<std::unique_ptr<ColliderRecord>> colliders;
  std::vector<std::unique_ptr<WheelRecord>> wheels;
  bool attachmentDirty = true;
  bool structureDirty = true;
  bool bodyOrderDirty = true;
  uint64_t matrixVersion = 0;
  Vector3 gravity{0.0f};
  uint32_t nextId = 1;
  uint64_t steps = 0;
  float lastDt = 0.02f;
  std::vector<const btCollisionObject*> scratchCandidates;
  std::vector<const btCollisionObject*> fanBodies;  // RaycastFan: the bodies its rays may meet
  std::vector<Transform*> movedTransforms;          // Sync: the collider transforms it takes in
  RayIndex rayIndex;                                // what world ray casts walk

  // Puts an object into the Bullet world, unless the broadphase is full:
  // then it is left out (it collides with nothing and no query finds it)
  // and a warning says so, once per world.
  bool Admit(btCollisionObject* o, int group, int mask);
  bool Admit(btRigidBody* body, int group, int mask);
  bool fullWarned = false;

  // Registration (from the components' OnEnable / OnDisable).
  void AddBody(Rigidbody& rb);
  void RemoveBody(Rigidbody& rb);
  void AddCollider(Collider& c);
  void RemoveCollider(Collider& c);
  void AddWheel(WheelCollider& w);
  void RemoveWheel(WheelCollider& w);

  // The step.
  void Step(float dt);
  void Sync(float dt);   // scene -> world
  void SyncStructure();  // what queries need: attachment and shapes
  void WriteBack();      // world -> scene

  // Bodies (world_bodies.cpp).
  void CreateBody(BodyRecord& b);
  void RebuildBody(BodyRecord& b);
  void ApplyBodySettings(BodyRecord& b, float dt);
  void ShiftCenterOfMass(BodyRecord& b, const Vector3& newOffset);
  void AddToWorld(BodyRecord& b);
  void RemoveFromWorld(BodyRecord& b);
  void RefreshBodyLayers(BodyRecord& b);

  // Colliders (collider_shapes.cpp).
  void BuildCollider(ColliderRecord& c);
  void DestroyColliderObjects(ColliderRecord& c);
  void PlaceStandalone(ColliderRecord& c);
  void RefreshColliderLayers(ColliderRecord& c);
  BodyRecord* FindBodyFor(const Component& c) const;
  void Attach(ColliderRecord& c, BodyRecord* body);
  void Attach(WheelRecord& w, BodyRecord* body);

  // Wheels (wheel_ground.cpp, wheel_solver.cpp).
  void UpdateWheels(BodyRecord& b, float dt);
  void RefreshWheelPose(WheelRecord& w);
};

// Sets Bullet's global hooks (compound child filter, contact materials).
void InstallCallbacks();

// Reads the settings of a collider component.
ShapeParams ParamsOf(const Collider& c);
// Whether a mesh collider still has the mesh and section size its shape
// was built from.
bool SameMesh(const ColliderRecord& c);
// Whether the component still has the settings its shape was built from
// (without a type test: the record knows the kind). Sync asks this of
// every collider every step.
inline bool SameShape(const ColliderRecord& c) {
  const Collider& comp = *c.collider;
  const ShapeParams& p = c.params;
  switch (p.kind) {
    case ShapeKind::Box: {
      const auto& b = static_cast<const BoxCollider&>(comp);
      return b.center == p.center && b.size == p.size;
    }
    case ShapeKind::Sphere: {
      const auto& s = static_cast<const SphereCollider&>(comp);
      return s.center == p.center && s.radius == p.radius;
    }
    case ShapeKind::Capsule: {
      const auto& k = static_cast<const CapsuleCollider&>(comp);
      return k.center == p.center && k.radius == p.radius && k.height == p.height &&
             k.direction == p.direction;
    }
    case ShapeKind::Mesh:
      return SameMesh(c);
  }
  return false;
}

}  // namespace engine::physics_detail
