/*
 * Flattens a scene's live sources into one world-space vertex and triangle list for Recast.
 * CollectSources walks the scene's objects, passes over those that IsLiveSource rejects or that
 * lack a mesh, and hands the rest to AddMesh, which appends to the shared SourceGeometry. The
 * bounds come last, from the triangles that were kept. A bad mesh costs only its own object, not
 * the whole collection.
 */
#include "engine/nav/detail/source_geometry.h"

#include <Recast.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/scene/mesh.h"
#include "engine/scene/scene.h"

namespace engine::nav_detail {
namespace {

bool Finite(const Vector3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

void AddMesh(SourceGeometry& out, const Mesh& mesh, const Matrix4x4& toWorld, int area,
             const GameObject& owner) {
  const size_t vertexCount = mesh.vertices.size();
  if (mesh.indices.size() < 3 || vertexCount == 0) {
    Log::Warning("NavMesh: '" + owner.name() + "' has a NavMeshSource with an empty mesh; skipped");
    return;
  }
  // All indices are checked before anything is appended, so a rejected mesh leaves the output as
  // it was.
  for (uint32_t index : mesh.indices) {
    if (index >= vertexCount) {
      Log::Warning("NavMesh: mesh '" + mesh.name + "' of '" + owner.name() +
                   "' has a triangle index out of range; skipped");
      return;
    }
  }
  // A mirrored transform turns the triangles over; swap two corners so the
  // surface still faces up.
  const bool mirrored = glm::determinant(glm::mat3(toWorld)) < 0.0f;
  // This mesh's indices are shifted past the vertices already gathered: with 100 in the list, its
  // vertex 4 becomes 104. Unused vertices are appended too, which keeps that sum valid.
  const int base = static_cast<int>(out.vertices.size() / 3);
  std::vector<Vector3> world(vertexCount);
  for (size_t i = 0; i < vertexCount; ++i) {
    world[i] = Vector3(toWorld * Vector4(mesh.vertices[i], 1.0f));
    out.vertices.insert(out.vertices.end(), {world[i].x, world[i].y, world[i].z});
  }
  // The added one keeps source area 0 apart from RC_NULL_AREA, which is 0 and means not walkable.
  // With RC_WALKABLE_AREA at 63, area 5 gives 6, and area 100 is cut to 61 and gives 62.
  const unsigned char recastArea =
      static_cast<unsigned char>(1 + std::clamp(area, 0, RC_WALKABLE_AREA - 2));
  // An incomplete last triangle is ignored: 8 indices are read as 6.
  const size_t whole = mesh.indices.size() / 3 * 3;
  int added = 0;
  for (size_t i = 0; i < whole; i += 3) {
    uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
    if (mirrored) std::swap(b, c);
    if (!Finite(world[a]) || !Finite(world[b]) || !Finite(world[c])) continue;
    out.triangles.insert(
        out.triangles.end(),
        {base + static_cast<int>(a), base + static_cast<int>(b), base + static_cast<int>(c)});
    out.areas.push_back(recastArea);
    ++added;
  }
  if (added > 0) ++out.sources;
}

}  // namespace

bool IsLiveSource(const NavMeshSource& source) {
  if (source.IsDestroying()) return false;
  const GameObject* owner = source.gameObject();
  if (!owner || !owner->activeInHierarchy()) return false;
  // The walk starts at the owner's own transform, so one loop covers the object and its ancestors.
  for (const Transform* t = owner->transform(); t; t = t->parent())
    if (t->gameObject()->IsDestroying()) return false;
  return true;
}

SourceGeometry CollectSources(const Scene& scene) {
  SourceGeometry out;
  for (const auto& object : scene.objects()) {
    const NavMeshSource* source = object->GetComponent<NavMeshSource>();
    if (!source || !IsLiveSource(*source)) continue;
    const MeshFilter* filter = object->GetComponent<MeshFilter>();
    if (!filter || !filter->mesh) {
      Log::Warning("NavMesh: '" + object->name() + "' has a NavMeshSource but no mesh; skipped");
      continue;
    }
    AddMesh(out, *filter->mesh, object->transform()->localToWorldMatrix(), source->area, *object);
  }
  // Bounds of the triangles kept (vertices of dropped ones do not count).
  for (size_t i = 0; i < out.triangles.size(); ++i) {
    const float* v = &out.vertices[static_cast<size_t>(out.triangles[i]) * 3];
    const Vector3 p(v[0], v[1], v[2]);
    if (i == 0) out.boundsMin = out.boundsMax = p;
    out.boundsMin = glm::min(out.boundsMin, p);
    out.boundsMax = glm::max(out.boundsMax, p);
  }
  return out;
}

}  // namespace engine::nav_detail
