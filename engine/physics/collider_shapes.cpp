// Bullet shapes and objects for the collider components: primitive shapes,
// static meshes split into sections, dynamic meshes as convex hulls, and
// where each collider lives (a body's compound, or an object of its own).
#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/log.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/world_impl.h"
#include "engine/scene/mesh.h"

namespace engine::physics_detail {
namespace {

// Smallest full box side and smallest radius in metres. A collider with a zero size or scale still
// gets a shape with a positive volume: a box of size (2, 0, 4) becomes 2 x 0.001 x 4.
constexpr float kMinExtent = 1e-3f;
// Meshes below this many triangles stay in one section.
constexpr size_t kMinSectionTriangles = 256;

// A mirrored object has negative scale factors. Primitive sizes use their magnitudes, while
// centres and mesh vertices keep the sign.
Vector3 AbsScale(const Vector3& s) { return glm::abs(s); }

// The collider's own mesh wins over the MeshFilter's. The result is a borrowed pointer and may be
// null.
const Mesh* MeshOf(const MeshCollider& m) {
  if (m.mesh) return m.mesh.get();
  if (const MeshFilter* f = m.GetComponent<MeshFilter>()) return f->mesh.get();
  return nullptr;
}

// The collider's shape centre in its object's space, before rotation.
Vector3 ScaledCenter(const ColliderRecord& c) { return c.params.center * c.scale; }

// `height` includes both round caps, but Bullet takes only the length between the cap centres.
// Radius 0.5 and height 2 give 1; a height below two radii gives 0, which is a sphere.
std::unique_ptr<btCollisionShape> MakeCapsule(float radius, float height, int direction) {
  const float cylinder = std::max(0.0f, height - 2.0f * radius);
  switch (direction) {
    case 0:
      return std::make_unique<btCapsuleShapeX>(radius, cylinder);
    case 2:
      return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
    default:
      return std::make_unique<btCapsuleShape>(radius, cylinder);
  }
}

// Spreads the triangles of a static mesh over square cells of `cell` metres
// (by centroid, in the collider's space) so each section has a small tree.
void BuildSections(ColliderRecord& c, const Mesh& mesh) {
  const size_t triCount = mesh.indices.size() / 3;
  const size_t vertCount = mesh.vertices.size();
  // A cell of 0 leaves every triangle on the key {0, 0}, so small meshes and a sectionSize of 0
  // both end up as one section.
  const float cell = triCount >= kMinSectionTriangles ? c.params.sectionSize : 0.0f;
  std::map<std::pair<int, int>, std::vector<uint32_t>> cells;
  bool badIndex = false;
  for (size_t t = 0; t < triCount; ++t) {
    const uint32_t i0 = mesh.indices[3 * t], i1 = mesh.indices[3 * t + 1],
                   i2 = mesh.indices[3 * t + 2];
    // This must come before the vertices are read. One bad triangle is left out and the rest of
    // the mesh is still built.
    if (i0 >= vertCount || i1 >= vertCount || i2 >= vertCount) {
      badIndex = true;
      continue;
    }
    const Vector3 a = mesh.vertices[i0] * c.scale, b = mesh.vertices[i1] * c.scale,
                  d = mesh.vertices[i2] * c.scale;
    // A NaN or infinite corner would also spoil the cast of the cell number to int below.
    if (!Vec3::IsFinite(a) || !Vec3::IsFinite(b) || !Vec3::IsFinite(d)) continue;
    if (glm::length(glm::cross(b - a, d - a)) < 1e-10f) continue;  // no area
    std::pair<int, int> key{0, 0};
    if (cell > 0.0f) {
      const Vector3 centroid = (a + b + d) / 3.0f;
      // A triangle goes whole into the one cell that holds its centroid, so none is doubled,
      // though it may reach past the cell's border. floor keeps the cells even across zero: with
      // 256 m cells, x = -10 falls in cell -1 and x = 300 in cell 1, where a plain cast would put
      // -10 in cell 0.
      key = {static_cast<int>(std::floor(centroid.x / cell)),
             static_cast<int>(std::floor(centroid.z / cell))};
    }
    cells[key].push_back(static_cast<uint32_t>(t));
  }
  if (badIndex)
    Log::Warning("MeshCollider on '" + c.collider->name() +
                 "': triangles with indices past the vertex list were skipped");
  for (auto& [key, tris] : cells) {
    auto section = std::make_unique<MeshSection>();
    // Maps a mesh vertex to its place in this section, so shared corners are stored once.
    // Triangles (7, 9, 4) and (9, 4, 2) become (0, 1, 2) and (1, 2, 3).
    std::unordered_map<uint32_t, int> remap;
    for (uint32_t t : tris) {
      for (int k = 0; k < 3; ++k) {
        const uint32_t v = mesh.indices[3 * t + static_cast<size_t>(k)];
        auto [it, fresh] = remap.emplace(v, static_cast<int>(remap.size()));
        if (fresh) {
          const Vector3 p = mesh.vertices[v] * c.scale;
          section->vertices.insert(section->vertices.end(), {p.x, p.y, p.z});
        }
        section->indices.push_back(it->second);
      }
    }
    // Bullet keeps pointers into these two vectors instead of copying them. They must be complete
    // by now, must not grow later, and must live as long as the shape.
    section->array = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(tris.size()), section->indices.data(), 3 * static_cast<int>(sizeof(int)),
        static_cast<int>(section->vertices.size() / 3), section->vertices.data(),
        3 * static_cast<int>(sizeof(float)));
    section->shape = std::make_unique<btBvhTriangleMeshShape>(section->array.get(), true, true);
    section->edges = std::make_unique<btTriangleInfoMap>();
    // Works out which edges are shared by walking the shape's tree, so the shape has to be
    // complete first. The shape then refers to `edges`, which the section therefore owns too.
    btGenerateInternalEdgeInfo(section->shape.get(), section->edges.get());
    section->shape->setUserPointer(&c);
    section->shape->setUserIndex(static_cast<int>(c.sections.size()));
    section->info.collider = &c;
    section->object = std::make_unique<btCollisionObject>();
    section->object->setCollisionShape(section->shape.get());
    // The section lives on the heap, so this address stays valid when its unique_ptr moves into
    // the list.
    section->object->setUserPointer(&section->info);
    c.sections.push_back(std::move(section));
  }
}

// Makes a single shape and records its volume in `c`. The shape is centred on its own origin; the
// collider's centre is not applied here. Null means there is nothing to collide with.
std::unique_ptr<btCollisionShape> MakeShape(ColliderRecord& c, bool onBody) {
  const Vector3 s = AbsScale(c.scale);
  const ShapeParams& p = c.params;
  switch (p.kind) {
    case ShapeKind::Box: {
      const Vector3 full = glm::max(glm::abs(p.size) * s, Vector3(kMinExtent));
      c.volume = full.x * full.y * full.z;
      return std::make_unique<btBoxShape>(bt::ToBt(full * 0.5f));
    }
    case ShapeKind::Sphere: {
      // A sphere cannot be stretched, so the largest scale factor counts: radius 0.5 under scale
      // (1, 2, 1) gives 1.
      const float r = std::max(std::abs(p.radius) * std::max({s.x, s.y, s.z}), kMinExtent);
      c.volume = 4.18879f * r * r * r;
      return std::make_unique<btSphereShape>(r);
    }
    case ShapeKind::Capsule: {
      const int axis = std::clamp(p.direction, 0, 2);
      const float along = s[axis];
      // The thicker of the two cross directions sets the radius. With scale (1, 3, 2) along Y, the
      // height is scaled by 3 and the radius by 2.
      const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
      const float r = std::max(std::abs(p.radius) * across, kMinExtent);
      // Never shorter than its two caps, so the cylinder term in the volume cannot go negative.
      const float h = std::max(std::abs(p.height) * along, 2.0f * r);
      c.volume = 3.14159265f * r * r * (h - 2.0f * r) + 4.18879f * r * r * r;
      return MakeCapsule(r, h, axis);
    }
    case ShapeKind::Mesh: {
      // A static mesh does not come through here with a shape: BuildSections makes its sections
      // instead.
      if (!onBody || !p.mesh) return nullptr;
      auto hull = std::make_unique<btConvexHullShape>();
      for (const Vector3& v : p.mesh->vertices)
        if (Vec3::IsFinite(v)) hull->addPoint(bt::ToBt(v * c.scale), false);
      if (hull->getNumPoints() == 0) return nullptr;
      // The points were added without updating the bounds, so they are worked out once here,
      // before getAabb reads them.
      hull->recalcLocalAabb();
      btVector3 mn, mx;
      hull->getAabb(btTransform::getIdentity(), mn, mx);
      const btVector3 e = mx - mn;
      // This is the volume of the box round the hull, not of the hull itself, kept above zero for
      // flat meshes.
      c.volume = std::max(e.x() * e.y() * e.z(), 1e-6f);
      return hull;
    }
  }
  return nullptr;
}

void SetMaterial(btCollisionObject& o, const PhysicMaterial* m) {
  o.setFriction(m ? m->dynamicFriction : 0.6f);
  o.setRestitution(m ? m->bounciness : 0.0f);
  // The flag makes Bullet call the contact-added callback for this object's contacts. It is or-ed
  // in so that the static, kinematic and trigger flags survive.
  o.setCollisionFlags(o.getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
}

}  // namespace

// Copies the component's settings into plain values, the form MakeShape and BuildSections read. A
// mesh is resolved through MeshOf at this moment.
ShapeParams ParamsOf(const Collider& c) {
  ShapeParams p;
  if (auto* box = dynamic_cast<const BoxCollider*>(&c)) {
    p.kind = ShapeKind::Box;
    p.center = box->center;
    p.size = box->size;
  } else if (auto* sphere = dynamic_cast<const SphereCollider*>(&c)) {
    p.kind = ShapeKind::Sphere;
    p.center = sphere->center;
    p.radius = sphere->radius;
  } else if (auto* capsule = dynamic_cast<const CapsuleCollider*>(&c)) {
    p.kind = ShapeKind::Capsule;
    p.center = capsule->center;
    p.radius = capsule->radius;
    p.height = capsule->height;
    p.direction = capsule->direction;
  } else if (auto* mesh = dynamic_cast<const MeshCollider*>(&c)) {
    p.kind = ShapeKind::Mesh;
    p.mesh = MeshOf(*mesh);
    p.sectionSize = mesh->sectionSize;
  }
  return p;
}

// Whether a mesh collider would still be built from the same mesh and section size. The record
// must belong to a MeshCollider, since the cast is unchecked.
bool SameMesh(const ColliderRecord& c) {
  const auto& m = static_cast<const MeshCollider&>(*c.collider);
  const ShapeParams& p = c.params;
  if (m.sectionSize != p.sectionSize) return false;
  if (m.mesh) return m.mesh.get() == p.mesh;
  const MeshFilter* f = c.filter.Get();
  // The remembered filter is gone or sits on another object, so search again. This also notices a
  // filter added after the collider was built.
  if (!f || f->gameObject() != m.gameObject()) return MeshOf(m) == p.mesh;
  return f->mesh.get() == p.mesh;
}

ColliderRecord* ColliderOfPart(const btCollisionObject* o, int childIndex) {
  const ObjectInfo* info = InfoOf(o);
  if (!info) return nullptr;
  // An object made for one collider names it directly; otherwise the collider has to be found
  // through the compound's child.
  if (info->collider) return info->collider;
  const btCollisionShape* shape = o->getCollisionShape();
  if (!shape || shape->getShapeType() != COMPOUND_SHAPE_PROXYTYPE) return nullptr;
  const auto* compound = static_cast<const btCompoundShape*>(shape);
  if (childIndex < 0 || childIndex >= compound->getNumChildShapes()) {
    // Bodies with a single collider: any part is that collider.
    return compound->getNumChildShapes() == 1 ? ColliderOfShape(compound->getChildShape(0))
                                              : nullptr;
  }
  return ColliderOfShape(compound->getChildShape(childIndex));
}

// Searches the component's own object first, then its parents. A Rigidbody that is being destroyed
// or has no record in this world is passed over, so the next one further up can take its place.
BodyRecord* WorldImpl::FindBodyFor(const Component& c) const {
  for (Transform* t = c.transform(); t; t = t->parent()) {
    for (const auto& comp : t->gameObject()->components()) {
      auto* rb = dynamic_cast<Rigidbody*>(comp.get());
      if (!rb || rb->IsDestroying()) continue;
      BodyRecord* rec = Access::Record(*rb);
      if (rec && rec->world == this) return rec;
    }
  }
  return nullptr;
}

// Moves a collider to another body, or to none when `body` is null. It only tears down and
// relists; BuildCollider makes the new shape.
void WorldImpl::Attach(ColliderRecord& c, BodyRecord* body) {
  if (c.body) {
    c.body->triggers.erase(std::remove(c.body->triggers.begin(), c.body->triggers.end(), &c),
                           c.body->triggers.end());
    c.body->children.erase(std::remove(c.body->children.begin(), c.body->children.end(), &c),
                           c.body->children.end());
  }
  // Must run while c.body is still the old body, because that is the one whose compound may hold
  // the shape.
  DestroyColliderObjects(c);
  c.body = body;
  if (body) (c.trigger ? body->triggers : body->children).push_back(&c);
  structureDirty = true;
}

void WorldImpl::Attach(WheelRecord& w, BodyRecord* body) {
  if (w.body == body) return;
  if (w.body) {
    auto& list = w.body->wheels;
    list.erase(std::remove(list.begin(), list.end(), &w), list.end());
  }
  w.body = body;
  if (body) {
    body->wheels.push_back(&w);
    RefreshWheelPose(w);
  }
}

// Stores the wheel's pose in the body's frame. The offset is only turned back, not divided by the
// root's scale, so it stays in metres: an unturned body at (10, 0, 0) and a wheel centre at (11,
// 0.5, 2) give (1, 0.5, 2).
void WorldImpl::RefreshWheelPose(WheelRecord& w) {
  if (!w.body) return;
  const Transform* root = w.body->transform;
  const Transform* t = w.transform;
  const Quaternion invRoot = Quat::Inverse(root->rotation());
  w.poseCenter = w.wheel->center;
  w.localTop = bt::ToBt(invRoot * (t->TransformPoint(w.poseCenter) - root->position()));
  w.localBasis = btMatrix3x3(bt::ToBt(Quat::Normalize(invRoot * t->rotation())));
}

void WorldImpl::DestroyColliderObjects(ColliderRecord& c) {
  if (c.object || !c.sections.empty()) {
    if (c.body) {
      rayIndex.InvalidateMoving();
    } else {
      rayIndex.Invalidate();
    }
  }
  if (c.object) {
    // Bullet's world holds plain pointers, so each object leaves it before being freed, and the
    // shapes go after the objects that use them.
    world.removeCollisionObject(c.object.get());
    c.object.reset();
  }
  for (auto& s : c.sections) world.removeCollisionObject(s->object.get());
  c.sections.clear();
  if (c.childIndex >= 0 && c.body) {
    // The compound still points at this shape: take the body out until it
    // is rebuilt.
    RemoveFromWorld(*c.body);
    c.body->shapeDirty = true;
  }
  c.shape.reset();
  c.ownedShapes.clear();
  c.childIndex = -1;
  c.built = false;
}

void WorldImpl::BuildCollider(ColliderRecord& c) {
  Collider& comp = *c.collider;
  c.params = ParamsOf(comp);
  c.filter =
      c.params.kind == ShapeKind::Mesh ? Ref<MeshFilter>(comp.GetComponent<MeshFilter>()) : nullptr;
  c.scale = c.transform->lossyScale();
  c.layer = comp.gameObject()->layer();
  c.trigger = comp.isTrigger;
  // The shared pointer keeps the material alive for as long as the raw pointer beside it is in
  // use.
  c.materialHold = comp.material;
  c.material = c.materialHold.get();
  // Set before the early returns below, so a collider without a usable mesh counts as built too.
  c.built = true;
  c.info = ObjectInfo{};
  c.info.collider = &c;
  c.info.body = c.body;
  c.info.trigger = c.trigger;

  // A part of a body gets only a shape, no object of its own. The body leaves the world until its
  // compound is rebuilt with that shape.
  if (c.IsChild()) {
    c.shape = MakeShape(c, true);
    if (c.shape) c.shape->setUserPointer(&c);
    c.body->shapeDirty = true;
    RemoveFromWorld(*c.body);
    return;
  }
  // Fills in c.info.layers, which has to happen before the sections copy c.info below.
  RefreshColliderLayers(c);
  // Overlaps with a trigger are still found, but Bullet does not push the objects apart.
  const int flags = c.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
  const int motion =
      c.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  if (c.params.kind == ShapeKind::Mesh && !c.body) {
    if (!c.params.mesh) return;
    BuildSections(c, *c.params.mesh);
    for (auto& s : c.sections) {
      // BuildSections set only the collider; this adds the body, trigger flag and layers.
      s->info = c.info;
      s->object->setCollisionFlags(s->object->getCollisionFlags() | flags | motion);
      SetMaterial(*s->object, c.material);
    }
  } else {
    c.shape = MakeShape(c, c.body != nullptr);
    if (!c.shape) return;
    c.shape->setUserPointer(&c);
    c.object = std::make_unique<btCollisionObject>();
    c.object->setCollisionShape(c.shape.get());
    c.object->setUserPointer(&c.info);
    c.object->setCollisionFlags(c.object->getCollisionFlags() | flags | motion);
    SetMaterial(*c.object, c.material);
  }
  // Placed before joining the world, so the objects enter it with their real pose.
  PlaceStandalone(c);
  auto add = [&](btCollisionObject* o) {
    o->forceActivationState(c.body ? ACTIVE_TAG : ISLAND_SLEEPING);
    Admit(o, btBroadphaseProxy::StaticFilter, btBroadphaseProxy::AllFilter);
  };
  if (c.object) add(c.object.get());
  for (auto& s : c.sections) add(s->object.get());
  if (c.body) {
    rayIndex.InvalidateMoving();
  } else {
    rayIndex.Invalidate();
  }
}

void WorldImpl::RefreshColliderLayers(ColliderRecord& c) {
  c.info.layers = layer_matrix::MakeSet(Layers::Mask(c.layer), c.staticDefault());
  for (auto& s : c.sections) s->info.layers = c.info.layers;
  // Objects moving with a body are listed whatever their layer.
  if (!c.body) rayIndex.Invalidate();
}

void WorldImpl::PlaceStandalone(ColliderRecord& c) {
  const Transform* t = c.transform;
  const Quaternion rot = t->rotation();
  Vector3 pos = t->position();
  // Mesh vertices are already relative to the object's origin; the other shapes are centred on
  // their own. A centre of (0, 1, 0) under scale 2, unturned at (5, 0, 0), lands at (5, 2, 0).
  if (c.params.kind != ShapeKind::Mesh) pos += rot * ScaledCenter(c);
  const btTransform pose = bt::Pose(pos, rot);
  auto place = [&](btCollisionObject* o) {
    o->setWorldTransform(pose);
    o->setInterpolationWorldTransform(pose);
    // Without a broadphase handle the object is not in the world yet, so there is no box to
    // update.
    if (!o->getBroadphaseHandle()) return;
    world.updateSingleAabb(o);
    // Objects moving with a body are looked up with their live boxes.
    if (!c.body) rayIndex.Moved(o);
  };
  if (c.object) place(c.object.get());
  for (auto& s : c.sections) place(s->object.get());
}

}  // namespace engine::physics_detail
