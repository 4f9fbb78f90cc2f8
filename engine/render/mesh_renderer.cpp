#include "engine/render/mesh_renderer.h"

#include "engine/render/render_registry.h"
#include "engine/scene/game_object.h"

namespace engine {

// A copy keeps sharing a shared material but gets its own copy of one that
// the original had made for itself.
MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : Behaviour(other),
      sharedMaterial(other.sharedMaterial),
      sortingOrder(other.sortingOrder),
      castShadows(other.castShadows) {
  if (other.Owns()) {
    sharedMaterial = std::make_shared<Material>(*other.sharedMaterial);
    owned_ = sharedMaterial;
  }
}

bool MeshRenderer::Owns() const { return sharedMaterial && owned_.lock() == sharedMaterial; }

Material& MeshRenderer::material() {
  if (!Owns()) {
    sharedMaterial =
        sharedMaterial ? std::make_shared<Material>(*sharedMaterial) : std::make_shared<Material>();
    owned_ = sharedMaterial;
  }
  return *sharedMaterial;
}

const Material& MeshRenderer::drawMaterial() const {
  static const Material fallback;
  return sharedMaterial ? *sharedMaterial : fallback;
}

bool MeshRenderer::GetWorldBounds(Bounds& out) const {
  const MeshFilter* filter = GetComponent<MeshFilter>();
  if (!filter || !filter->mesh || filter->mesh->vertices.empty()) return false;
  const Mesh& mesh = *filter->mesh;
  Bounds local{mesh.boundsMin, mesh.boundsMax};
  if (local.min == local.max) {
    // Bounds never computed by the mesh's builder: measure them here.
    local = Bounds{mesh.vertices.front(), mesh.vertices.front()};
    for (const Vector3& v : mesh.vertices) local.Encapsulate(v);
  }
  out = Bounds::Transformed(local, transform()->localToWorldMatrix());
  return true;
}

void MeshRenderer::OnEnable() { RenderRegistry::MeshRenderers().Add(this); }
void MeshRenderer::OnDisable() { RenderRegistry::MeshRenderers().Remove(this); }

}  // namespace engine
